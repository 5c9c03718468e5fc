#pragma once
// The context-menu entries of a replication simulated by the microscopic engine: run it animated
// or in batch, and bring back its stored results.

#include "gui/framework/GKActionMenu.h"
#include "plugins/micro/vemoramicro_export.h"

#include <QList>

class GKReplication;
class GTulvexModule;
class QAction;

class VEMORAMICRO_EXPORT GKReplicationTulvexActionMenu : public GKActionMenu
{
    Q_OBJECT
public:
    explicit GKReplicationTulvexActionMenu(GTulvexModule* module);
    ~GKReplicationTulvexActionMenu() override;

    void addMenus(QMenu* menu) override;

public slots:
    void executeAction() override;

private:
    /// The target when it is a replication of the microscopic engine, else null.
    GKReplication* microReplication() const;
    /// The selected replications in selection order, else the target.
    QList<GKReplication*> selectedReplications() const;
    void batchRun();
    void retrieveData();

    GTulvexModule* module;
    QAction* animatedAction = nullptr;
    QAction* batchAction = nullptr;
    QAction* retrieveAction = nullptr;
};
