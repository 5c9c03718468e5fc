#include "kernel/core/GKPlugin.h"
#include "kernel/core/GKGuiWidget.h"

#include "kernel/core/GKKernelUtils.h"

#include <QAction>
#include <QMenu>

GKPlugin::GKPlugin() = default;
GKPlugin::~GKPlugin() = default;

QString GKPlugin::store(GKModel*)
{
    return QString();
}

void GKPlugin::restore(GKModel*, QDomNode&) {}
void GKPlugin::install() {}
void GKPlugin::initGui(GGui*) {}
void GKPlugin::initModel(GKModel*) {}
void GKPlugin::postInitModel(GKModel*) {}
void GKPlugin::docOpened(GGui*, GKModel*) {}
void GKPlugin::guiReady(GGui*, GKModel*) {}
void GKPlugin::docClosed(GGui*, GKModel*) {}

bool GKPlugin::canBeClosed(GGui*, GKModel*)
{
    return true;
}

bool GKPlugin::getInitLastOne() const
{
    return false;
}

void GKPlugin::preferencesChanged(GKModel*) {}
void GKPlugin::about(GGui*) const {}
void GKPlugin::relocateObjectsInFolders(GKModel*) {}

void GKPlugin::registerMenuItem(QMenu* menu, QAction* action, GGui* gui)
{
    if (menu)
        menus.insert(menu, gui);
    if (action)
        actions.insert(action, gui);
}

void GKPlugin::unregisterMenu(QMenu* menu)
{
    if (!menu)
        return;
    menus.remove(menu);
    const QList<QAction*> menuActions = menu->actions();
    for (QAction* action : menuActions)
        actions.remove(action);
}

QObject* GKPlugin::findGui(QAction* action) const
{
    return GKGuiObject(actions.value(action));
}

QObject* GKPlugin::findGui() const
{
    QObject* source = sender();
    if (!source)
        return nullptr;
    const char* className = source->metaObject()->className();
    GGui* gui = nullptr;
    if (qstrcmp(className, "QMenu") == 0)
        gui = menus.value(static_cast<QMenu*>(source));
    else if (qstrcmp(className, "QAction") == 0)
        gui = actions.value(static_cast<QAction*>(source));
    if (gui)
        return GKGuiObject(gui);
    return const_cast<QObject*>(GKFindWidget(source, "GGui"));
}

void GKPlugin::setEnabledMenuItems(bool enabled)
{
    for (auto it = actions.constBegin(); it != actions.constEnd(); ++it)
        it.key()->setEnabled(enabled);
}

void GKPlugin::addSeparator(QMenu* menu)
{
    if (!menu)
        return;
    const QList<QAction*> menuActions = menu->actions();
    if (menuActions.isEmpty() || menuActions.last()->isSeparator())
        return;
    menu->addSeparator();
}
