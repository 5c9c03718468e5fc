#include "gui/framework/GKGUISystem.h"

#include <GL/glew.h>

#include "gui/drawers2d/G2DDrawer.h"
#include "gui/drawers2d/G2DGKNodeDrawer.h"
#include "gui/drawers2d/G2DGKTurningDrawer.h"
#include "gui/dylabels/GKDyLabel2DInfo.h"
#include "gui/editors/GEditor.h"
#include "gui/framework/GKActionMenu.h"
#include "gui/mainwindow/GGui.h"
#include "gui/view3d/G3DDrawer.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKGeoObject.h"
#include "kernel/geometry/GKPoint.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKTurning.h"

#include <QDialog>
#include <QIcon>
#include <QLayout>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>

namespace {
GKGUISystem* theGUISystem = nullptr;

// The drawer map of a model, or null.
template <typename Drawer>
QMap<GKGeoObject*, Drawer*>* drawerMap(
    const QMap<GKModel*, QMap<GKGeoObject*, Drawer*>*>& maps, GKModel* model)
{
    return maps.value(model, nullptr);
}

// Deletes and forgets the object's drawer in the model's map.
template <typename Drawer>
void deleteDrawer(
    const QMap<GKModel*, QMap<GKGeoObject*, Drawer*>*>& maps, GKModel* model, GKGeoObject* object)
{
    QMap<GKGeoObject*, Drawer*>* drawers = drawerMap(maps, model);
    if (!drawers)
        return;
    delete drawers->take(object);
}

// Deletes and forgets the drawers of the objects that are of the type (or, with subTypes, inherit it).
template <typename Drawer>
void deleteDrawersOfType(
    const QMap<GKModel*, QMap<GKGeoObject*, Drawer*>*>& maps, GKModel* model, GKType* type, bool subTypes)
{
    QMap<GKGeoObject*, Drawer*>* drawers = drawerMap(maps, model);
    if (!drawers)
        return;
    for (auto it = drawers->begin(); it != drawers->end();) {
        GKGeoObject* object = it.key();
        const bool matches = subTypes ? object->isA(type) : (type && object->getType() == type);
        if (matches) {
            delete it.value();
            it = drawers->erase(it);
        } else {
            ++it;
        }
    }
}

// Deletes every drawer of the model's map and empties it.
template <typename Drawer>
void deleteAll(const QMap<GKModel*, QMap<GKGeoObject*, Drawer*>*>& maps, GKModel* model)
{
    QMap<GKGeoObject*, Drawer*>* drawers = drawerMap(maps, model);
    if (!drawers)
        return;
    qDeleteAll(*drawers);
    drawers->clear();
}

// The object's recorded drawer (looked for in the map of lookIn), else a new one from make, recorded
// for the object in its own model's map; without an object the new drawer is the caller's.
template <typename Drawer, typename Make>
Drawer* drawerFor(QMap<GKModel*, QMap<GKGeoObject*, Drawer*>*>& maps, GKModel* lookIn, GKType* type,
    GKGeoObject* object, const char* kind, Make make)
{
    if (object) {
        if (auto* drawers = drawerMap(maps, lookIn)) {
            if (Drawer* drawer = drawers->value(object, nullptr))
                return drawer;
        }
    }
    if (!type) {
        qDebug("NULL type in GKGUISystem::get%sDrawer", kind);
        return nullptr;
    }
    Drawer* drawer = make();
    if (!drawer) {
        qDebug("No %s drawer for <%s>", kind, qPrintable(type->getName()));
        return nullptr;
    }
    if (object) {
        auto*& drawers = maps[object->getModel()];
        if (!drawers)
            drawers = new QMap<GKGeoObject*, Drawer*>();
        drawers->insert(object, drawer);
    }
    return drawer;
}

// The factory of a type by name: cached, else the type's own export, else the super type's.
template <typename Factory>
Factory resolveFactory(QMap<QString, Factory>& cache, GKType* type, const QString& suffix)
{
    for (; type; type = type->getSuperType()) {
        if (type->isArtificial() && type->getRealType())
            type = type->getRealType();
        const auto cached = cache.constFind(type->getName());
        if (cached != cache.constEnd())
            return cached.value();
        if (auto factory
            = reinterpret_cast<Factory>(GKSystem::getSystem().getSymbol(type->getName() + suffix))) {
            cache.insert(type->getName(), factory);
            return factory;
        }
    }
    return nullptr;
}

// The tab widget that receives the tab pages of an editor.
QTabWidget* findTabWidget(QDialog* dialog)
{
    if (QLayout* layout = dialog->layout()) {
        for (int i = 0; i < layout->count(); ++i) {
            if (auto* tabs = qobject_cast<QTabWidget*>(layout->itemAt(i)->widget()))
                return tabs;
        }
    }
    if (auto* tabs = dialog->findChild<QTabWidget*>(QStringLiteral("tabWidget")))
        return tabs;
    return dialog->findChild<QTabWidget*>(QStringLiteral("tabs"));
}

// A version part counts only when it is wholly a decimal number.
unsigned int versionPart(const QStringList& parts, int index)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (index >= parts.size() || !digits.match(parts[index]).hasMatch())
        return 0;
    return parts[index].toUInt();
}
} // namespace

unsigned int GKGUISystem::openGLVersion = 0;

GKGUISystem::GKGUISystem()
    : activeGui(nullptr)
    , openGLInitialised(false)
    , openGLEnabled(false)
{
}

GKGUISystem::~GKGUISystem()
{
    qDeleteAll(icons);
    clearMenus(nullptr);
    qDeleteAll(dyLabels);
    // Drawers still recorded belong to their models' views; only the maps go.
    qDeleteAll(drawers2D);
    qDeleteAll(drawers3D);
}

GKGUISystem& GKGUISystem::getGUISystem()
{
    if (!theGUISystem)
        theGUISystem = new GKGUISystem();
    return *theGUISystem;
}

void GKGUISystem::deleteGUISystem()
{
    delete theGUISystem;
    theGUISystem = nullptr;
}

// ---- drawers ----

G2DDrawer* GKGUISystem::get2DDrawerInternal(GKType* type, GKModel* model)
{
    G2DDrawerFactory factory = resolveFactory(drawerFactories, type, QStringLiteral("DrawerFactory"));
    return factory ? factory(model) : nullptr;
}

G3DDrawer* GKGUISystem::get3DDrawerInternal(GKType* type, GKModel* model)
{
    G3DDrawerFactory factory = resolveFactory(drawer3DFactories, type, QStringLiteral("Drawer3DFactory"));
    return factory ? factory(model) : nullptr;
}

G2DDrawer* GKGUISystem::get2DDrawer(GKType* type, GKModel* model, GKGeoObject* object)
{
    GKModel* recordedIn = object ? object->getModel() : nullptr;
    return drawerFor(
        drawers2D, recordedIn, type, object, "2D", [&]() { return get2DDrawerInternal(type, model); });
}

// The 3D form looks for an existing drawer in the model given, and records a new one in the object's.
G3DDrawer* GKGUISystem::get3DDrawer(GKType* type, GKModel* model, GKGeoObject* object)
{
    return drawerFor(
        drawers3D, model, type, object, "3D", [&]() { return get3DDrawerInternal(type, model); });
}

G2DDrawer* GKGUISystem::find2DDrawer(GKGeoObject* object) const
{
    if (!object)
        return nullptr;
    if (auto* turning = dynamic_cast<GKTurning*>(object)) {
        G2DDrawer* nodeDrawer = find2DDrawer(turning->getNode());
        if (auto* node = dynamic_cast<G2DGKNodeDrawer*>(nodeDrawer))
            return node->getDrawer(turning);
        return nodeDrawer;
    }
    auto* drawers = drawerMap(drawers2D, object->getModel());
    return drawers ? drawers->value(object, nullptr) : nullptr;
}

G3DDrawer* GKGUISystem::find3DDrawer(GKGeoObject* object) const
{
    if (!object)
        return nullptr;
    auto* drawers = drawerMap(drawers3D, object->getModel());
    return drawers ? drawers->value(object, nullptr) : nullptr;
}

const QMap<GKGeoObject*, G2DDrawer*>* GKGUISystem::get2DDrawers(GKModel* model) const
{
    return drawerMap(drawers2D, model);
}

const QMap<GKGeoObject*, G3DDrawer*>* GKGUISystem::get3DDrawers(GKModel* model) const
{
    return drawerMap(drawers3D, model);
}

void GKGUISystem::registerDrawer(GKType* type, G2DDrawerFactory factory)
{
    if (type)
        drawerFactories.insert(type->getName(), factory);
}

void GKGUISystem::register3DDrawer(GKType* type, G3DDrawerFactory factory)
{
    if (type)
        drawer3DFactories.insert(type->getName(), factory);
}

void GKGUISystem::deleteDrawers(GKModel* model, GKGeoObject* object)
{
    deleteDrawer(drawers2D, model, object);
    deleteDrawer(drawers3D, model, object);
}

void GKGUISystem::deleteAllDrawers(GKModel* model, GKType* type, bool subTypes)
{
    deleteDrawersOfType(drawers2D, model, type, subTypes);
    deleteDrawersOfType(drawers3D, model, type, subTypes);
}

void GKGUISystem::deleteDrawers(GKModel* model)
{
    deleteAll(drawers2D, model);
    deleteAll(drawers3D, model);
}

void GKGUISystem::delete3DDrawers(GKModel* model)
{
    deleteAll(drawers3D, model);
}

// ---- editors ----

GKEditorTemplate* GKGUISystem::getEditorTemplate(GKType* type)
{
    for (; type; type = type->getSuperType()) {
        auto cached = editorTemplates.find(type->getName());
        if (cached != editorTemplates.end())
            return &cached.value();
        const QString name = type->getName() + QStringLiteral("EditorFactory");
        if (auto factory = reinterpret_cast<GKEditorFactory>(GKSystem::getSystem().getSymbol(name))) {
            GKEditorTemplate& created = editorTemplates[type->getName()];
            created.setFactory(factory);
            return &created;
        }
    }
    return nullptr;
}

GKEditorTemplate* GKGUISystem::registerEditor(GKType* type, GKEditorFactory factory)
{
    if (!type)
        return nullptr;
    GKEditorTemplate& editorTemplate = editorTemplates[type->getName()];
    editorTemplate.setFactory(factory);
    return &editorTemplate;
}

QDialog* GKGUISystem::getEditor(
    GKObject* target, GKType* type, QWidget* parent, GView* view, GKModel* model, bool* modal)
{
    GKEditorTemplate* editorTemplate = getEditorTemplate(type);
    if (!editorTemplate || !editorTemplate->getFactory())
        return nullptr;
    QDialog* dialog = editorTemplate->getFactory()(parent, model, modal);
    if (!dialog)
        return nullptr;
    if (auto* editor = qobject_cast<GEditor*>(dialog)) {
        editor->setGui(qobject_cast<GGui*>(parent));
        editor->setView(view);
        editor->setTarget(target);
    }
    if (QTabWidget* tabs = findTabWidget(dialog)) {
        addEditorTabs(type, dialog, tabs, model);
        return dialog;
    }
    const QVector<GKEditorTabFactory>* pages = editorTemplate->getTabEditors(type);
    if (pages && !pages->isEmpty()) {
        qDebug("Error: Editor for class <%s> has extensions but could not not find the tab widget where to "
               "add it",
            qPrintable(type->getName()));
    }
    return dialog;
}

void GKGUISystem::addEditorTabs(GKType* type, QDialog* editor, QTabWidget* tabs, GKModel* model)
{
    for (GKType* current = type; current; current = current->getSuperType()) {
        GKEditorTemplate* editorTemplate = getEditorTemplate(current);
        if (!editorTemplate)
            continue;
        // A copy: a page function may register further pages.
        const QVector<GKEditorTabFactory>* pages = editorTemplate->getTabEditors(current);
        const QVector<GKEditorTabFactory> functions = pages ? *pages : QVector<GKEditorTabFactory>();
        for (GKEditorTabFactory function : functions) {
            if (function)
                function(editor, tabs, model);
        }
    }
}

void GKGUISystem::clearEditorTemplates()
{
    editorTemplates.clear();
}

// ---- context menus ----

void GKGUISystem::addMenu(GKType* type, GKActionMenu* menu, bool last, bool inherit)
{
    if (!type)
        return;
    QVector<GKActionMenu*>& contributors = menus[type->getModel()][type->getName()];
    if (!last)
        contributors.prepend(menu);
    if (inherit) {
        for (GKType* super = type->getSuperType(); super; super = super->getSuperType()) {
            const QVector<GKActionMenu*>* inherited = getMenuForType(super);
            if (!inherited)
                continue;
            for (GKActionMenu* contributor : *inherited) {
                if (!contributors.contains(contributor))
                    contributors.append(contributor);
            }
        }
    }
    if (last)
        contributors.append(menu);
}

void GKGUISystem::addMenu(GKModel* model, const QString& key, GKActionMenu* menu, bool last)
{
    QVector<GKActionMenu*>& contributors = menus[model][key];
    if (last)
        contributors.append(menu);
    else
        contributors.prepend(menu);
}

QVector<GKActionMenu*>* GKGUISystem::getMenuForType(GKType* type)
{
    for (; type; type = type->getSuperType()) {
        auto model = menus.find(type->getModel());
        if (model == menus.end())
            continue;
        auto found = model->find(type->getName());
        if (found != model->end())
            return &found.value();
    }
    return nullptr;
}

QVector<GKActionMenu*>* GKGUISystem::getMenuForType(GKModel* model, const QString& key)
{
    auto found = menus.find(model);
    if (found == menus.end())
        return nullptr;
    auto contributors = found->find(key);
    return contributors == found->end() ? nullptr : &contributors.value();
}

void GKGUISystem::banMenu(GKType* type, const QString& entry)
{
    if (type)
        bannedMenus[type->getName()].append(entry);
}

QStringList GKGUISystem::getBannedMenusForType(GKType* type) const
{
    return type ? bannedMenus.value(type->getName()) : QStringList();
}

QAction* GKGUISystem::runMenu(const QVector<GKActionMenu*>& contributors, GGui* gui, const QPoint& globalPos,
    const GKPoint& modelPos, QWidget* widget, GKObject* target, const QList<GKObject*>* objects)
{
    // The contributors keep pointers to the list until the popup closes.
    const QList<GKObject*> selected = objects ? *objects : QList<GKObject*>();
    auto* popup = new QMenu();
    for (GKActionMenu* contributor : contributors) {
        contributor->setContext(gui, globalPos, modelPos, widget);
        contributor->setTarget(target, &selected);
        contributor->addMenus(popup);
    }
    QAction* chosen = popup->exec(globalPos);
    delete popup;
    return chosen;
}

QAction* GKGUISystem::executeMenu(GGui* gui, const QPoint& globalPos, const GKPoint& modelPos,
    QWidget* widget, GKObject* target, const QList<GKObject*>* objects)
{
    if (!target || !target->getType())
        return nullptr;
    const QVector<GKActionMenu*>* contributors = getMenuForType(target->getType());
    if (!contributors || contributors->isEmpty())
        return nullptr;
    return runMenu(*contributors, gui, globalPos, modelPos, widget, target, objects);
}

QAction* GKGUISystem::executeMenu(GGui* gui, GKModel* model, const QPoint& globalPos, const GKPoint& modelPos,
    QWidget* widget, const QString& key, void* data)
{
    if (!data)
        return nullptr;
    const QVector<GKActionMenu*>* contributors = getMenuForType(model, key);
    if (!contributors || contributors->isEmpty())
        return nullptr;
    // The item's opaque data stands as the target; contributors of an item key know what it is.
    return runMenu(*contributors, gui, globalPos, modelPos, widget, static_cast<GKObject*>(data), nullptr);
}

void GKGUISystem::clearMenus(GKModel* model)
{
    QSet<GKActionMenu*> contributors;
    auto collect = [&contributors](const QMap<QString, QVector<GKActionMenu*>>& byKey) {
        for (const QVector<GKActionMenu*>& vector : byKey) {
            for (GKActionMenu* contributor : vector)
                contributors.insert(contributor);
        }
    };
    if (model) {
        auto found = menus.find(model);
        if (found == menus.end())
            return;
        collect(found.value());
        menus.erase(found);
    } else {
        for (const auto& byKey : qAsConst(menus))
            collect(byKey);
        menus.clear();
    }
    qDeleteAll(contributors);
}

// ---- icons ----

void GKGUISystem::registerIcon(GKType* type, QIcon* icon)
{
    if (!type) {
        delete icon;
        return;
    }
    QIcon*& registered = icons[type->getName()];
    if (registered != icon)
        delete registered;
    registered = icon;
}

void GKGUISystem::registerIconFactory(GKType* type, GKIconFactory factory)
{
    if (type)
        iconFactories.insert(type->getName(), factory);
}

bool GKGUISystem::hasIconFactory(GKType* type) const
{
    return type && iconFactories.contains(type->getName());
}

QIcon* GKGUISystem::getIcon(GKObject* object, unsigned int variant) const
{
    return object ? getIcon(object, object->getType(), variant) : nullptr;
}

QIcon* GKGUISystem::getIcon(GKObject* object, GKType* type, unsigned int variant) const
{
    if (!object)
        return nullptr;
    for (; type; type = type->getSuperType()) {
        if (GKIconFactory factory = iconFactories.value(type->getName(), nullptr)) {
            if (QIcon* icon = factory(object, variant))
                return icon;
        }
        if (QIcon* icon = icons.value(type->getName(), nullptr))
            return icon;
    }
    return nullptr;
}

// ---- dynamic-label kinds ----

void GKGUISystem::registerDyLabel(const QString& name, const QString& userName, GKType* type)
{
    dyLabels.append(new GKDyLabel2DInfo(name, userName, type));
}

QVector<GKDyLabel2DInfo*> GKGUISystem::getDyLabelsForType(GKType* type) const
{
    QVector<GKDyLabel2DInfo*> found;
    if (!type)
        return found;
    for (GKDyLabel2DInfo* kind : dyLabels) {
        if (type->inherits(kind->getType()))
            found.append(kind);
    }
    return found;
}

GKDyLabel2DInfo* GKGUISystem::getDyLabel(const QString& name) const
{
    for (GKDyLabel2DInfo* kind : dyLabels) {
        if (kind->getName() == name)
            return kind;
    }
    return nullptr;
}

// ---- documents ----

void GKGUISystem::docOpened(GKModel* model)
{
    if (!drawers2D.value(model, nullptr))
        drawers2D.insert(model, new QMap<GKGeoObject*, G2DDrawer*>());
    if (!drawers3D.value(model, nullptr))
        drawers3D.insert(model, new QMap<GKGeoObject*, G3DDrawer*>());
}

void GKGUISystem::docClosed(GKModel* model)
{
    clearMenus(model);
    // Templates are resolved again on demand; their tab pages must be registered again.
    clearEditorTemplates();
    deleteDrawers(model);
    delete drawers2D.take(model);
    delete drawers3D.take(model);
}

// ---- OpenGL ----

unsigned int GKGUISystem::openGLVersionFromText(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    return versionPart(parts, 0) * 10000 + versionPart(parts, 1) * 100 + versionPart(parts, 2);
}

void GKGUISystem::initOpenGL()
{
    if (openGLInitialised)
        return;
    openGLEnabled = true;
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    openGLVersion = openGLVersionFromText(QString::fromLatin1(version ? version : ""));
    const GLenum result = glewInit();
    if (result != GLEW_OK) {
        openGLEnabled = false;
        GKSystem::getSystem().getLog().addWarning(
            tr("Glew fails: %1")
                .arg(QString::fromLatin1(reinterpret_cast<const char*>(glewGetErrorString(result)))));
    } else if (!GLEW_EXT_compiled_vertex_array || !GLEW_ARB_vertex_buffer_object) {
        openGLVersion = 10100;
        openGLEnabled = false;
    } else if (openGLVersion < 20000) {
        openGLEnabled = false;
    }
    GKSystem::getSystem().getLog().addInfo(tr("OpenGL version detected: %1").arg(openGLVersion));
    openGLInitialised = true;
}
