// The scenario folders: each network, vehicle and demand is read from its scenario.json and the
// run is held to the counts and travel times of expected.json, derived by hand there. Every
// scenario also keeps its vehicles apart, loses none, and accounts for each one.
#include "KernelTestSupport.h"
#include "TrafficRun.h"

#include <QJsonArray>

#include <string>

namespace {

class ScenarioTest : public KernelTest, public ::testing::WithParamInterface<const char*>
{
};

void expectWithin(const QJsonObject& expected, double actual, const std::string& what)
{
    const double value = expected.value("value").toDouble();
    const double tolerance = expected.value("tolerance").toDouble();
    EXPECT_NEAR(actual, value, tolerance) << what;
}

/// Writes the scenario's network and demand into the builder and the run; its vehicle.
VehicleParameters fill(const QJsonObject& d, NetworkBuilder& net, TrafficRun& run)
{
    for (const QJsonValue& value : d.value("sections").toArray()) {
        const QJsonObject s = value.toObject();
        const QJsonArray from = s.value("from").toArray();
        const QJsonArray to = s.value("to").toArray();
        QKASection& section = net.section(s.value("id").toInt(), from[0].toDouble(), from[1].toDouble(),
            to[0].toDouble(), to[1].toDouble(), s.value("lanes").toInt(), s.value("speedKmh").toDouble(),
            s.value("originNode").toInt(), s.value("destinationNode").toInt());
        if (s.value("arrivals").toString() == QLatin1String("constant"))
            section.arrivalType = 3;
        if (s.contains("flow"))
            run.flow(section.id, s.value("flow").toDouble());
    }
    std::vector<int> nodes;
    for (const QJsonValue& value : d.value("turnings").toArray()) {
        const QJsonObject t = value.toObject();
        const int origin = t.value("origin").toInt();
        const int destination = t.value("destination").toInt();
        const int originLanes = net.sections[origin]->nbLanes;
        const int destinationLanes = net.sections[destination]->nbLanes;
        net.turning(t.value("node").toInt(), origin, destination, 1, originLanes, 1, destinationLanes,
            t.value("speedKmh").toDouble(), t.value("stopAt").toDouble());
        nodes.push_back(t.value("node").toInt());
        std::vector<std::pair<int, int>> priorities;
        for (const QJsonValue& p : t.value("givesWayTo").toArray())
            priorities.emplace_back(p.toArray()[0].toInt(), p.toArray()[1].toInt());
        if (!priorities.empty())
            net.givesWay(origin, destination, priorities);
    }
    for (const QJsonValue& value : d.value("mergeConflicts").toArray()) {
        const QJsonObject c = value.toObject();
        const QJsonArray first = c.value("first").toArray();
        const QJsonArray second = c.value("second").toArray();
        net.mergeConflict(c.value("node").toInt(), { first[0].toInt(), first[1].toInt() },
            { second[0].toInt(), second[1].toInt() }, c.value("zoneLength").toDouble());
    }
    std::sort(nodes.begin(), nodes.end());
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
    for (int node : nodes)
        net.node(node);
    auto ids = [](const QJsonValue& list) {
        std::vector<int> result;
        for (const QJsonValue& id : list.toArray())
            result.push_back(id.toInt());
        return result;
    };
    for (const QJsonValue& value : d.value("centroids").toArray()) {
        const QJsonObject c = value.toObject();
        const int arrivals = c.value("arrivals").toString() == QLatin1String("constant") ? 3 : 0;
        run.centroid(c.value("id").toInt(), ids(c.value("entrances")), ids(c.value("exits")), arrivals);
    }
    std::vector<double> slices;
    for (const QJsonValue& length : d.value("slices").toArray())
        slices.push_back(length.toDouble());
    run.slices(slices);
    for (const QJsonValue& value : d.value("trips").toArray()) {
        const QJsonObject t = value.toObject();
        std::vector<double> perSlice;
        for (const QJsonValue& trips : t.value("perSlice").toArray())
            perSlice.push_back(trips.toDouble());
        run.odPair(t.value("origin").toInt(), t.value("destination").toInt(), perSlice);
    }

    const QJsonObject v = d.value("vehicle").toObject();
    VehicleParameters vehicle;
    vehicle.length = v.value("length").toDouble();
    vehicle.minDistance = v.value("minDistance").toDouble();
    vehicle.maxDesiredSpeedKmh = v.value("maxDesiredSpeedKmh").toDouble();
    vehicle.maxAcceleration = v.value("maxAcceleration").toDouble();
    vehicle.normalDeceleration = v.value("normalDeceleration").toDouble();
    vehicle.maxDeceleration = v.value("maxDeceleration").toDouble();
    vehicle.reactionTime = v.value("reactionTime").toDouble();
    vehicle.giveWayTime = v.value("giveWayTime").toDouble(vehicle.giveWayTime);
    return vehicle;
}

/// Starts and runs the scenario on `threads` threads; false when the kernel refused it.
bool runScenario(const Scenario& scenario, NetworkBuilder& net, TrafficRun& run, int threads)
{
    const QJsonObject& d = scenario.description;
    const VehicleParameters vehicle = fill(d, net, run);
    return run.start(vehicle, d.value("step").toDouble(), d.value("duration").toDouble(),
               d.value("seed").toInt(), threads)
        == 0
        && run.run();
}

/// The expected outputs, and what holds in every scenario.
void check(const QJsonObject& e, const NetworkBuilder& net, const TrafficRun& run)
{
    if (e.contains("entered"))
        expectWithin(e.value("entered").toObject(), run.entered(), "entered");
    if (e.contains("exited"))
        expectWithin(e.value("exited").toObject(), run.exited(), "exited");
    const QJsonObject enteredBySection = e.value("enteredBySection").toObject();
    for (const QString& key : enteredBySection.keys())
        expectWithin(enteredBySection.value(key).toObject(), run.enteredAt(key.toInt()),
            "entered at " + key.toStdString());
    const QJsonObject exitsBySection = e.value("exitsBySection").toObject();
    for (const QString& key : exitsBySection.keys()) {
        const QJsonObject window = exitsBySection.value(key).toObject();
        expectWithin(window,
            run.exitsBetween(key.toInt(), window.value("from").toDouble(), window.value("to").toDouble()),
            "exits from " + key.toStdString());
    }
    if (e.contains("travelTime"))
        expectWithin(
            e.value("travelTime").toObject(), run.meanTravelTime(net.sections.begin()->first), "travel time");
    const QJsonObject bySection = e.value("travelTimeBySection").toObject();
    for (const QString& key : bySection.keys())
        expectWithin(bySection.value(key).toObject(), run.meanTravelTime(key.toInt()),
            "travel time from " + key.toStdString());
    // O/D runs: vehicles by destination, where they left and how long they took.
    const QJsonObject byDestination = e.value("enteredByDestination").toObject();
    const QJsonObject exitSections = e.value("exitSectionByDestination").toObject();
    const QJsonObject timesByDestination = e.value("travelTimeByDestination").toObject();
    for (const QString& key : byDestination.keys()) {
        const int destination = key.toInt();
        int entered = 0;
        int elsewhere = 0;
        double sum = 0.0;
        int exited = 0;
        for (const auto& entry : run.trips) {
            const Trip& trip = entry.second;
            if (trip.destination != destination)
                continue;
            ++entered;
            if (trip.exit < 0.0)
                continue;
            ++exited;
            sum += trip.exit - trip.entry;
            elsewhere += trip.exitSection != exitSections.value(key).toInt() ? 1 : 0;
        }
        EXPECT_EQ(entered, byDestination.value(key).toInt()) << "entered towards " << destination;
        EXPECT_EQ(elsewhere, 0) << "left away from destination " << destination;
        if (timesByDestination.contains(key))
            expectWithin(timesByDestination.value(key).toObject(), exited ? sum / exited : -1.0,
                "travel time to " + key.toStdString());
    }
    EXPECT_EQ(run.lost(), e.value("lost").toInt());
    EXPECT_EQ(run.entered(), run.exited() + run.inside());
    EXPECT_LE(run.worstOverlap, 0.0);
}

std::string folderOf(const char* name)
{
    return std::string(YXK_SCENARIO_DIR) + "/" + name;
}

} // namespace

TEST_P(ScenarioTest, MatchesItsHandDerivedOutputs)
{
    Scenario scenario;
    ASSERT_TRUE(LoadScenario(folderOf(GetParam()), scenario)) << GetParam();
    NetworkBuilder net;
    TrafficRun run(net);
    ASSERT_TRUE(runScenario(scenario, net, run, 0));
    check(scenario.expected, net, run);
}

TEST_F(KernelTest, RunsDoNotDependOnTheThreadCount)
{
    for (const char* folder : { "give-way-T-junction", "od-routes" }) {
        Scenario scenario;
        ASSERT_TRUE(LoadScenario(folderOf(folder), scenario));
        std::vector<std::vector<double>> first;
        for (int threads : { 2, 4, 8 }) {
            NetworkBuilder net;
            TrafficRun run(net);
            run.recordTrajectory = true;
            ASSERT_TRUE(runScenario(scenario, net, run, threads)) << folder << " " << threads;
            // The parallel order differs from the serial one; the derivation holds for both.
            check(scenario.expected, net, run);
            if (first.empty())
                first = run.trajectory;
            else
                EXPECT_TRUE(run.trajectory == first) << folder << " " << threads;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, ScenarioTest,
    ::testing::Values("single-lane", "merge-at-node", "give-way-T-junction", "od-routes"),
    [](const ::testing::TestParamInfo<const char*>& info) {
        std::string name = info.param;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });
