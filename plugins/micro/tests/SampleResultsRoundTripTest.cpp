// The sample's replication run to its end with storing on: its flow columns hold one value per
// statistics interval, its automatic SQLite database holds interval and whole-run rows in every
// statistics and detection table, and "R&etrieve Replication Data" on the reopened project brings
// back the values of the run.
#include "DemoProjectTest.h"

#include "kernel/scenario/GKScenarioInputData.h"
#include "kernel/scenario/GKTimeSerie.h"
#include "kernel/tests/support/SqlRows.h"
#include "microkernel/api/QKIApi.h"

#include <cmath>
#include <map>

namespace {

class SampleResultsRoundTripTest : public DemoProjectTest
{
protected:
    /// Every section's series of the replication's flow column, by section id.
    static std::map<unsigned int, QVector<double>> sectionFlows(GKModel* target, unsigned int replicationId)
    {
        std::map<unsigned int, QVector<double>> taken;
        GKColumn* flow = target->getColumn(
            QStringLiteral("DYNAMIC::DTA_GKSection_section flow_%1_all").arg(replicationId));
        if (!flow)
            return taken;
        const GKCatalog::ObjectMap* sections
            = target->getCatalog().getObjectsByType(target->getType(QStringLiteral("GKSection")));
        if (!sections)
            return taken;
        for (GKObject* object : *sections) {
            const GKTimeSerie* series = object->getDataValueTS(flow);
            if (series)
                taken[object->getId()] = series->getValues();
        }
        return taken;
    }
};

} // namespace

TEST_F(SampleResultsRoundTripTest, StoredIntervalsAndWholeRunRowsComeBackIntoTheReopenedProject)
{
    GKReplication* sample = sampleReplicationWithoutWarmup();
    ASSERT_NE(sample, nullptr);
    auto* peak = dynamic_cast<GKScenario*>(sample->getExperiment()->getScenario());
    ASSERT_NE(peak, nullptr);
    // Opening a project leaves storing off in the default database; the run asks again for the
    // sample's automatic SQLite file.
    GKScenarioInputData& data = peak->getInputData();
    data.setStoreStatistics(true);
    data.setStoreDetection(true);
    data.setKeepHistoryStat(true);
    GKDataBaseInfo automatic;
    automatic.setDriverName(QStringLiteral("QSQLITE"));
    automatic.setAutomatic(true);
    data.setDB(automatic);
    const QString project = model->getDocumentFileName();
    GKDataBaseInfo file;
    file.setDriverName(data.getDB().getDriverName());
    file.setDatabaseName(data.getDB().getDatabaseNameForProject(project));

    run->setSimulationData(model, sample, 2);
    ASSERT_TRUE(run->startSimulation());
    unsigned int steps = 0;
    ASSERT_TRUE(run->simulationTransitoryLoop(nullptr, steps));
    run->simulationLoop();
    ASSERT_FALSE(run->simulationCancelled());
    const double duration = run->getStepCount() * QKIGetSimulationStepTime();
    run->postSimulate();
    ASSERT_EQ(sample->getSimulationStatus(), 3);

    // The hour in ten-minute statistics intervals and five-minute detection intervals.
    const double statisticsInterval = data.getStatisticalInterval().toSeconds();
    const double detectionInterval = data.getDetectionInterval().toSeconds();
    const int intervals = int(std::lround(duration / statisticsInterval));
    const int detections = int(std::lround(duration / detectionInterval));
    ASSERT_EQ(intervals, 6);
    ASSERT_EQ(detections, 12);

    const std::map<unsigned int, QVector<double>> ran = sectionFlows(model, sample->getId());
    ASSERT_FALSE(ran.empty());
    for (GKSection* arm : inbound) {
        const auto found = ran.find(arm->getId());
        ASSERT_NE(found, ran.end()) << arm->getName().toStdString();
        EXPECT_EQ(found->second.size(), intervals) << arm->getName().toStdString();
    }

    {
        QSqlDatabase db = openSqlReader(file, QStringLiteral("SampleResultsRoundTripReader"));
        const QString did = QString::number(sample->getDBId());
        struct Table
        {
            const char* name;
            int intervals;
        };
        for (const Table& table : { Table { "MISYS", intervals }, Table { "MISECT", intervals },
                 Table { "MILANE", intervals }, Table { "MITURN", intervals }, Table { "MINODE", intervals },
                 Table { "MIDETEC", detections } }) {
            SCOPED_TRACE(table.name);
            const QString from
                = QStringLiteral(" FROM %1 WHERE did = %2").arg(QLatin1String(table.name), did);
            const QVector<QVariantList> whole = sqlRows(db, "SELECT COUNT(*)" + from + " AND ent = 0");
            ASSERT_EQ(whole.size(), 1);
            EXPECT_GT(whole[0][0].toInt(), 0) << "whole-run rows";
            QVector<QVariantList> expected;
            for (int i = 1; i <= table.intervals; ++i)
                expected.append(QVariantList { i });
            EXPECT_EQ(sqlRows(db, "SELECT DISTINCT ent" + from + " AND ent > 0 ORDER BY ent"), expected)
                << "interval rows";
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("SampleResultsRoundTripReader"));

    const ModelHandle document = saveAndReopen();
    GKModel* reopened = document.get();
    ASSERT_NE(reopened, nullptr);
    auto* again = dynamic_cast<GKReplication*>(reopened->getCatalog().find(sample->getId()));
    ASSERT_NE(again, nullptr);

    ASSERT_NE(sectionFlows(reopened, again->getId()), ran) << "results are not saved with the project";

    ASSERT_TRUE(retrieveReplicationData(again));
    EXPECT_EQ(again->getSimulationStatus(), 3);

    const std::map<unsigned int, QVector<double>> restored = sectionFlows(reopened, again->getId());
    for (const auto& entry : ran) {
        const auto found = restored.find(entry.first);
        ASSERT_NE(found, restored.end()) << "section " << entry.first;
        ASSERT_EQ(found->second.size(), entry.second.size()) << "section " << entry.first;
        for (int i = 0; i < entry.second.size(); ++i)
            EXPECT_EQ(found->second[i], entry.second[i])
                << "section " << entry.first << ", interval " << i + 1;
    }
}
