#pragma once
// The main window (least form: its tool bar, the registry of open editors with the opening of an
// object's editor, the active and open view windows, and the services the views and editors call;
// menus, docks and documents come with the main window itself).

#include "gui/vrxgui_export.h"

#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QRect>
#include <QString>

class GEditor;
class GKModel;
class GKObject;
class GKType;
class GToolBar;
class GView;
class GViewWindow;
class QDialog;

/// Derives from QMainWindow alone: the kernel relies on its address being its widget's address.
class VRXGUI_EXPORT GGui : public QMainWindow
{
    Q_OBJECT
public:
    explicit GGui(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~GGui() override;

    /// True while the window closes a project or is destroyed: views, editors and plug-ins skip work.
    bool cleanUp() const { return cleaningUp; }

    // ---- editors ----
    const QList<GEditor*>& getOpenEditors() const { return openEditors; }
    GEditor* getOpenedEditorForTarget(GKObject* target) const;
    bool anyEditorInEditRoleOpened() const;

    // ---- views ----
    /// The view of the active view window (for the model, when one is given), or null.
    GView* getActiveView(GKModel* model) const;
    /// The active view's model, else the system's active model.
    GKModel* getActiveModel() const;
    const QList<GViewWindow*>& getOpenViews() const { return openViews; }

public slots:
    /// Opens the editor of an object (or of a type without object): raises the one open for it, else
    /// a new one from the registry, else the generic viewer. Null when none is shown.
    QDialog* editThis(GView* view, GKObject* target, GKType* type = nullptr);
    void editorAdded(GEditor* editor, const QString& key);
    void editorDestroyed(GEditor* editor);
    /// Remembers where an editor of that key stood.
    void setEditorSize(GEditor* editor);
    void resizeDialog(QDialog* dialog, const QString& key);
    /// Makes the window the active view window and tells the tool bar.
    void activateView(GViewWindow* window);
    void viewDestroyed(GViewWindow* window);
    /// Asks every open view to redraw.
    void invalidateViews(bool showProgress);
    /// Lets the user rename the objects: one through its own name, several through one common name.
    void renameObjects(const QList<GKObject*>* objects);
    /// Imports the file into the active model through the matching import filter.
    bool importFile(const QString& fileName);
    void setupTools();

private slots:
    void editorOnTop(GEditor* editor);

signals:
    void viewClosed(GViewWindow* window);
    void editorOpened(GEditor* editor);
    void editorClosed(GEditor* editor);
    void viewActivated(GView* view);

private:
    GToolBar* toolBar;
    GViewWindow* activeWindow;
    QList<GViewWindow*> openViews;
    QList<GEditor*> openEditors;
    QMap<QString, QRect> editorSizes;
    bool cleaningUp;
};
