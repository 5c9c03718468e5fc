#include "gui/framework/GKActionMenu.h"

#include "gui/framework/GKGUISystem.h"
#include "kernel/core/GKObject.h"
#include "kernel/core/GKType.h"

#include <QAction>
#include <QMenu>

GKActionMenu::GKActionMenu()
    : gui(nullptr)
    , widget(nullptr)
    , target(nullptr)
    , objects(nullptr)
{
}

GKActionMenu::~GKActionMenu() = default;

void GKActionMenu::setContext(GGui* mainWindow, const QPoint& screen, const GKPoint& model, QWidget* owner)
{
    gui = mainWindow;
    screenPosition = screen;
    modelPosition = model;
    widget = owner;
}

void GKActionMenu::setTarget(GKObject* object, const QList<GKObject*>* list)
{
    target = object;
    objects = list ? list : &noObjects;
}

bool GKActionMenu::isBanned(const QString& entry, GKType* type) const
{
    for (; type; type = type->getSuperType()) {
        if (GKGUISystem::getGUISystem().getBannedMenusForType(type).contains(entry))
            return true;
    }
    return false;
}

bool GKActionMenu::isBanned(const QString& entry, ActionTarget kind) const
{
    if (kind == eTarget)
        return target && isBanned(entry, target->getType());
    if (!objects || objects->isEmpty())
        return true;
    for (GKObject* object : *objects) {
        if (object && isBanned(entry, object->getType()))
            return true;
    }
    return false;
}

void GKActionMenu::insertSeparator(QMenu* menu)
{
    if (!menu)
        return;
    const QList<QAction*> entries = menu->actions();
    if (!entries.isEmpty() && !entries.last()->isSeparator())
        menu->addSeparator();
}
