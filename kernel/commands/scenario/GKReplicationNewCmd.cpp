#include "kernel/commands/scenario/GKReplicationNewCmd.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"

GKReplicationNewCmd::GKReplicationNewCmd()
    : experiment(nullptr)
    , result(nullptr)
    , count(0)
    , createResult(false)
    , addToResult(true)
    , useExternalId(false)
    , useGivenIds(false)
    , firstId(0)
    , ownsResult(true)
{
    setName(tr("New Replication"));
}

GKReplicationNewCmd::~GKReplicationNewCmd()
{
    if (isDone())
        return;
    qDeleteAll(replications);
    if (ownsResult)
        delete result;
}

void GKReplicationNewCmd::setData(int number, bool makeResult, bool externalId, bool givenIds, int first)
{
    count = number;
    createResult = makeResult;
    useExternalId = externalId;
    useGivenIds = givenIds;
    firstId = first;
}

void GKReplicationNewCmd::setResult(GKExperimentResult* value)
{
    result = value;
    ownsResult = value == nullptr;
}

void GKReplicationNewCmd::doit()
{
    GKModel* model = getModel();
    if (!model || !experiment)
        return;
    const bool intoResult = result && addToResult;
    if (!replications.isEmpty()) {
        if (result && ownsResult)
            model->getCatalog().add(result);
        for (GKReplication* replication : replications) {
            model->getCatalog().add(replication);
            experiment->addReplication(replication);
            if (intoResult)
                result->addReplication(replication);
        }
    } else {
        if (ownsResult && createResult && !result) {
            result = dynamic_cast<GKExperimentResult*>(
                GKSystem::newObject(QStringLiteral("GKExperimentResult"), model, -1, true));
            if (result) {
                result->setExperiment(experiment);
                result->setDBId(result->getId());
            }
        }
        unsigned int nextId = unsigned(firstId);
        for (int i = 0; i < count; ++i) {
            auto* replication = dynamic_cast<GKReplication*>(
                GKSystem::newObject(QStringLiteral("GKReplication"), model, -1, true));
            if (!replication)
                break;
            replication->setExperiment(experiment);
            replication->setDBId(useGivenIds ? nextId : replication->getId());
            replication->setUseExternalId(useExternalId);
            experiment->addReplication(replication);
            if (result && addToResult)
                result->addReplication(replication);
            replications.append(replication);
            ++nextId;
        }
    }
    // The average follows its replications in the experiment's list.
    if (result && ownsResult)
        experiment->addReplication(result);
}

void GKReplicationNewCmd::undoit()
{
    GKModel* model = getModel();
    if (!model || !experiment)
        return;
    for (GKReplication* replication : replications) {
        experiment->removeReplication(replication);
        if (result && addToResult)
            result->removeReplication(replication);
        model->getCatalog().remove(replication);
    }
    if (result && ownsResult) {
        experiment->removeReplication(result);
        model->getCatalog().remove(result);
    }
}
