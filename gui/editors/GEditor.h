#pragma once
// Base of every dialog that edits one kernel object: its target, the tab pages other types add,
// the attribute table and time-series tabs, locks and marks shown in the views, the last tab shown
// per type, and on OK one entry in the command history and the object's diagnosis in the log.

#include "gui/vrxgui_export.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPixmap>
#include <QString>
#include <QVector>

class G2DGKSectionDrawer;
class GEditorExtension;
class GGui;
class GInfoObjectWidget;
class GKGeoObject;
class GKModel;
class GKObject;
class GKType;
class GListViewForModel;
class GTimeSeriesObjectWidget;
class GView;
class GViewWindow;
class QMouseEvent;
class QTabWidget;

class VRXGUI_EXPORT GEditor : public QDialog
{
    Q_OBJECT
public:
    /// 0 an editor that edits its target; 1 a dialog that only shows or looks for objects.
    enum Role { eEditRole = 0, eViewRole = 1 };

    /// Object name of the main tab page last shown, by type name, for the life of the process.
    static QMap<QString, QString> lastSelectedPage;

    explicit GEditor(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    /// Tells the main window, clears the marks it set and redraws the views.
    ~GEditor() override;

public slots:
    void accept() override;
    void reject() override;

public:
    /// 1 for a read-only editor, else the role set.
    virtual Role getRole() const;
    /// Takes the object and answers whether it can edit it; the base answers false.
    virtual bool editThis(GView* view, GKObject* object);
    /// A click in a view while the editor is open; the base offers it to the extensions.
    virtual bool mouseClickOnView(GView* view, QMouseEvent* event);
    virtual void mouseMotionOnView(GView* view, QMouseEvent* event, bool pressed);
    virtual void mouseReleaseOnView(GView* view, QMouseEvent* event);
    /// Refreshes the pages from the target.
    virtual void update();
    /// Enables the widget (the OK button) only when asked and the target can be modified.
    virtual void setEnabledOK(QWidget* widget, bool enabled);
    /// The target left the model: forgets it and cancels.
    virtual void targetRemoved();
    /// A click in a project list; the base answers false.
    virtual bool mouseClickOnSite(GListViewForModel* list, QMouseEvent* event, const QPoint& position);

public slots:
    virtual void copy();
    virtual void paste();
    void objectModified(GKObject* object);
    void viewClosed(GViewWindow* window);
    void mainTabsPageChanged(int index);
    void showTimeSeriesWidget(bool show);

signals:
    void editorOnTop(GEditor* editor);

public:
    /// Sets the main window and follows its closing views.
    void setGui(GGui* gui);
    GGui* getGui() const { return gui; }
    void setView(GView* value) { view = value; }
    GView* getView() const { return view; }
    void setModel(GKModel* value) { model = value; }
    /// The model set, else the target's, else the view's.
    GKModel* getModel() const;
    /// Follows the target's changes and titles the window after it.
    void setTarget(GKObject* object);
    GKObject* getTarget() const { return target; }
    void setReadOnly(bool value) { readOnlyFlag = value; }
    bool readOnly() const { return readOnlyFlag; }
    void setRole(Role value) { role = value; }
    void setOpenForClass(const QString& key) { openForClass = key; }
    const QString& getOpenForClass() const { return openForClass; }
    void startClosing() { closing = true; }
    bool isClosing() const { return closing; }
    void addExtension(GEditorExtension* extension);
    const QList<GEditorExtension*>& getExtensions() const { return extensions; }
    /// The editor is about to be shown.
    void opened();
    GInfoObjectWidget* getInfoObjectWidget() const { return attributeTable; }
    GTimeSeriesObjectWidget* getTimeSeriesObjectWidget() const { return timeSeriesView; }
    /// Locks the object for editing unless it is locked already (by another editor or its layer).
    void lockObject(GKObject* object);
    void unlockObject(GKObject* object);
    void markObject(GKGeoObject* object, int mark);
    void addMarkObject(GKGeoObject* object, int mark);
    /// Whether the editor marked an object (of the type, when one is given).
    bool anyMarkedObject(GKType* type) const;
    /// Re-marks the marked objects (of the type, when one is given); mark 0 unmarks and forgets them.
    void markMarkedObjects(int mark, GKType* type);
    void markedObjectDeleted(GKGeoObject* object);
    /// Clears the mark of every object of exactly the type, or of every geometric object.
    void unMarkAll(GKType* type);
    /// Remembers the current main tab page for the target's type.
    void setLastPageSelected();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    void setMainTabWidget(QTabWidget* tabs) { mainTabWidget = tabs; }
    QTabWidget* getMainTabWidget() const { return mainTabWidget; }
    void setInfoObjectWidget(GInfoObjectWidget* widget, GKObject* object);
    void setTimeSeriesObjectWidget(GTimeSeriesObjectWidget* widget, GKObject* object);
    void unlockObjects();
    /// A pixmap of the size in the colour of the mark, from the model's mark style.
    QPixmap getMarkPicture(int mark, int width, int height) const;
    int getNbMarkPictures() const;
    /// Remembers the drawer's lane colours; only the first call per drawer counts.
    void saveLaneColors(G2DGKSectionDrawer* drawer);
    void restoreLaneColors();
    bool mouseClickOnViewOnExtensions(GView* view, QMouseEvent* event);

private:
    typedef QMap<QPair<unsigned int, int>, QColor> LaneColors;

    GView* view;
    GKObject* target;
    QList<GEditorExtension*> extensions;
    GEditorExtension* activeExtension;
    QString openForClass;
    bool readOnlyFlag;
    QVector<GKGeoObject*> markedObjects;
    QVector<GKObject*> lockedObjects;
    QTabWidget* mainTabWidget;
    bool closing;
    GInfoObjectWidget* attributeTable;
    GTimeSeriesObjectWidget* timeSeriesView;
    bool editionDone;
    QMap<G2DGKSectionDrawer*, LaneColors> savedLaneColors;
    GGui* gui;
    GKModel* model;
    Role role;
};
