#pragma once
// A replication's results database as the micro kernel's results connection writes it and reads it back:
// the simulators' run fixture with every results table of a micro run switched on. Shared by the results
// target and its seed.

#include "fuzz/FuzzSimStats.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/demand/GKVehicle.h"

#include <vector>

namespace VemoraFuzzResults {

/// The run whose results go to the file: every statistic, lanes, O/D pairs, emissions and detection.
inline VemoraFuzzSimStats::Run newRun(const QString& fileName, bool automatic)
{
    VemoraFuzzSimStats::Run run = VemoraFuzzSimStats::newRun(fileName, automatic);
    if (!run.replication)
        return run;
    GKScenarioInputData& in = run.replication->getExperiment()->getScenario()->getInputData();
    in.setSectionLanesStatistics(true);
    in.setMatrixStatistics(true);
    in.setPairsStatistics(GKScenarioInputData::eAll);
    in.setPollutionEmission(true);
    in.setActivateDetection(true);
    in.setStoreDetection(true);
    in.setKeepHistoryDet(true);
    return run;
}

/// The ids of the model's vehicle types, as a run gathers them one by one.
inline std::vector<int> vehicleTypes(GKModel* model)
{
    std::vector<int> ids;
    if (const GKCatalog::ObjectMap* vehicles
        = model->getCatalog().getObjectsByType(model->getType(QStringLiteral("GKVehicle"))))
        for (GKObject* vehicle : *vehicles)
            ids.push_back(int(vehicle->getId()));
    return ids;
}

} // namespace VemoraFuzzResults
