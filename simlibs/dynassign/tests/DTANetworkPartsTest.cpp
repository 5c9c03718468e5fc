// Closures, bans, demand shares, tree storage and the simulator base's bookkeeping.
#include "simlibs/dynassign/DTARandom.h"
#include "simlibs/dynassign/demand/DTATrafficDemand.h"
#include "simlibs/dynassign/shortestpath/DTAHeapTypes.h"
#include "simlibs/dynassign/tests/DTATestSimulator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

class DTASectionPartsTest : public NetworkModelTest
{
};

TEST_F(DTASectionPartsTest, ClosuresByVehicleType)
{
    // The closure logic needs no model section beyond construction; use a bare network section.
    struct Case
    {
        int closedType;
        int askedType;
        double time;
        bool active;
    };
    // Outside the catalog: the test owns both, the section going first.
    std::unique_ptr<GKModel> model(VemoraModelTest::createModel());
    std::unique_ptr<GKSection> gkSection(
        dynamic_cast<GKSection*>(GKSystem::newObject(QStringLiteral("GKSection"), model.get(), -1, false)));
    ASSERT_NE(gkSection, nullptr);
    DTASection section(gkSection.get(), {}, nullptr);
    section.closeSection(2, 5, 100, 200);
    const Case cases[]
        = { { 2, 2, 150, true }, { 2, 1, 150, false }, { 2, -1, 150, true }, { 2, 2, 250, false } };
    for (const Case& c : cases)
        EXPECT_EQ(section.hasActiveClosingAction(c.askedType, c.time), c.active)
            << c.askedType << " " << c.time;
    EXPECT_FLOAT_EQ(section.getTimeToFinishClosingAction(2, 150, 30), 80.0f);
    section.openSection(2);
    EXPECT_FALSE(section.hasActiveClosingAction(2, 150));
    section.closeSection(-1, 5, 0, 600);
    EXPECT_FLOAT_EQ(section.getTimeToFinishClosingAction(3, 100, 1000), 600.0f);
    section.openSection(-1);
    EXPECT_FALSE(section.hasActiveClosingAction(-1, 100));
    // A section without end node gets one exit turning.
    EXPECT_EQ(section.getNumberTurns(), 0u);
    ASSERT_EQ(section.getTurnings().size(), 1u);
    DTATurning* exit = section.getTurning(0);
    EXPECT_TRUE(exit->isVehicleAllowed(3, 7));
    exit->addBannedVehicle(4, -1);
    EXPECT_FALSE(exit->isVehicleAllowed(4, 7));
    EXPECT_TRUE(exit->isVehicleAllowed(5, 7));
    exit->removeBannedVehicle(4, -1);
    EXPECT_TRUE(exit->isVehicleAllowed(4, 7));
    exit->addBannedVehicle(0, 0);
    EXPECT_FALSE(exit->isVehicleAllowed(5, 7));
}

TEST(DTADemandPartsTest, ItemSharesOfAWindow)
{
    DTATrafficDemandItem item;
    item.setFrom(1000);
    item.setDuration(3600);
    EXPECT_DOUBLE_EQ(item.getTimeProportion(0, 1900), 900.0 / 3600.0);
    EXPECT_DOUBLE_EQ(item.getTimeProportion(5000, 6000), 0.0);
    // An item of no duration adds nothing instead of dividing by zero.
    item.setDuration(0);
    EXPECT_DOUBLE_EQ(item.getTimeProportion(0, 5000), 0.0);
}

TEST_F(DTAFixtureTest, DemandTripsBecomeWholeNumbersByTheSeedsDraws)
{
    TestDTASimulator simulator;
    DTAManager& manager = DTAManager::getManager();
    simulator.setDTAManager(&manager);
    DTANetworkSource input = source();
    input.schedule[0].trips[qMakePair(9001u, 9002u)] = 2.25;
    input.schedule[0].trips[qMakePair(9001u, 9003u)] = 3.0;
    simulator.setReplication(input);
    manager.setSimulator(&simulator);
    const DTANetwork& network = manager.getNetwork();
    // One number is drawn from seed 5, for the fractional value only.
    int seed = 5;
    const double u = randomUniform(&seed);
    const double expected = 0.25 >= u ? 3.0 : 2.0;
    EXPECT_EQ(
        network.getDemand()->getAllTrips(1, network.getOriginCentroid(9001), network.getDestCentroid(9002)),
        expected);
    EXPECT_EQ(
        network.getDemand()->getAllTrips(1, network.getOriginCentroid(9001), network.getDestCentroid(9003)),
        3.0);
    // A centroid that is not an origin gives no trips.
    EXPECT_EQ(
        network.getDemand()->getAllTrips(0, network.getDestCentroid(9002), network.getDestCentroid(9003)),
        0.0);
}

TEST(DTASimulatorPartsTest, MeanOfNoIterationIsZero)
{
    class Idle : public TestDTASimulator
    {
    };
    Idle simulator;
    double total = -1.0;
    const DTASimulator::DTAIterationTask mean = simulator.getMeanIterationInfo(&total);
    EXPECT_EQ(total, 0.0);
    EXPECT_EQ(mean.dnlTime, 0.0);
    EXPECT_EQ(mean.vehiclesInside, 0);
}

TEST(DTASimulatorPartsTest, TheGapDumpGoesToTheTempFolderOnlyWhenAsked)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const bool hadTemp = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(folder.path()));
    TestDTASimulator simulator;
    simulator.setDTAManager(&DTAManager::getManager());
    const QString dump = QDir(folder.path()).filePath(QStringLiteral("rgap.txt"));
    simulator.printRGap();
    EXPECT_FALSE(QFile::exists(dump));
    DTASimulator::setDebugDumps(true);
    simulator.printRGap();
    DTASimulator::setDebugDumps(false);
    EXPECT_TRUE(QFile::exists(dump));
    if (hadTemp)
        qputenv("TMPDIR", previous);
    else
        qunsetenv("TMPDIR");
}
