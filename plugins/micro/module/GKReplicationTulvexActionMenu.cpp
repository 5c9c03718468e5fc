#include "plugins/micro/module/GKReplicationTulvexActionMenu.h"

#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"
#include "plugins/micro/module/GTulvexModule.h"

#include <QMenu>

GKReplicationTulvexActionMenu::GKReplicationTulvexActionMenu(GTulvexModule* value)
    : module(value)
{
}

GKReplicationTulvexActionMenu::~GKReplicationTulvexActionMenu() = default;

GKReplication* GKReplicationTulvexActionMenu::microReplication() const
{
    auto* replication = dynamic_cast<GKReplication*>(target);
    const GKExperiment* experiment = replication ? replication->getExperiment() : nullptr;
    return experiment && experiment->getSimulatorEngine() == GKExperiment::eMicro ? replication : nullptr;
}

void GKReplicationTulvexActionMenu::addMenus(QMenu* menu)
{
    animatedAction = batchAction = retrieveAction = nullptr;
    GKReplication* replication = microReplication();
    if (!menu || !replication)
        return;
    insertSeparator(menu);
    if (replication->getExperiment()->getEngineMode() == GKExperiment::eDTA)
        animatedAction = menu->addAction(
            tr("Animated &Simulation"), this, &GKReplicationTulvexActionMenu::executeAction);
    batchAction
        = menu->addAction(tr("&Batch Simulation"), this, &GKReplicationTulvexActionMenu::executeAction);
    insertSeparator(menu);
    retrieveAction = menu->addAction(
        tr("R&etrieve Replication Data"), this, &GKReplicationTulvexActionMenu::executeAction);
    insertSeparator(menu);
}

void GKReplicationTulvexActionMenu::executeAction()
{
    const QObject* from = sender();
    GKReplication* replication = microReplication();
    if (!from || !replication || !module)
        return;
    if (from == animatedAction)
        module->simulateReplication(replication, GKReplication::eAnimated, 0);
    else if (from == batchAction)
        batchRun();
    else if (from == retrieveAction)
        retrieveData();
}

QList<GKReplication*> GKReplicationTulvexActionMenu::selectedReplications() const
{
    QList<GKReplication*> chosen;
    for (GKObject* object : *objects)
        if (auto* replication = dynamic_cast<GKReplication*>(object))
            chosen.append(replication);
    if (chosen.isEmpty())
        if (GKReplication* replication = microReplication())
            chosen.append(replication);
    return chosen;
}

void GKReplicationTulvexActionMenu::batchRun()
{
    const QList<GKReplication*> chosen = selectedReplications();
    if (chosen.isEmpty())
        return;
    GKModel* model = chosen.first()->getModel();
    if (!module->isSimulatorAvailable()) {
        model->getLog().addError(tr("Vemora is simulating a network right now, wait until it completes the "
                                    "current simulation before starting a new one"));
        return;
    }
    module->deleteSimulator();
    GVemoraSimulator* simulator = module->getCreateSimulator(model);
    for (GKReplication* replication : chosen)
        simulator->addSimulationTask(replication, GKReplication::eBatch, QString());
    simulator->simulate();
}

void GKReplicationTulvexActionMenu::retrieveData()
{
    for (GKReplication* replication : selectedReplications())
        module->retrieveResults(replication);
}
