#include "kernel/commands/scenario/GKScenarioDelCmd.h"

#include "kernel/network/GKCentroid.h"
#include "kernel/network/GKSection.h"
#include "kernel/scenario/GKScenario.h"

GKScenarioDelCmd::GKScenarioDelCmd() = default;
GKScenarioDelCmd::~GKScenarioDelCmd() = default;

bool GKScenarioDelConnectionCmd::init(GKObject* owner, GKObject* removed)
{
    GKObjectConnectionDelCmd::init(owner, removed);
    scenario = dynamic_cast<GKScenario*>(owner);
    section = nullptr;
    line = nullptr;
    pairs.clear();
    if (!scenario || !removed)
        return true;
    const GKScenarioInputData& input = scenario->getInputData();
    auto* asSection = dynamic_cast<GKSection*>(removed);
    if (asSection && input.isSectionInStatistics(asSection))
        section = asSection;
    if (input.isPTLineInStatistics(removed))
        line = removed;
    if (auto* centroid = dynamic_cast<GKCentroid*>(removed)) {
        for (const GKPairStat& pair : input.getPairListStatistics()) {
            if (pair.origin == centroid || pair.destination == centroid)
                pairs.append(pair);
        }
    }
    return true;
}

void GKScenarioDelConnectionCmd::doit()
{
    GKObjectConnectionDelCmd::doit();
    if (!scenario)
        return;
    GKScenarioInputData& input = scenario->getInputData();
    sectionsBefore = input.getSectListStatistics();
    linesBefore = input.getPTLinesStatistics();
    pairsBefore = input.getPairListStatistics();
    if (section)
        input.removeSectListStatistics(section);
    if (line)
        input.removePTLineStatistics(line);
    for (const GKPairStat& pair : pairs)
        input.removePairListStatistics(pair);
}

void GKScenarioDelConnectionCmd::undoit()
{
    GKObjectConnectionDelCmd::undoit();
    if (!scenario)
        return;
    GKScenarioInputData& input = scenario->getInputData();
    if (section) {
        input.clearSectListStatistics();
        for (GKSection* item : sectionsBefore)
            input.addSectListStatistics(item);
    }
    if (line) {
        input.clearPTLinesStatistics();
        for (GKObject* item : linesBefore)
            input.addPTLineStatistics(item);
    }
    if (!pairs.isEmpty()) {
        input.clearPairListStatistics();
        for (const GKPairStat& pair : pairsBefore)
            input.addPairListStatistics(pair);
    }
}
