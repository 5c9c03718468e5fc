#pragma once
// A tab page that another type or a plug-in adds to the editors of a type; it follows its editor's
// life cycle.

#include "gui/vrxgui_export.h"

#include <QWidget>

class GEditor;
class GView;
class QMouseEvent;

class VRXGUI_EXPORT GEditorExtension : public QWidget
{
    Q_OBJECT
public:
    explicit GEditorExtension(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~GEditorExtension() override;

    // The editor's moments; nothing in the base.
    virtual void opened();
    virtual void activated();
    virtual void deactivated();
    virtual void editionAccepted();
    virtual void editionCancelled();
    virtual void update();
    /// A click in a view while the editor is open; true when the page used it. False in the base.
    virtual bool mouseClickOnView(GView* view, QMouseEvent* event);

    void setEditor(GEditor* value) { editor = value; }
    GEditor* getEditor() const { return editor; }

private:
    GEditor* editor;
};
