// "R&etrieve Replication Data" on the sample crossroads: the results a run stored are read back into a
// project opened again, and the scenario keeps its own settings.
#include "DemoProjectTest.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/scenario/GKTimeSerie.h"
#include "microkernel/resultsdb/YXDBConnection.h"

#include <map>

namespace {

class RetrieveReplicationDataTest : public DemoProjectTest
{
protected:
    /// The flows of the inbound arms in the model, by section id: one series each.
    static std::map<unsigned int, QVector<double>> flows(GKModel* target, unsigned int replicationId,
        const QVector<unsigned int>& sections)
    {
        std::map<unsigned int, QVector<double>> taken;
        GKColumn* flow = target->getColumn(
            QStringLiteral("DYNAMIC::DTA_GKSection_section flow_%1_all").arg(replicationId));
        for (unsigned int id : sections) {
            GKObject* section = target->getCatalog().find(id);
            const GKTimeSerie* series = flow && section ? section->getDataValueTS(flow) : nullptr;
            taken[id] = series ? series->getValues().mid(0, 2) : QVector<double>();
        }
        return taken;
    }
};

} // namespace

TEST_F(RetrieveReplicationDataTest, AReopenedProjectGetsBackTheStoredResults)
{
    addDemand(60.0, 900);
    experiment->setSimulatorEngine(GKExperiment::eMicro);
    GKScenarioInputData& data = scenario->getInputData();
    data.setActivateStatistics(true);
    data.setStoreStatistics(true);
    data.setKeepHistoryStat(true);
    data.setSectionsStatistics(true);
    data.setAllSectStatistics(true);
    data.setActivateDetection(false);
    data.setStatisticalInterval(GKTimeDuration(0, 5, 0, 0));
    GKDataBaseInfo database;
    database.setDriverName(QStringLiteral("QSQLITE"));
    // The automatic file beside the project, "demo.sqlite".
    database.setAutomatic(true);
    data.setDB(database);
    replication->setDBId(replication->getId());

    // Two intervals of flows on the inbound arms, as a run writes them.
    QVector<unsigned int> arms;
    for (GKSection* arm : inbound)
        arms.append(arm->getId());
    {
        YXDBConnection connection;
        connection.setupSQLStats(replication, {});
        connection.startGathering();
        ASSERT_TRUE(connection.isStoringStatistics());
        for (double interval : { 0.0, 1.0 }) {
            for (unsigned int id : arms)
                connection.addIntervalValue(1, id, 1, 100.0 * interval + id % 97, 0.0, 0);
            connection.finishInterval(0.0f, false);
        }
        connection.Close(true);
    }
    const std::map<unsigned int, QVector<double>> stored = flows(model, replication->getId(), arms);
    for (const auto& entry : stored)
        ASSERT_EQ(entry.second.size(), 2) << entry.first;

    const ModelHandle document = saveAndReopen();
    GKModel* reopened = document.get();
    ASSERT_NE(reopened, nullptr);
    auto* again = dynamic_cast<GKReplication*>(reopened->getCatalog().find(replication->getId()));
    ASSERT_NE(again, nullptr);
    EXPECT_NE(flows(reopened, again->getId(), arms), stored) << "results are not saved with the project";

    ASSERT_TRUE(retrieveReplicationData(again));
    EXPECT_EQ(flows(reopened, again->getId(), arms), stored);
    EXPECT_EQ(again->getSimulationStatus(), 3);
    // The entry reads every stored table but leaves the scenario's settings as they were.
    const GKScenarioInputData& after = again->getExperiment()->getScenario()->getInputData();
    EXPECT_FALSE(after.getActivateDetection());
    EXPECT_FALSE(after.storeDetectionEnabled());
    EXPECT_TRUE(after.getKeepHistoryStat());
}
