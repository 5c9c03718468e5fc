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

} // namespace

TEST_P(ScenarioTest, MatchesItsHandDerivedOutputs)
{
    Scenario scenario;
    const std::string folder = std::string(YXK_SCENARIO_DIR) + "/" + GetParam();
    ASSERT_TRUE(LoadScenario(folder, scenario)) << folder;
    const QJsonObject& d = scenario.description;

    NetworkBuilder net;
    TrafficRun run(net);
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
            t.value("speedKmh").toDouble());
        nodes.push_back(t.value("node").toInt());
    }
    std::sort(nodes.begin(), nodes.end());
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
    for (int node : nodes)
        net.node(node);

    const QJsonObject v = d.value("vehicle").toObject();
    VehicleParameters vehicle;
    vehicle.length = v.value("length").toDouble();
    vehicle.minDistance = v.value("minDistance").toDouble();
    vehicle.maxDesiredSpeedKmh = v.value("maxDesiredSpeedKmh").toDouble();
    vehicle.maxAcceleration = v.value("maxAcceleration").toDouble();
    vehicle.normalDeceleration = v.value("normalDeceleration").toDouble();
    vehicle.maxDeceleration = v.value("maxDeceleration").toDouble();
    vehicle.reactionTime = v.value("reactionTime").toDouble();
    ASSERT_EQ(run.start(vehicle, d.value("step").toDouble(), d.value("duration").toDouble(),
                  d.value("seed").toInt()),
        0);
    ASSERT_TRUE(run.run());

    const QJsonObject& e = scenario.expected;
    expectWithin(e.value("entered").toObject(), run.entered(), "entered");
    expectWithin(e.value("exited").toObject(), run.exited(), "exited");
    if (e.contains("travelTime"))
        expectWithin(
            e.value("travelTime").toObject(), run.meanTravelTime(net.sections.begin()->first), "travel time");
    const QJsonObject bySection = e.value("travelTimeBySection").toObject();
    for (const QString& key : bySection.keys())
        expectWithin(bySection.value(key).toObject(), run.meanTravelTime(key.toInt()),
            "travel time from " + key.toStdString());
    EXPECT_EQ(run.lost(), e.value("lost").toInt());
    EXPECT_EQ(run.entered(), run.exited() + run.inside());
    EXPECT_LE(run.worstOverlap, 0.0);
}

INSTANTIATE_TEST_SUITE_P(Folders, ScenarioTest, ::testing::Values("single-lane", "merge-at-node"),
    [](const ::testing::TestParamInfo<const char*>& info) {
        std::string name = info.param;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });
