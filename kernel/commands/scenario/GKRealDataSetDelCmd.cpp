#include "kernel/commands/scenario/GKRealDataSetDelCmd.h"

#include "kernel/commands/objects/GKCatalogScan.h"
#include "kernel/scenario/GKGenericScenario.h"
#include "kernel/scenario/GKRealDataSet.h"

GKRealDataSetDelCmd::GKRealDataSetDelCmd() = default;
GKRealDataSetDelCmd::~GKRealDataSetDelCmd() = default;

bool GKRealDataSetDelCmd::init(GKObject* object)
{
    scenarios.clear();
    auto* dataSet = dynamic_cast<GKRealDataSet*>(object);
    if (!dataSet || !GKObjectDelCmd::init(object))
        return false;
    scenarios = GKObjectsOfType<GKGenericScenario>(object->getModel(), "GKGenericScenario",
        [&](const GKGenericScenario* scenario) { return scenario->getRealDataSet() == dataSet; });
    return true;
}

void GKRealDataSetDelCmd::doit()
{
    for (GKGenericScenario* scenario : scenarios)
        scenario->setRealDataSet(nullptr);
    GKObjectDelCmd::doit();
}

void GKRealDataSetDelCmd::undoit()
{
    GKObjectDelCmd::undoit();
    auto* dataSet = static_cast<GKRealDataSet*>(getObject());
    for (GKGenericScenario* scenario : scenarios)
        scenario->setRealDataSet(dataSet);
}
