#pragma once
// The editor factory of one type and the tab pages that other types and plug-ins add to its editors.

#include "gui/vrxgui_export.h"

#include <QMap>
#include <QVector>

class GKModel;
class GKType;
class QDialog;
class QTabWidget;
class QWidget;

/// Creates an editor dialog; stores in *modal whether the dialog is to run modally.
typedef QDialog* (*GKEditorFactory)(QWidget* parent, GKModel* model, bool* modal);
/// Creates one tab page of an editor; the function adds it to the tabs and to the editor itself.
typedef QWidget* (*GKEditorTabFactory)(QDialog* editor, QTabWidget* tabs, GKModel* model);

class VRXGUI_EXPORT GKEditorTemplate
{
public:
    GKEditorTemplate();

    GKEditorFactory getFactory() const { return factory; }
    void setFactory(GKEditorFactory value) { factory = value; }

    /// Appends a tab-page function for the editors of objects of the type.
    void addTabEditor(GKType* type, GKEditorTabFactory function);
    /// The type's tab-page functions in the order added, or null when it has none.
    const QVector<GKEditorTabFactory>* getTabEditors(GKType* type) const;

private:
    GKEditorFactory factory;
    QMap<GKType*, QVector<GKEditorTabFactory>> tabEditors;
};
