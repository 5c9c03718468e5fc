#include "kernel/commands/demand/GKTrafficDemandDelCmd.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"
#include "kernel/demand/GKTrafficDemand.h"
#include "kernel/scenario/GKGenericScenario.h"

GKTrafficDemandDelCmd::GKTrafficDemandDelCmd() = default;
GKTrafficDemandDelCmd::~GKTrafficDemandDelCmd() = default;

bool GKTrafficDemandDelCmd::init(GKObject* object)
{
    scenarios.clear();
    auto* demand = dynamic_cast<GKTrafficDemand*>(object);
    if (!demand || !GKObjectDelCmd::init(object))
        return false;
    GKModel* model = demand->getModel();
    GKType* scenarioType = model ? model->getType(QStringLiteral("GKGenericScenario")) : nullptr;
    if (!scenarioType)
        return true;
    for (const GKCatalog::ObjectMap* objects : model->getCatalog().getUsedSubTypesFromType(scenarioType)) {
        for (GKObject* candidate : *objects) {
            auto* scenario = dynamic_cast<GKGenericScenario*>(candidate);
            if (scenario && scenario->getDemand() == demand)
                scenarios.append(scenario);
        }
    }
    return true;
}

void GKTrafficDemandDelCmd::doit()
{
    GKObjectDelCmd::doit();
    for (GKGenericScenario* scenario : scenarios)
        scenario->setDemand(nullptr);
}

void GKTrafficDemandDelCmd::undoit()
{
    GKObjectDelCmd::undoit();
    auto* demand = static_cast<GKTrafficDemand*>(getObject());
    for (GKGenericScenario* scenario : scenarios)
        scenario->setDemand(demand);
}
