#pragma once
// The main window seen as a widget, for kernel code that parents dialogs or progress on it.

class GGui;
class QObject;
class QWidget;

/// The kernel cannot see the main window's definition to convert it. The main window derives from
/// QMainWindow alone, so its address is its widget's address; this is the one place relying on it.
inline QWidget* GKGuiWidget(GGui* gui)
{
    return reinterpret_cast<QWidget*>(gui);
}

inline QObject* GKGuiObject(GGui* gui)
{
    return reinterpret_cast<QObject*>(gui);
}
