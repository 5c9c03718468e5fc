#include "kernel/commands/scenario/GKReplicationDelCmd.h"

#include "kernel/core/GKFolder.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKScenario.h"

// The generic steps take the object out of the folder that holds it (the experiment's or the scenario's) and
// insert it again at the same index, which appending on undo would not.

GKReplicationDelCmd::GKReplicationDelCmd() = default;
GKReplicationDelCmd::~GKReplicationDelCmd() = default;

bool GKReplicationDelCmd::init(GKObject* object)
{
    results.clear();
    auto* replication = dynamic_cast<GKReplication*>(object);
    if (!replication || !GKObjectDelCmd::init(object))
        return false;
    GKExperiment* experiment = replication->getExperiment();
    const GKFolder* folder = experiment ? experiment->getRootFolder() : nullptr;
    if (folder) {
        for (GKObject* content : folder->getContents()) {
            auto* result = dynamic_cast<GKExperimentResult*>(content);
            if (result && result != replication && result->isUsed(replication))
                results.append(result);
        }
    }
    return true;
}

void GKReplicationDelCmd::doit()
{
    auto* replication = static_cast<GKReplication*>(getObject());
    before.clear();
    for (GKExperimentResult* result : results) {
        before.append({ result, result->getReplications(), result->getSimulationStatus() });
        result->removeReplication(replication);
    }
    GKObjectDelCmd::doit();
}

void GKReplicationDelCmd::undoit()
{
    GKObjectDelCmd::undoit();
    for (const Average& average : before) {
        average.result->removeReplications();
        for (GKReplication* replication : average.replications)
            average.result->addReplication(replication);
        average.result->setSimulationStatus(average.status);
    }
}

GKExperimentResultDelCmd::GKExperimentResultDelCmd() = default;
GKExperimentResultDelCmd::~GKExperimentResultDelCmd() = default;

GKExperimentDelCmd::GKExperimentDelCmd() = default;
GKExperimentDelCmd::~GKExperimentDelCmd() = default;

bool GKExperimentDelCmd::init(GKObject* object)
{
    auto* experiment = dynamic_cast<GKExperiment*>(object);
    if (!experiment || !GKObjectDelCmd::init(object))
        return false;
    scenario = experiment->getScenario();
    return true;
}

void GKExperimentDelCmd::undoit()
{
    GKObjectDelCmd::undoit();
    if (scenario)
        static_cast<GKExperiment*>(getObject())->setScenario(scenario);
}
