#include "kernel/scenario/GKScenario.h"
#include "kernel/commands/objects/GKObjectConnectionDelCmd.h"
#include "kernel/core/GKFolder.h"
#include "kernel/demand/GKScheduleDemandItem.h"
#include "kernel/demand/GKTrafficDemand.h"
#include "kernel/demand/GKTrafficDemandBase.h"
#include "kernel/geometry/GKPolygon.h"
#include "kernel/network/GKPublicLine.h"
#include "kernel/network/GKPublicLinePlan.h"
#include "kernel/network/GKPublicLineTimeTable.h"
#include "kernel/network/GKPublicLineTimeTableSchedule.h"
#include "kernel/network/GKStatStream.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKStrategy.h"
#include "kernel/scenario/GKTrafficCondition.h"
#include "kernel/scenario/GKTrafficState.h"
#include "kernel/tests/network/NetworkTestSupport.h"
#include "kernel/tests/support/StreamTestSupport.h"

#include <QMimeData>

#include <algorithm>

#include <functional>
#include <memory>

class GKScenarioTest : public NetworkModelTest
{
protected:
    void SetUp() override
    {
        NetworkModelTest::SetUp();
        scenario = create<GKScenario>("GKScenario");
        ASSERT_NE(scenario, nullptr);
    }

    /// The input data's record, in the model's stream set-up.
    QByteArray inputRecord(const GKScenarioInputData& data)
    {
        QByteArray bytes;
        GKDataStream out(&bytes, QIODevice::WriteOnly);
        prepareModelStream(out, model);
        data.store(out);
        return bytes;
    }

    /// A stream at the scenario version given, written by write.
    QByteArray oldStream(unsigned int version, const std::function<void(GKDataStream&)>& write)
    {
        QByteArray bytes;
        GKDataStream out(&bytes, QIODevice::WriteOnly);
        prepareModelStream(out, model, { { QStringLiteral("GKScenario"), version } });
        write(out);
        return bytes;
    }

    void readInput(const QByteArray& bytes, unsigned int version, GKScenarioInputData& data)
    {
        GKDataStream in(bytes);
        prepareModelStream(in, model, { { QStringLiteral("GKScenario"), version } });
        data.restore(in);
        EXPECT_EQ(in.status(), QDataStream::Ok);
        EXPECT_TRUE(in.atEnd());
    }

    GKScenario* scenario = nullptr;
};

namespace {
void flags(GKDataStream& out, std::initializer_list<int> values)
{
    for (int value : values)
        out << qint8(value);
}
} // namespace

TEST_F(GKScenarioTest, NewInputDataDefaults)
{
    const GKScenarioInputData& in = scenario->getInputData();
    EXPECT_EQ(in.getOwner(), scenario);
    EXPECT_EQ(in.getStatisticalInterval(), GKTimeDuration(0, 10, 0, 0));
    EXPECT_EQ(in.getDetectionInterval(), GKTimeDuration(0, 10, 0, 0));
    EXPECT_TRUE(in.getActivateStatistics() && in.getActivateDetection());
    EXPECT_TRUE(in.getKeepHistoryStat() && in.getKeepHistoryDet());
    EXPECT_FALSE(in.storeStatisticsEnabled() || in.storeDetectionEnabled());
    EXPECT_TRUE(in.getSystemStatistics() && in.getSectionsStatistics() && in.getStreamsStatistics()
        && in.getAllSectStatistics());
    EXPECT_TRUE(in.getActivatePathStat() && in.getStoreAllPairsPathStat() && in.getKeepHistoryPathStat());
    EXPECT_FALSE(in.getActivatePastCosts());
    EXPECT_FLOAT_EQ(in.getCycleDetection(), 1.0f);
    EXPECT_TRUE(in.isCycleDetectionAsSimulationStep());
    EXPECT_TRUE(in.getKeepPathsInMemory());
    EXPECT_FALSE(in.storeEnabled());
}

TEST_F(GKScenarioTest, ListsAndExtensions)
{
    GKScenarioInputData& in = scenario->getInputData();
    in.setDeviationStatistics(false);
    EXPECT_TRUE(in.getDeviationStatistics());

    in.addVemoraExtension("ext", "a");
    in.addVemoraExtension("other", "x");
    in.addVemoraExtension("ext", "b");
    EXPECT_EQ(in.getVemoraExtensionParameters("ext"), "b");
    EXPECT_TRUE(in.useVemoraExtension("other"));
    in.setVemoraExtensionParameters("ext", "c");
    EXPECT_EQ(in.getVemoraExtensions().first().second, "c");
    in.removeVemoraExtension("ext");
    EXPECT_EQ(in.getVemoraExtensions().size(), 1);
    EXPECT_EQ(in.getVemoraExtensionParameters("ext"), "");

    in.addExtension("/lib/a.so", true);
    in.addExtension("/lib/a.so", true);
    in.enableExtension("/lib/a.so", false);
    EXPECT_EQ(in.getExtensions().size(), 2);
    EXPECT_EQ(in.getExtensions().last().second, "0");
    in.removeExtension("/lib/a.so");
    EXPECT_TRUE(in.getExtensions().isEmpty());

    GKSection* section = straightSection(50, 1);
    in.addSectListStatistics(section);
    in.addSectListStatistics(section);
    in.addSectListStatistics(nullptr);
    EXPECT_EQ(in.getSectListStatistics().size(), 1);
    auto* o = create<GKCentroid>("GKCentroid");
    GKPairStat pair;
    pair.origin = o;
    in.addPairListStatistics(pair);
    in.addPairListStatistics(pair);
    EXPECT_EQ(in.getPairListStatistics().size(), 1);
    in.addOriginToList(o);
    in.addOriginToList(o);
    in.addOriginToList(nullptr);
    EXPECT_EQ(in.getOriginList().size(), 2);
    in.removeOriginFromList(o);
    EXPECT_TRUE(in.isCentroidInOriginStatistics(o));
    in.addPairForPathStat(1, 2);
    in.addPairForPathStat(1, 2);
    EXPECT_EQ(in.getPairsForPathStat().size(), 1);
}

TEST_F(GKScenarioTest, IntervalCountsFollowTheDemand)
{
    GKScenarioInputData& in = scenario->getInputData();
    EXPECT_EQ(in.getNbStatisticsIntervals(), 0);
    auto* demand = create<GKTrafficDemand>("GKTrafficDemand");
    auto* state = create<GKTrafficState>("GKTrafficState");
    GKScheduleDemandItem entry;
    entry.setTrafficDemandItem(state);
    entry.setFrom(8 * 3600);
    entry.setDuration(3600);
    demand->addToSchedule(entry);
    scenario->setDemand(demand);
    EXPECT_EQ(in.getNbStatisticsIntervals(), 6);
    in.setDetectionInterval(GKTimeDuration(0, 25, 0, 0));
    EXPECT_EQ(in.getNbDetectionIntervals(), 2);
    in.setStatisticalInterval(GKTimeDuration(0, 0, 0, 500));
    EXPECT_EQ(in.getNbStatisticsIntervals(), 0);
}

TEST_F(GKScenarioTest, UsedVehiclesComeFromTheDemandAndThePublicLinePlan)
{
    GKVehicle* car = newVehicle({});
    GKVehicle* bus = newVehicle({});
    auto* demand = create<GKTrafficDemand>("GKTrafficDemand");
    auto* state = create<GKTrafficState>("GKTrafficState");
    state->setVehicle(car);
    GKScheduleDemandItem entry;
    entry.setTrafficDemandItem(state);
    demand->addToSchedule(entry);
    scenario->setDemand(demand);

    auto* line = create<GKPublicLine>("GKPublicLine");
    auto* timetable = create<GKPublicLineTimeTable>("GKPublicLineTimeTable");
    line->addTimeTable(timetable);
    GKPublicLineTimeTableSchedule* schedule = timetable->createNewSchedule();
    timetable->addSchedule(schedule);
    for (GKVehicle* vehicle : { bus, car, bus }) {
        GKPublicLineTimeTableDeparture departure;
        departure.setVehicle(vehicle);
        schedule->addDepartureTime(departure);
    }
    auto* plan = create<GKPublicLinePlan>("GKPublicLinePlan");
    plan->addTimeTable(timetable);
    scenario->setPublicLinePlan(plan);

    // A plug-in's kind of demand that the scenario refers to through a column of its own.
    struct TaxiDemand : GKTrafficDemandBase
    {
        QVector<GKMobileAgent*> getUsedVehicles() const override { return vehicles; }
        QVector<GKMobileAgent*> vehicles;
    };
    GKType* taxiType = model->registerType(QStringLiteral("TestTaxiDemand"), QStringLiteral("GKObject"));
    taxiType->setFactory([](GKModel*, GKType*) -> GKObject* { return new TaxiDemand(); });
    for (int twice = 0; twice < 2; ++twice)
        GKScenario::addTrafficDemandExtension(
            QStringLiteral("GKScenario::taxiDemandAtt"), QStringLiteral("Taxis"), taxiType);
    GKVehicle* taxi = newVehicle({});
    auto* taxis = dynamic_cast<TaxiDemand*>(model->newObject(QStringLiteral("TestTaxiDemand")));
    ASSERT_NE(taxis, nullptr);
    taxis->vehicles = { taxi, car };
    GKColumn* taxiColumn = model->getColumn(QStringLiteral("GKScenario::taxiDemandAtt"));
    ASSERT_NE(taxiColumn, nullptr);
    EXPECT_EQ(taxiColumn->getObjectType(), taxiType);
    scenario->setDataValueObject(taxiColumn, taxis);

    QVector<GKMobileAgent*> used = scenario->getUsedVehicles();
    GKScenario::removeTrafficDemandExtensions(taxiType);
    std::sort(
        used.begin(), used.end(), [](GKMobileAgent* a, GKMobileAgent* b) { return a->getId() < b->getId(); });
    EXPECT_EQ(used, (QVector<GKMobileAgent*> { car, bus, taxi }));
    EXPECT_EQ(scenario->getUsedVehicles().size(), 2);
}

TEST_F(GKScenarioTest, StoredScenarioComesBackWithoutItsOutputSwitches)
{
    GKScenarioInputData& in = scenario->getInputData();
    GKSection* a = straightSection(50, 1);
    GKSection* b = straightSection(60, 1);
    auto* o = create<GKCentroid>("GKCentroid");
    auto* d = create<GKCentroid>("GKCentroid");
    auto* stream = create<GKStatStream>("GKStatStream");
    auto* polygon = create<GKPolygon>("GKPolygon");
    in.setCycleDetection(2.5f);
    in.setCycleDetectionAsSimulationStep(false);
    in.setPathAssignmentResultsFileName("/tmp/paths.bin");
    in.addExtension("/lib/x.so", false);
    in.addVemoraExtension("noise", "p=1");
    in.setStatisticalInterval(GKTimeDuration(0, 5, 0, 0));
    in.setDetectionInterval(GKTimeDuration(0, 1, 0, 0));
    in.enableStoreStatistics(true);
    in.enableStoreDetection(true);
    in.setMatrixStatistics(true);
    in.setTransytStatistics(true);
    in.setVehTypeStatistics(true);
    in.setDeviationStatistics(false);
    in.setTurnsStatistics(true);
    in.setSectionLanesStatistics(true);
    in.setAllSectStatistics(false);
    in.setEntrancesStatistics(true);
    in.addSectListStatistics(b);
    in.addSectListStatistics(a);
    in.setPairsStatistics(GKScenarioInputData::eListed);
    GKPairStat pair;
    pair.origin = o;
    in.addPairListStatistics(pair);
    pair.destination = d;
    in.addPairListStatistics(pair);
    in.setOriginStatistics(GKScenarioInputData::eAll);
    in.addOriginToList(o);
    in.addOriginToList(o);
    in.setDestinationStatistics(GKScenarioInputData::eListed);
    in.addDestinationToList(d);
    in.setUseStatisticalIntervalForPath(true);
    in.setActivatePastCosts(true);
    in.setKeepPastCostsInMemory(true);
    in.setStoreAllPairsPathStat(false);
    in.addPairForPathStat(o->getId(), d->getId());
    in.setSaveSectionCost(true);
    in.addStatStream(stream);
    in.setFuelConsumption(true);
    in.setSavePathsFilePath("/tmp/p");
    in.setSavePaths(true);
    in.setSavePathStatistics(true);
    in.setSaveAnimation(true);
    in.setAnimationFile("/tmp/anim");
    in.setAnimationRotation(12.5);
    in.setAnimationXRotationCenter(1);
    in.setAnimationYRotationCenter(2);
    in.setAnimationXTranslation(3);
    in.setAnimationYTranslation(4);
    in.setAnimationPolygon(polygon);
    in.setInstantEmission(true);
    in.setTrajectoriesStatistics(true);
    GKTrajectoryCondition first;
    first.originId = 5;
    first.percentage = 12.5f;
    GKTrajectoryCondition second;
    second.vehicleTypeId = 7;
    second.percentage = 33.3333333f;
    in.addTrajectoryListStatistics(first);
    in.addTrajectoryListStatistics(second);
    auto* strategy = create<GKStrategy>("GKStrategy");
    auto* condition = create<GKTrafficCondition>("GKTrafficCondition");
    scenario->addStrategy(strategy);
    scenario->addTrafficCondition(condition);

    auto* copy = create<GKScenario>("GKScenario");
    ASSERT_TRUE(recordRoundTrip(scenario, copy, model));
    EXPECT_EQ(copy->getStrategiesAndConditions(), (QVector<GKObject*> { strategy, condition }));
    const GKScenarioInputData& back = copy->getInputData();
    EXPECT_EQ(back.getOwner(), copy);
    EXPECT_TRUE(back.getTrajectoriesStatistics());
    ASSERT_EQ(back.getTrajectoryListStatistics().size(), 2);
    EXPECT_FLOAT_EQ(back.getTrajectoryListStatistics().at(1).percentage, 33.3333f);
    EXPECT_EQ(back.getTrajectoryListStatistics().at(0), first);
    EXPECT_FALSE(back.storeStatisticsEnabled());
    EXPECT_FALSE(back.getSavePaths());
    EXPECT_FALSE(back.getSaveAnimation());
    EXPECT_FALSE(back.getSavePathStatistics());
    EXPECT_EQ(back.getSectListStatistics(), (QVector<GKSection*> { b, a }));
    EXPECT_EQ(back.getAnimationPolygon(), polygon);

    // Apart from the switches a restore turns off, the input data is the same.
    in.enableStoreStatistics(false);
    in.enableStoreDetection(false);
    in.setSavePaths(false);
    in.setSavePathStatistics(false);
    in.setSaveAnimation(false);
    EXPECT_EQ(inputRecord(back), inputRecord(in));
    EXPECT_EQ(copy->trajectoriesText(), scenario->trajectoriesText());
}

TEST_F(GKScenarioTest, TrajectoryTextAndBadText)
{
    GKScenarioInputData& in = scenario->getInputData();
    in.setTrajectoriesStatistics(true);
    GKTrajectoryCondition condition;
    condition.originId = 5;
    condition.percentage = 12.5f;
    in.addTrajectoryListStatistics(condition);
    condition.originId = 0;
    condition.percentage = 33.3333333f;
    in.addTrajectoryListStatistics(condition);
    EXPECT_EQ(scenario->trajectoriesText(),
        "<conditions><enabled>1</enabled>"
        "<condition><v>0</v><o>5</o><d>0</d><p>12.5</p></condition>"
        "<condition><v>0</v><o>0</o><d>0</d><p>33.3333</p></condition></conditions>");
    in.clearTrajectoryListStatistics();
    in.setTrajectoriesStatistics(false);
    EXPECT_FALSE(scenario->readTrajectories("<conditions><enabled>1"));
    EXPECT_TRUE(in.getTrajectoryListStatistics().isEmpty());
    EXPECT_TRUE(scenario->readTrajectories("<conditions><condition><v/><p>4</p><x>9</x></condition>"
                                           "<enabled>2</enabled></conditions>"));
    ASSERT_EQ(in.getTrajectoryListStatistics().size(), 1);
    EXPECT_EQ(in.getTrajectoryListStatistics().first().vehicleTypeId, 0);
    EXPECT_FLOAT_EQ(in.getTrajectoryListStatistics().first().percentage, 4.0f);
    EXPECT_TRUE(in.getTrajectoriesStatistics());
}

TEST_F(GKScenarioTest, OlderLayoutsAreRead)
{
    // 1012: all-pairs flag and pairs in the path block; past costs become active, not kept in memory.
    const QByteArray v1012 = oldStream(1012, [&](GKDataStream& out) {
        out << 3.0f;
        flags(out, { 1 });
        out << QString("assign") << qint32(1) << QString("/lib/y.so") << QString("0") << qint32(0);
        GKDataBaseInfo().store(out);
        out << GKTimeDuration(0, 15, 0, 0) << GKTimeDuration(0, 5, 0, 0);
        flags(out, { 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 1 });
        flags(out, { 1, 1, 0, 0 }); // path statistics on, keep history, not at the interval, not all pairs
        out << qint32(2) << qint32(4) << qint32(5) << qint32(6) << qint32(7);
        flags(out, { 1 }); // save section costs
        out << qint32(0);
        flags(out, { 1, 0 });
        out << QString("pathsfile");
        flags(out, { 1, 0, 1 }); // save paths, keep paths; save path statistics not yet stored
        out << QString("anim");
    });
    GKScenarioInputData old;
    readInput(v1012, 1012, old);
    EXPECT_TRUE(old.isCycleDetectionAsSimulationStep());
    EXPECT_EQ(old.getExtensions().first().second, "1");
    EXPECT_FALSE(old.getStoreAllPairsPathStat());
    EXPECT_EQ(old.getPairsForPathStat().size(), 2);
    EXPECT_TRUE(old.getActivatePastCosts());
    EXPECT_FALSE(old.getKeepPastCostsInMemory());
    EXPECT_TRUE(old.getSaveSectionCost());
    EXPECT_FALSE(old.getSectionLanesStatistics());
    EXPECT_EQ(old.getSavePathsFilePath(), "pathsfile");
    EXPECT_EQ(old.getAnimationFile(), "anim");
    EXPECT_FALSE(old.getSavePaths());
    EXPECT_FALSE(old.getSectionsStatistics());

    // 1007: the date and the owner's references inside, a real data set after the environment flags.
    auto* demand = create<GKTrafficDemand>("GKTrafficDemand");
    const QByteArray v1007 = oldStream(1007, [&](GKDataStream& out) {
        out << QDate(2020, 2, 3) << 1.0f;
        flags(out, { 1 });
        out.storeReference(demand, GKDataStream::eReferencedObject);
        out.storeReference(nullptr, GKDataStream::eReferencedObject);
        out.storeReference(demand, GKDataStream::eReferencedObject); // of the wrong class
        out << QString() << qint32(0) << qint32(0);
        GKDataBaseInfo().store(out);
        out << GKTimeDuration(0, 15, 0, 0) << GKTimeDuration(0, 5, 0, 0);
        flags(out, { 1, 1, 0, 0, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 1 });
        flags(out, { 0, 0 }); // no path statistics; save section costs
        out << qint32(0);
        flags(out, { 0, 1 });
        out.storeReference(nullptr, GKDataStream::eReferencedObject);
    });
    GKScenarioInputData& in = scenario->getInputData();
    in.setAnimationFile("kept");
    readInput(v1007, 1007, in);
    EXPECT_EQ(scenario->getDate(), QDate(2020, 2, 3));
    EXPECT_EQ(scenario->getDemand(), demand);
    EXPECT_EQ(scenario->getMasterControlPlan(), nullptr);
    EXPECT_TRUE(in.getPollutionEmission());
    EXPECT_EQ(in.getAnimationFile(), "kept");
}

TEST_F(GKScenarioTest, StrategiesExperimentsAndDrops)
{
    auto* strategy = create<GKStrategy>("GKStrategy");
    auto* other = create<GKStrategy>("GKStrategy");
    scenario->addStrategy(strategy);
    scenario->removeStrategy(other);
    EXPECT_EQ(scenario->getStrategiesAndConditions().size(), 1);
    EXPECT_TRUE(scenario->usesStrategyOrCondition(strategy));
    EXPECT_FALSE(scenario->usesStrategyOrCondition(other));

    EXPECT_EQ(scenario->getExperiments(), nullptr);
    auto* experiment = create<GKExperiment>("GKExperiment");
    scenario->addExperiment(experiment);
    EXPECT_EQ(experiment->getScenario(), scenario);
    ASSERT_NE(scenario->getExperiments(), nullptr);
    EXPECT_TRUE(scenario->getExperiments()->getContents().contains(experiment));

    QMimeData data;
    data.setData(QStringLiteral("application/vemora-rx model GKExperiment"), QByteArray("1"));
    EXPECT_TRUE(scenario->canDecode(&data));
    QMimeData section;
    section.setData(QStringLiteral("application/vemora-rx model GKSection"), QByteArray("1"));
    EXPECT_FALSE(scenario->canDecode(&section));

    scenario->setDataValue(GKGenericScenario::dateAtt, QDate(2027, 1, 1));
    EXPECT_EQ(scenario->getDataValueDate(GKGenericScenario::dateAtt), QDate(2027, 1, 1));
}

TEST_F(GKScenarioTest, DeletedSectionsAndCentroidsLeaveTheStatisticsLists)
{
    GKScenarioInputData& in = scenario->getInputData();
    GKSection* a = straightSection(50, 1);
    GKSection* b = straightSection(50, 1);
    in.addSectListStatistics(a);
    in.addSectListStatistics(b);
    auto* o = create<GKCentroid>("GKCentroid");
    auto* d = create<GKCentroid>("GKCentroid");
    GKPairStat first;
    first.origin = o;
    GKPairStat second;
    second.origin = d;
    second.destination = o;
    GKPairStat third;
    third.origin = d;
    in.addPairListStatistics(first);
    in.addPairListStatistics(second);
    in.addPairListStatistics(third);
    EXPECT_TRUE(model->getInterests(a).contains(scenario));

    std::unique_ptr<GKObjectConnectionDelCmd> bySection(scenario->getDelConnectionCmd(a));
    bySection->doit();
    EXPECT_EQ(in.getSectListStatistics(), QVector<GKSection*> { b });
    bySection->undoit();
    EXPECT_EQ(in.getSectListStatistics(), (QVector<GKSection*> { a, b }));

    std::unique_ptr<GKObjectConnectionDelCmd> byCentroid(scenario->getDelConnectionCmd(o));
    byCentroid->doit();
    EXPECT_EQ(in.getPairListStatistics(), QVector<GKPairStat> { third });
    byCentroid->undoit();
    EXPECT_EQ(in.getPairListStatistics(), (QVector<GKPairStat> { first, second, third }));
}
