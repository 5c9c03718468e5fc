#pragma once
// The process-wide GUI registry: binds kernel types, by name, to drawers, editors, icons, context
// menus and dynamic-label kinds, with fall-back to the super type; checks the OpenGL driver once.

#include "gui/framework/GKEditorTemplate.h"
#include "gui/vrxgui_export.h"

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

class G2DDrawer;
class G3DDrawer;
class GGui;
class GKActionMenu;
class GKDyLabel2DInfo;
class GKGeoObject;
class GKModel;
class GKObject;
class GKPoint;
class GKType;
class GView;
class QAction;
class QIcon;
class QPoint;
class QWidget;

/// Creates a new 2D drawer for objects of one type.
typedef G2DDrawer* (*G2DDrawerFactory)(GKModel* model);
/// Creates a new 3D drawer for objects of one type.
typedef G3DDrawer* (*G3DDrawerFactory)(GKModel* model);
/// The icon of one object in a variant (the project lists ask for 0 and 1); null to use the type's icon.
typedef QIcon* (*GKIconFactory)(GKObject* object, unsigned int variant);

class VRXGUI_EXPORT GKGUISystem
{
    Q_DECLARE_TR_FUNCTIONS(GKGUISystem)
public:
    /// Major × 10000 + minor × 100 + release of the OpenGL driver found by initOpenGL; 10100 marks a
    /// driver without the required extensions.
    static unsigned int openGLVersion;

    /// The registry, created on the first call.
    static GKGUISystem& getGUISystem();
    /// Destroys the registry, if any: its icons, contributors and dynamic-label kinds, not its drawers.
    static void deleteGUISystem();

    void setActiveGui(GGui* gui) { activeGui = gui; }
    GGui* getActiveGui() const { return activeGui; }

    // ---- drawers ----
    /// The object's drawer, created through the type's factory when it has none yet. Without an
    /// object the new drawer is not recorded and belongs to the caller.
    G2DDrawer* get2DDrawer(GKType* type, GKModel* model, GKGeoObject* object);
    G3DDrawer* get3DDrawer(GKType* type, GKModel* model, GKGeoObject* object);
    /// The existing drawer, never a new one; for a turning, the one its node's drawer keeps for it.
    G2DDrawer* find2DDrawer(GKGeoObject* object) const;
    G3DDrawer* find3DDrawer(GKGeoObject* object) const;
    /// The model's drawers by object, or null for a model the registry does not know.
    const QMap<GKGeoObject*, G2DDrawer*>* get2DDrawers(GKModel* model) const;
    const QMap<GKGeoObject*, G3DDrawer*>* get3DDrawers(GKModel* model) const;
    void registerDrawer(GKType* type, G2DDrawerFactory factory);
    void register3DDrawer(GKType* type, G3DDrawerFactory factory);
    void deleteDrawers(GKModel* model, GKGeoObject* object);
    void deleteAllDrawers(GKModel* model, GKType* type, bool subTypes);
    /// Deletes every drawer of the model; the emptied maps stay until docClosed.
    void deleteDrawers(GKModel* model);
    void delete3DDrawers(GKModel* model);

    // ---- editors ----
    GKEditorTemplate* getEditorTemplate(GKType* type);
    GKEditorTemplate* registerEditor(GKType* type, GKEditorFactory factory);
    /// A new editor dialog for the target with the tab pages of its type chain, or null.
    QDialog* getEditor(
        GKObject* target, GKType* type, QWidget* parent, GView* view, GKModel* model, bool* modal);

    // ---- context menus ----
    void addMenu(GKType* type, GKActionMenu* menu, bool last, bool inherit);
    void addMenu(GKModel* model, const QString& key, GKActionMenu* menu, bool last);
    QVector<GKActionMenu*>* getMenuForType(GKType* type);
    QVector<GKActionMenu*>* getMenuForType(GKModel* model, const QString& key);
    void banMenu(GKType* type, const QString& entry);
    QStringList getBannedMenusForType(GKType* type) const;
    /// Runs the context menu of an object; the chosen action, only to compare with, or null.
    QAction* executeMenu(GGui* gui, const QPoint& globalPos, const GKPoint& modelPos, QWidget* widget,
        GKObject* target, const QList<GKObject*>* objects);
    /// Runs the context menu of a view item that is no object; data stands as the target.
    QAction* executeMenu(GGui* gui, GKModel* model, const QPoint& globalPos, const GKPoint& modelPos,
        QWidget* widget, const QString& key, void* data);

    // ---- icons ----
    /// The registry takes ownership of the icon.
    void registerIcon(GKType* type, QIcon* icon);
    void registerIconFactory(GKType* type, GKIconFactory factory);
    bool hasIconFactory(GKType* type) const;
    QIcon* getIcon(GKObject* object, unsigned int variant) const;

    // ---- dynamic-label kinds ----
    void registerDyLabel(const QString& name, const QString& userName, GKType* type);
    QVector<GKDyLabel2DInfo*> getDyLabelsForType(GKType* type) const;
    GKDyLabel2DInfo* getDyLabel(const QString& name) const;

    // ---- documents ----
    void docOpened(GKModel* model);
    void docClosed(GKModel* model);

    // ---- OpenGL ----
    /// Checks the driver of the current context once per process.
    void initOpenGL();
    bool isOpenGLEnabled() const { return openGLEnabled; }
    /// The version number of a driver's version text: its first three parts split at "." (a part that
    /// is missing or not wholly a decimal number counts 0).
    static unsigned int openGLVersionFromText(const QString& text);

protected:
    GKGUISystem();
    ~GKGUISystem();

    G2DDrawer* get2DDrawerInternal(GKType* type, GKModel* model);
    G3DDrawer* get3DDrawerInternal(GKType* type, GKModel* model);
    void addEditorTabs(GKType* type, QDialog* editor, QTabWidget* tabs, GKModel* model);
    void clearEditorTemplates();
    /// Deletes the model's contributors, each once; a null model stands for all models.
    void clearMenus(GKModel* model);
    QIcon* getIcon(GKObject* object, GKType* type, unsigned int variant) const;

private:
    GKGUISystem(const GKGUISystem&) = delete;
    GKGUISystem& operator=(const GKGUISystem&) = delete;

    /// Runs the popup that the contributors fill; the chosen action or null.
    static QAction* runMenu(const QVector<GKActionMenu*>& contributors, GGui* gui, const QPoint& globalPos,
        const GKPoint& modelPos, QWidget* widget, GKObject* target, const QList<GKObject*>* objects);

    QMap<QString, QIcon*> icons;
    QMap<QString, GKEditorTemplate> editorTemplates;
    QMap<QString, G2DDrawerFactory> drawerFactories;
    QMap<QString, G3DDrawerFactory> drawer3DFactories;
    QMap<GKModel*, QMap<QString, QVector<GKActionMenu*>>> menus;
    QMap<QString, QStringList> bannedMenus;
    QMap<QString, GKIconFactory> iconFactories;
    QVector<GKDyLabel2DInfo*> dyLabels;
    GGui* activeGui;
    bool openGLInitialised;
    bool openGLEnabled;
    QMap<GKModel*, QMap<GKGeoObject*, G2DDrawer*>*> drawers2D;
    QMap<GKModel*, QMap<GKGeoObject*, G3DDrawer*>*> drawers3D;
};
