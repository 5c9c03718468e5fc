#pragma once
// The context-menu entries of simulated vehicles: switch the collection of their time series.

#include "gui/framework/GKActionMenu.h"
#include "plugins/micro/vemoramicro_export.h"

class QAction;

class VEMORAMICRO_EXPORT GKSimVehicleActionMenu : public GKActionMenu
{
    Q_OBJECT
public:
    GKSimVehicleActionMenu();
    ~GKSimVehicleActionMenu() override;

    void addMenus(QMenu* menu) override;

public slots:
    void executeAction() override;

private:
    QAction* onAction = nullptr;
    QAction* offAction = nullptr;
};
