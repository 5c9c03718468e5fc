// The demand handed to the kernel: slices and intervals with their shares, factors, the schedule
// checks, the entry point, and the turning percentages of traffic states.
#include "MicroConnectionTest.h"

#include "kernel/core/GKLog.h"
#include "kernel/core/GKLogEntry.h"
#include "kernel/demand/GKODMatrix.h"
#include "kernel/demand/GKScheduleDemandItem.h"
#include "kernel/demand/GKTrafficDemand.h"
#include "kernel/demand/GKVehicle.h"
#include "kernel/scenario/GKTrafficState.h"
#include "microkernel/input/QKAStateDemand.h"
#include "microkernel/model/YXKModel.h"

namespace {

constexpr unsigned int hour = 3600;

class ConnectionDemandTest : public MicroConnectionTest
{
protected:
    void SetUp() override
    {
        MicroConnectionTest::SetUp();
        demand = create<GKTrafficDemand>("GKTrafficDemand");
        first = create<GKVehicle>("GKVehicle");
        second = create<GKVehicle>("GKVehicle");
        ASSERT_TRUE(demand && first && second);
        first->setName(QStringLiteral("Car"));
        second->setName(QStringLiteral("Truck"));
        scenario->setDemand(demand);
        run = std::make_unique<GVemoraSimulatorPrivate>();
        run->setShowWarnings(true);
        connection = std::make_unique<GVemoraConnection>(run.get());
        connection->init(model, replication);
        logged = model->getLog().getEntries().size();
    }

    void TearDown() override
    {
        connection.reset();
        MicroConnectionTest::TearDown();
    }

    /// A schedule entry of a new matrix (or traffic state) of the agent.
    GKTrafficDemandItem* schedule(GKMobileAgent* agent, unsigned int from, unsigned int duration,
        const QString& factor = QStringLiteral("100"), bool state = false)
    {
        GKTrafficDemandItem* item = state
            ? static_cast<GKTrafficDemandItem*>(create<GKTrafficState>("GKTrafficState"))
            : create<GKODMatrix>("GKODMatrix");
        item->setVehicle(agent);
        GKScheduleDemandItem entry;
        entry.setTrafficDemandItem(item);
        entry.setFrom(from);
        entry.setDuration(duration);
        entry.setFactor(factor);
        demand->addToSchedule(entry);
        return item;
    }

    QStringList newEntries(GKLogEntry::GKLogEntryType type) const
    {
        QStringList texts;
        const auto& entries = model->getLog().getEntries();
        for (int i = logged; i < entries.size(); ++i)
            if (entries[i]->getType() == type)
                texts.append(entries[i]->getText());
        return texts;
    }

    /// The share of the agent's entry in the interval that starts at begin (−1: the first).
    double share(
        const GKMobileAgent* agent, double begin, double* start = nullptr, double* duration = nullptr)
    {
        std::vector<GVemoraIntervalEntry> entries;
        double s = 0.0, d = 0.0;
        connection->determineInterval(demand, entries, s, d, begin);
        if (start)
            *start = s;
        if (duration)
            *duration = d;
        const int position = connection->vehiclePos(agent);
        return position >= 0 && size_t(position) < entries.size() ? entries[size_t(position)].share : -1.0;
    }

    GKTrafficDemand* demand = nullptr;
    GKVehicle* first = nullptr;
    GKVehicle* second = nullptr;
    std::unique_ptr<GVemoraConnection> connection;
    int logged = 0;
};

} // namespace

TEST_F(ConnectionDemandTest, SlicesIntervalsAndShares)
{
    // One type for an hour from 07:00, the other in two half hours.
    schedule(first, 7 * hour, hour);
    schedule(second, 7 * hour, hour / 2);
    schedule(second, 7 * hour + hour / 2, hour / 2);
    connection->scanTimeAndVehicles(scenario);
    const std::map<unsigned int, unsigned int> slices { { 7 * hour, hour / 2 },
        { 7 * hour + hour / 2, hour / 2 } };
    EXPECT_EQ(connection->getTimeSlices(), slices);
    EXPECT_EQ(connection->vehiclePos(first), first->getId() < second->getId() ? 0 : 1);
    EXPECT_DOUBLE_EQ(connection->getDemandStart(), 7.0 * hour);
    EXPECT_DOUBLE_EQ(connection->getDemandEnd(), 8.0 * hour);

    double start = 0.0, duration = 0.0;
    EXPECT_DOUBLE_EQ(share(first, -1.0, &start, &duration), 0.5);
    EXPECT_DOUBLE_EQ(start, 7.0 * hour);
    EXPECT_DOUBLE_EQ(duration, hour / 2.0);
    EXPECT_DOUBLE_EQ(share(second, -1.0), 1.0);
    EXPECT_DOUBLE_EQ(share(first, 7.5 * hour), 0.5);
}

TEST_F(ConnectionDemandTest, GapsAreFilledAndAnUncoveredIntervalIsReported)
{
    schedule(first, 7 * hour, hour / 4);
    schedule(first, 7 * hour + 3 * hour / 4, hour / 4);
    schedule(second, 7 * hour, hour);
    connection->scanTimeAndVehicles(scenario);
    const std::map<unsigned int, unsigned int> slices { { 7 * hour, 900 }, { 7 * hour + 900, 1800 },
        { 7 * hour + 2700, 900 } };
    EXPECT_EQ(connection->getTimeSlices(), slices);
    EXPECT_DOUBLE_EQ(share(first, 7 * hour + 900), 0.0);
    EXPECT_DOUBLE_EQ(share(second, 7 * hour + 900), 0.5);

    EXPECT_EQ(connection->setTulvexOD(scenario, nullptr), 0);
    const QStringList warnings = newEntries(GKLogEntry::eWarning);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(
        warnings[0].startsWith(QStringLiteral("No traffic demand information has been added for vehicle "
                                              "<A HREF=\"OBJ_REF://%1\">Car</A> from 07:15:00.")
                                   .arg(first->getId())));
    EXPECT_EQ(YXKModel::getModel()->sliceStarts.size(), 3u);
}

TEST_F(ConnectionDemandTest, FactorsScaleTheShares)
{
    schedule(first, 7 * hour, hour, QStringLiteral("50"));
    demand->setFactor(QStringLiteral("$scale"));
    experiment->setValueForVariable(QStringLiteral("$scale"), QStringLiteral("120"));
    connection->scanTimeAndVehicles(scenario);
    EXPECT_NEAR(share(first, -1.0), 0.6, 1e-12);
    EXPECT_TRUE(newEntries(GKLogEntry::eError).isEmpty());

    // A variable defined nowhere counts as 100 % and is named in the error.
    demand->setFactor(QStringLiteral("$missing"));
    EXPECT_NEAR(share(first, -1.0), 0.5, 1e-12);
    const QStringList errors = newEntries(GKLogEntry::eError);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("Undefined variable $missing .To fix the problem"));
}

TEST_F(ConnectionDemandTest, ScheduleOfOtherAgentsBeyondTheVehicleTypesEndsTheIntervals)
{
    // The walkers' entry reaches an hour past the cars': the interval after the last slice would
    // have no length and never move on.
    GKMobileAgent walkers;
    walkers.setName(QStringLiteral("Walkers"));
    schedule(first, 7 * hour, hour);
    schedule(&walkers, 7 * hour, 2 * hour);
    EXPECT_EQ(connection->setTulvexOD(scenario, nullptr), 0);
    EXPECT_EQ(connection->getPedestrianRecords().size(), 1);
    EXPECT_EQ(YXKModel::getModel()->sliceStarts.size(), 1u);
}

TEST_F(ConnectionDemandTest, StateSchedulesMustCoverOnePeriodWithoutOverlaps)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<unsigned int, unsigned int>> first;
        std::vector<std::pair<unsigned int, unsigned int>> second;
        bool valid;
    };
    const unsigned int eight = 8 * hour;
    const Case cases[] = {
        { "different ends", { { eight, hour } }, { { eight, hour + hour / 2 } }, false },
        { "a gap is allowed", { { eight, hour / 2 }, { eight + 2700, 900 } }, { { eight, hour } }, true },
        { "overlap", { { eight, 2400 }, { eight + 1800, 1800 } }, { { eight, hour } }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        demand->removeSchedule();
        for (const auto& entry : c.first)
            schedule(first, entry.first, entry.second, QStringLiteral("100"), true);
        for (const auto& entry : c.second)
            schedule(second, entry.first, entry.second, QStringLiteral("100"), true);
        connection->scanTimeAndVehicles(scenario);
        connection->orderStatesIntervals();
        EXPECT_EQ(connection->checkValidStatesIntervals(), c.valid);
    }
}

TEST_F(ConnectionDemandTest, AFailedScheduleCheckNamesTheDemandAndFailsThePreparation)
{
    schedule(first, 8 * hour, hour);
    schedule(second, 8 * hour, hour + hour / 2);
    demand->setName(QStringLiteral("Morning"));
    EXPECT_EQ(connection->setTulvexDemand(scenario, nullptr), -1);
    const QStringList errors = newEntries(GKLogEntry::eError);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(
        errors[0].contains(QStringLiteral("<A HREF=\"OBJ_REF://%1\">Morning</A>").arg(demand->getId())));
    EXPECT_TRUE(YXKModel::getModel()->centroids.empty());

    connection.reset();
    logged = model->getLog().getEntries().size();
    GVemoraSimulatorPrivate preparation;
    preparation.setSimulationData(model, replication, 2);
    EXPECT_FALSE(preparation.startSimulation());
    const QStringList refused = newEntries(GKLogEntry::eError);
    EXPECT_TRUE(std::any_of(refused.begin(), refused.end(),
        [](const QString& text) { return text.startsWith(QLatin1String("Error: Cannot Simulate")); }));
}

TEST_F(ConnectionDemandTest, EntryPointChoosesTheBuildByTheFirstEntry)
{
    scenario->setDemand(nullptr);
    EXPECT_EQ(connection->setTulvexDemand(scenario, nullptr), 0);
    EXPECT_TRUE(YXKModel::getModel()->stateDemandName.isEmpty());

    scenario->setDemand(demand);
    demand->setName(QStringLiteral("States first"));
    schedule(first, 8 * hour, hour, QStringLiteral("100"), true);
    schedule(second, 8 * hour, hour);
    EXPECT_EQ(connection->setTulvexDemand(scenario, nullptr), 0);
    EXPECT_EQ(YXKModel::getModel()->stateDemandName, "States first");
}
