// Turning percentages of traffic states written into the kernel's state tables, with the checks of
// their sums.
#include "MicroConnectionTest.h"

#include "kernel/core/GKLog.h"
#include "kernel/core/GKLogEntry.h"
#include "kernel/demand/GKScheduleDemandItem.h"
#include "kernel/demand/GKTrafficDemand.h"
#include "kernel/demand/GKVehicle.h"
#include "kernel/scenario/GKTrafficState.h"
#include "microkernel/input/QKAStateDemand.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

class ConnectionStatesTest : public MicroConnectionTest
{
protected:
    void SetUp() override
    {
        MicroConnectionTest::SetUp();
        // A network entrance that splits into a straight and a left branch at one node.
        entrance = section({ GKPoint(0, 0, 0), GKPoint(100, 0, 0) }, 2);
        straight = section({ GKPoint(120, 0, 0), GKPoint(220, 0, 0) }, 2);
        left = section({ GKPoint(110, 10, 0), GKPoint(110, 110, 0) }, 1);
        junction = node();
        turning(junction, entrance, straight);
        turning(junction, entrance, left);
        car = create<GKVehicle>("GKVehicle");
        state = create<GKTrafficState>("GKTrafficState");
        state->setVehicle(car);
        state->setName(QStringLiteral("Peak"));
        auto* demand = create<GKTrafficDemand>("GKTrafficDemand");
        GKScheduleDemandItem entry;
        entry.setTrafficDemandItem(state);
        entry.setFrom(8 * 3600);
        entry.setDuration(3600);
        demand->addToSchedule(entry);
        scenario->setDemand(demand);
        rebuild();
    }

    /// A new run on the network as it stands, with its state tables.
    void rebuild()
    {
        run = std::make_unique<GVemoraSimulatorPrivate>();
        run->setShowWarnings(true);
        ASSERT_EQ(run->buildNetwork(replication), 0);
        connection = run->getConnection();
        connection->scanTimeAndVehicles(scenario);
        connection->iniStateSections(states);
    }

    /// The messages one slice of the state writes.
    QStringList write(double toStraight, double toLeft)
    {
        state->setTurningPercentage(entrance, straight, nullptr, float(toStraight));
        state->setTurningPercentage(entrance, left, nullptr, float(toLeft));
        const int logged = model->getLog().getEntries().size();
        connection->setTrafficState(state, true, 8 * 3600.0, 3600.0, 0, states, 1.0);
        QStringList texts;
        const auto& entries = model->getLog().getEntries();
        for (int i = logged; i < entries.size(); ++i)
            texts.append(entries[i]->getText());
        return texts;
    }

    GKSection* entrance = nullptr;
    GKSection* straight = nullptr;
    GKSection* left = nullptr;
    GKNode* junction = nullptr;
    GKVehicle* car = nullptr;
    GKTrafficState* state = nullptr;
    GVemoraConnection* connection = nullptr;
    QKAStateDemand states;
};

} // namespace

TEST_F(ConnectionStatesTest, EntranceSectionGetsFlowsAndCheckedPercentages)
{
    state->setEntranceFlow(entrance, nullptr, 600.0f);
    ASSERT_EQ(connection->getStateSections().count(int(entrance->getId())), 1u);
    QKAStateSection& table = *connection->getStateSections().at(int(entrance->getId()));
    ASSERT_EQ(table.nbExits, 2);

    struct Case
    {
        double toStraight;
        double toLeft;
        const char* message; // the start of the one message written, or none
    };
    const Case cases[] = {
        { 60.0, 39.95, nullptr }, // within 0.1 of 100
        { 60.0, 39.8, "Turning percentages defined for section" },
        { 0.0, 0.05, nullptr }, // within 0.1 of 0, not undefined
        { 0.0, 0.0, "There are undefined turning percentages in traffic state" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toStraight + c.toLeft);
        const QStringList messages = write(c.toStraight, c.toLeft);
        if (!c.message) {
            EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
            continue;
        }
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith(QLatin1String(c.message))) << messages[0].toStdString();
    }
    // The flows and shares of the last slice written: 600 veh/h, shares as fractions.
    write(60.0, 40.0);
    const QKAStateVehMod& cell = table.entrances[0].vehicleTypes[0];
    EXPECT_DOUBLE_EQ(cell.flow, 600.0);
    double shares = 0.0;
    for (const QKAStateTurning& turning : cell.turnings)
        shares += turning.share;
    EXPECT_NEAR(shares, 1.0, 1e-6);
}

TEST_F(ConnectionStatesTest, OneLeavingTurningTakesEverything)
{
    // Without the left branch the straight one takes 100 % whatever the state says.
    const QVector<GKTurning*> turnings = junction->getTurnings();
    for (GKTurning* turning : turnings)
        if (turning->getDestination() == left)
            junction->removeTurning(turning);
    rebuild();
    EXPECT_TRUE(write(30.0, 0.0).isEmpty());
    const QKAStateSection& table = *connection->getStateSections().at(int(entrance->getId()));
    ASSERT_EQ(table.nbExits, 1);
    EXPECT_DOUBLE_EQ(table.entrances[0].vehicleTypes[0].turnings[0].share, 1.0);
}

TEST_F(ConnectionStatesTest, ASectionBetweenNodesGetsARowPerUpstreamSection)
{
    // Two sections feed the entrance at a node: it now lies between two nodes.
    GKSection* north = section({ GKPoint(-110, 100, 0), GKPoint(-10, 10, 0) }, 1);
    GKSection* south = section({ GKPoint(-110, -100, 0), GKPoint(-10, -10, 0) }, 1);
    GKNode* upstream = node();
    turning(upstream, north, entrance);
    turning(upstream, south, entrance);
    rebuild();
    state->setUseInputTurnings(entrance, true);
    state->setEntranceFlow(entrance, north, 300.0f);
    state->setEntranceFlow(entrance, south, 100.0f);
    state->setTurningPercentage(entrance, straight, north, 70.0f);
    state->setTurningPercentage(entrance, left, north, 20.0f); // sums up to 90
    state->setTurningPercentage(entrance, straight, south, 20.0f);
    state->setTurningPercentage(entrance, left, south, 80.0f);
    const int logged = model->getLog().getEntries().size();
    connection->setTrafficState(state, true, 8 * 3600.0, 3600.0, 0, states, 1.0);

    const QKAStateSection& table = *connection->getStateSections().at(int(entrance->getId()));
    ASSERT_EQ(table.nbEntrances, 2);
    ASSERT_EQ(table.nbExits, 2);
    // Each entrance row holds its upstream section's flow and shares; rows by flow, shares sorted.
    std::map<double, std::vector<double>> rows;
    for (const auto& row : table.entrances) {
        std::vector<double> shares;
        for (const QKAStateTurning& turning : row.vehicleTypes[0].turnings)
            shares.push_back(turning.share);
        std::sort(shares.begin(), shares.end());
        rows[row.vehicleTypes[0].flow] = shares;
    }
    ASSERT_EQ(rows.size(), 2u);
    const std::map<double, std::vector<double>> expected { { 300.0, { 0.2, 0.7 } }, { 100.0, { 0.2, 0.8 } } };
    for (const auto& row : expected) {
        ASSERT_EQ(rows[row.first].size(), 2u) << row.first;
        for (size_t i = 0; i < 2; ++i)
            EXPECT_NEAR(rows[row.first][i], row.second[i], 1e-6) << row.first;
    }
    // A wrong sum between nodes is a warning, not an error.
    const auto& entries = model->getLog().getEntries();
    ASSERT_EQ(entries.size(), logged + 1);
    EXPECT_EQ(entries[logged]->getType(), GKLogEntry::eWarning);
    EXPECT_TRUE(
        entries[logged]->getText().startsWith(QLatin1String("Turning percentages defined for section")));
}
