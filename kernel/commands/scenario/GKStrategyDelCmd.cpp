#include "kernel/commands/scenario/GKStrategyDelCmd.h"

#include "kernel/commands/objects/GKCatalogScan.h"
#include "kernel/scenario/GKScenario.h"
#include "kernel/scenario/GKSimulationEvent.h"
#include "kernel/scenario/GKStrategy.h"

GKScenarioEntryDelCmd::GKScenarioEntryDelCmd() = default;
GKScenarioEntryDelCmd::~GKScenarioEntryDelCmd() = default;

bool GKScenarioEntryDelCmd::init(GKObject* object)
{
    scenarios.clear();
    if (!object || !accepts(object) || !GKObjectDelCmd::init(object))
        return false;
    scenarios = GKObjectsOfType<GKScenario>(object->getModel(), "GKScenario",
        [&](const GKScenario* scenario) { return scenario->usesStrategyOrCondition(object); });
    return true;
}

void GKScenarioEntryDelCmd::doit()
{
    GKObject* deleted = getObject();
    listsBefore.clear();
    for (GKScenario* scenario : scenarios) {
        listsBefore.append(scenario->getStrategiesAndConditions());
        if (auto* strategy = dynamic_cast<GKStrategy*>(deleted))
            scenario->removeStrategy(strategy);
        else if (auto* condition = dynamic_cast<GKSimulationEvent*>(deleted))
            scenario->removeTrafficCondition(condition);
    }
    GKObjectDelCmd::doit();
}

void GKScenarioEntryDelCmd::undoit()
{
    GKObjectDelCmd::undoit();
    for (int i = 0; i < scenarios.size() && i < listsBefore.size(); ++i)
        GKRestoreStrategiesAndConditions(scenarios.at(i), listsBefore.at(i));
}

GKStrategyDelCmd::GKStrategyDelCmd() = default;
GKStrategyDelCmd::~GKStrategyDelCmd() = default;

bool GKStrategyDelCmd::accepts(GKObject* object) const
{
    return dynamic_cast<GKStrategy*>(object) != nullptr;
}

void GKRestoreStrategiesAndConditions(GKScenario* scenario, const QVector<GKObject*>& list)
{
    scenario->removeAllStrategiesAndConditions();
    for (GKObject* entry : list) {
        if (auto* strategy = dynamic_cast<GKStrategy*>(entry))
            scenario->addStrategy(strategy);
        else if (auto* condition = dynamic_cast<GKSimulationEvent*>(entry))
            scenario->addTrafficCondition(condition);
    }
}
