#include "plugins/micro/vehicles/GKSimVehicleActionMenu.h"

#include "plugins/micro/vehicles/GKSimVehicle.h"

#include <QAction>
#include <QMenu>

GKSimVehicleActionMenu::GKSimVehicleActionMenu() = default;

GKSimVehicleActionMenu::~GKSimVehicleActionMenu() = default;

void GKSimVehicleActionMenu::addMenus(QMenu* menu)
{
    if (!menu)
        return;
    QMenu* collect = menu->addMenu(tr("&Collect Time Series Data"));
    onAction = collect->addAction(tr("&On"), this, &GKSimVehicleActionMenu::executeAction);
    offAction = collect->addAction(tr("O&ff"), this, &GKSimVehicleActionMenu::executeAction);
    GKActionMenu::insertSeparator(menu);
}

void GKSimVehicleActionMenu::executeAction()
{
    if (!dynamic_cast<GKSimVehicle*>(target) || !objects)
        return;
    const QObject* from = sender();
    if (from != onAction && from != offAction)
        return;
    for (GKObject* object : *objects)
        if (auto* vehicle = dynamic_cast<GKSimVehicle*>(object))
            vehicle->setCollectTS(from == onAction);
}
