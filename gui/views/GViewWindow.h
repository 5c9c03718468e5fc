#pragma once
// Base of the frames that each hold one view: knows the main window, the model and its view, tells
// the main window when it gets the focus and when it goes, and defines the window-level operations.

#include "gui/vrxgui_export.h"

#include <QDateTime>
#include <QFrame>
#include <QString>

class GGui;
class GKModel;
class GKViewMode;
class GView;
class QDomNode;
class QGLWidget;
class QPrinter;

class VRXGUI_EXPORT GViewWindow : public QFrame
{
    Q_OBJECT
public:
    /// The shared widget is for the derived windows' views.
    GViewWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(),
        const QGLWidget* shared = nullptr);
    /// Tells the main window first.
    ~GViewWindow() override;

    /// The window's settings as XML text; null in the base.
    virtual QString store();
    virtual void restore(QDomNode& node);
    virtual void setGui(GGui* gui, GKModel* model);
    virtual void setMode(GKViewMode* mode);
    virtual void print(QPrinter* printer);
    virtual void cut();
    virtual void copy();
    virtual void paste();
    virtual void clear();
    /// Makes the time the view's now, widening its from and to to hold it.
    virtual void setNowTime(const QDateTime& time, unsigned int flag);
    /// Activates the window and makes it the main window's active view window.
    virtual void setActiveWindow();

    void setView(GView* value) { view = value; }
    GView* getView() const { return view; }
    GKModel* getModel() const { return model; }
    GGui* getGui() const { return gui; }

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    GGui* gui;
    GView* view;
    GKModel* model;
};
