#pragma once
// The statistics gatherer of the simulators on a run of the record fixture's network: a scenario that
// keeps every statistic in an SQLite file, an experiment and a replication. Shared by the target and its
// seed.

#include "fuzz/FuzzRecords.h"

#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKScenario.h"
#include "kernel/scenario/GKScenarioInputData.h"
#include "kernel/storage/GKDataBaseInfo.h"
#include "simlibs/simstats/manager/SSManager.h"

#include <QDate>

#include <memory>

namespace VemoraFuzzSimStats {
constexpr unsigned int runId = 7;

struct Run
{
    VemoraFuzzRecords::Fixture fixture;
    std::unique_ptr<GKModel> model;
    GKReplication* replication = nullptr;
    GKReplication* other = nullptr;
};

/// The run whose statistics go to the file; automatic makes a missing file from the template.
inline Run newRun(const QString& fileName, bool automatic)
{
    Run run;
    run.model = VemoraFuzzRecords::newFilledModel(run.fixture);
    if (!run.model)
        return run;
    GKModel* model = run.model.get();
    auto* scenario = VemoraFuzzRecords::make<GKScenario>(model, "GKScenario");
    const GKCatalog::ObjectMap* demands
        = model->getCatalog().getObjectsByType(model->getType(QStringLiteral("GKTrafficDemand")));
    if (!scenario || !demands || demands->isEmpty())
        return run;
    scenario->setDemand(dynamic_cast<GKTrafficDemand*>(demands->first()));
    scenario->setDate(QDate(2026, 1, 5));
    GKScenarioInputData& in = scenario->getInputData();
    in.setActivateStatistics(true);
    in.setStoreStatistics(true);
    in.setKeepHistoryStat(true);
    in.setSectionsStatistics(true);
    in.setTurnsStatistics(true);
    in.setSystemStatistics(true);
    in.setAllSectStatistics(true);
    in.setStatisticalInterval(GKTimeDuration(0, 15, 0, 0));
    in.setDetectionInterval(GKTimeDuration(0, 15, 0, 0));
    GKDataBaseInfo db;
    db.setDriverName(QStringLiteral("QSQLITE"));
    db.setAutomatic(automatic);
    db.setDatabaseName(fileName);
    in.setDB(db);
    auto* experiment = VemoraFuzzRecords::make<GKExperiment>(model, "GKExperiment");
    experiment->setScenario(scenario);
    experiment->setEngineMode(1);
    for (GKReplication** replication : { &run.replication, &run.other }) {
        *replication = VemoraFuzzRecords::make<GKReplication>(model, "GKReplication");
        (*replication)->setExperiment(experiment);
    }
    run.replication->setDBId(runId);
    run.other->setDBId(runId + 1);
    return run;
}
} // namespace VemoraFuzzSimStats
