#pragma once
// How the statistics library walks the model: the objects of a type and its sub-types, and the
// dynamic scenario of a replication.

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKScenario.h"

/// Every object of the type and its sub-types: the catalog's maps in order, ids ascending.
template <typename F> void SSForEachObject(GKModel* model, const char* typeName, F&& action)
{
    GKType* type = model ? model->getType(QLatin1String(typeName)) : nullptr;
    if (!type)
        return;
    for (const GKCatalog::ObjectMap* objects : model->getCatalog().getUsedSubTypesFromType(type)) {
        for (GKObject* object : *objects)
            action(object);
    }
}

/// The replication's dynamic scenario; null when the experiment or scenario is missing.
inline GKScenario* SSScenarioOf(const GKReplication* replication)
{
    GKExperiment* experiment = replication ? replication->getExperiment() : nullptr;
    return experiment ? experiment->getScenario() : nullptr;
}
