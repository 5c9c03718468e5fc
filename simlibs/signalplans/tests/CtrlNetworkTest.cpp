// The control network built from the run's nodes: junction order, signal groups, connections,
// lane entities, sharing, warnings, limits and meterings.
#include "simlibs/signalplans/network/CtrlNetwork.h"
#include "simlibs/signalplans/network/CtrlArc.h"
#include "simlibs/signalplans/network/CtrlNode.h"
#include "simlibs/signalplans/network/NetMetering.h"
#include "simlibs/signalplans/tests/ControlTestSupport.h"

namespace {

std::vector<std::string> entities(const CtrlSignalGroup& group)
{
    std::vector<std::string> texts;
    for (int m = 0; m < group.GetNbEntities(); ++m)
        texts.push_back(std::to_string(group.GetIdArc(m)) + "." + std::to_string(group.GetIdEntity(m))
            + (group.GetEntityShared(m) ? "s" : ""));
    return texts;
}

CtrlNodeInput bareNode(int id, const QString& externalId)
{
    CtrlNodeInput node;
    node.id = id;
    node.name = QStringLiteral("N%1").arg(id);
    node.externalId = externalId;
    return node;
}

} // namespace

class CtrlNetworkTest : public ControlTest
{
protected:
    CtrlNetwork* build(const QVector<CtrlNodeInput>& nodes)
    {
        EXPECT_EQ(ci->CISetNetwork(QStringLiteral("net"), nodes), 0);
        return ci->getNetwork();
    }
};

TEST_F(CtrlNetworkTest, JunctionsStandInReverseOrderOfTheNodes)
{
    CtrlNetwork* network = build({ bareNode(1, "A"), bareNode(2, "B"), bareNode(3, "A") });
    EXPECT_EQ(network->GetName(), QStringLiteral("net"));
    EXPECT_EQ(network->GetNumberJunctions(), 3);
    EXPECT_EQ(network->GetIdNode(0), 3);
    EXPECT_EQ(network->GetIdNode(2), 1);
    EXPECT_EQ(network->GetIdNode(3), -2007);
    EXPECT_EQ(network->GetIdNode(-1), -2007);
    EXPECT_EQ(network->GetNameNode(2), QStringLiteral("N2"));
    EXPECT_TRUE(network->GetNameNode(9).isEmpty());
    // The first node given wins an external id.
    EXPECT_EQ(network->GetIdFromExternalId(QStringLiteral("A")), 1);
    EXPECT_EQ(network->GetIdFromExternalId(QStringLiteral("B")), 2);
    EXPECT_EQ(network->GetIdFromExternalId(QStringLiteral("Z")), -2007);
    // Signals without turnings: groups of no connection and no entity.
    EXPECT_EQ(network->GetNumberSignalGroups(2), 0);
    EXPECT_EQ(network->GetNumberSignalGroups(7), -2007);
    EXPECT_EQ(ci->CIGetMessage(), QStringLiteral("WARNING - The junction 7 doesn't exist"));
}

TEST_F(CtrlNetworkTest, SignalGroupsConnectionsAndEntities)
{
    fake.setAngle(10, 30, 5);
    fake.setAngle(10, 40, 90);
    CtrlNetwork* network = build({ crossing() });
    CtrlNode* junction = network->GetNode(100);
    ASSERT_NE(junction, nullptr);
    EXPECT_EQ(junction->GetNameNode(), QStringLiteral("Crossing"));
    ASSERT_EQ(junction->GetNbSignalsGroup(), 2);
    const CtrlSignalGroup* north = junction->GetSignalGroup(0);
    EXPECT_EQ(north->GetId(), 1);
    EXPECT_EQ(north->GetName(), QStringLiteral("North"));
    EXPECT_EQ(north->GetMode(), -1);
    ASSERT_EQ(north->GetNbCnxa(), 2);
    EXPECT_EQ(north->GetCnxa(0)->GetIdArcOrig(), 10);
    EXPECT_EQ(north->GetCnxa(0)->GetIdArcDesti(), 30);
    EXPECT_EQ(north->GetCnxa(0)->GetIdFirstLaneOrig(), 1);
    EXPECT_EQ(north->GetCnxa(0)->GetIdLastLaneOrig(), 2);
    EXPECT_EQ(north->GetCnxa(0)->GetAngleGir(), 5);
    EXPECT_NE(north->GetCnxa(0)->getSimulatedTurning(), nullptr);
    EXPECT_EQ(north->GetCnxa(2), nullptr);
    EXPECT_EQ(north->GetCnxa(-1), nullptr);
    EXPECT_EQ(north->GetNbCnxa(10), 2);
    EXPECT_EQ(north->GetCnxa(10, 1)->GetIdArcDesti(), 40);
    EXPECT_EQ(north->GetCnxa(10, 2), nullptr);
    EXPECT_EQ(north->GetMinimAngleGirCnxas(10), 5);
    EXPECT_EQ(north->GetMinimAngleGirCnxas(20), 99999999);
    // Keys 1001 and 1002 land in buckets 0 and 1 of the 13-bucket table.
    EXPECT_EQ(entities(*north), (std::vector<std::string> { "10.1", "10.2" }));
    EXPECT_EQ(entities(*junction->GetSignalGroup(1)), (std::vector<std::string> { "20.1" }));

    int origin = 0, destination = 0;
    EXPECT_EQ(network->GetFromToofCnxasofSignalGroup(100, 1, 1, &origin, &destination), 0);
    EXPECT_EQ(origin, 10);
    EXPECT_EQ(destination, 40);
    EXPECT_EQ(network->GetFromToofCnxasofSignalGroup(100, 1, 2, &origin, &destination), -2022);
    EXPECT_EQ(network->GetNumberCnxaofSignalGroup(100, 1), 2);
    EXPECT_EQ(network->GetNumberCnxaofSignalGroup(100, 0), -2002);
    EXPECT_EQ(ci->CIGetMessage(), QStringLiteral("WARNING - The cpsignal group 0 in junction 100 unknown"));
    EXPECT_EQ(network->GetNumberCnxaofSignalGroup(100, 3), -2002);
    EXPECT_EQ(network->GetLogicalNameofSignalGroup(100, 2), QStringLiteral("East"));
    EXPECT_TRUE(network->GetLogicalNameofSignalGroup(100, 3).isEmpty());
    EXPECT_EQ(network->GetIdofSignalGroup(100, QStringLiteral("East")), 2);
    EXPECT_EQ(network->GetIdofSignalGroup(100, QStringLiteral("West")), -2002);
}

TEST_F(CtrlNetworkTest, EntityOrderFollowsTheHashTable)
{
    // Lanes 1 to 2 and 2 to 3 of arc 7: three entities, each once; keys 701 (bucket 12), 702 (0),
    // 703 (1).
    CtrlNodeInput node = bareNode(5, "");
    CtrlSignalInput signal;
    signal.id = 9;
    signal.turnings = { fake.turning(7, 8, 1, 2, 5), fake.turning(7, 9, 2, 3, 5) };
    node.turnings = signal.turnings;
    for (CtrlTurningInput& turning : node.turnings)
        turning.signalCount = 1;
    node.nodeSignals = { signal };
    CtrlNetwork* network = build({ node });
    EXPECT_EQ(entities(*network->GetNode(5)->GetSignalGroup(0)),
        (std::vector<std::string> { "7.2", "7.3", "7.1" }));
}

TEST_F(CtrlNetworkTest, SharedLanesAndTurningsInTwoSignals)
{
    // Arc 10 lane 1 is stopped by both signals, lane 2 also feeds a turning in no signal; the
    // turning to 60 stands in both signals.
    CtrlNodeInput node = bareNode(200, "");
    CtrlTurningInput a = fake.turning(10, 30, 1, 1, 200);
    CtrlTurningInput b = fake.turning(10, 40, 1, 2, 200);
    CtrlTurningInput free = fake.turning(10, 50, 2, 2, 200);
    CtrlTurningInput both = fake.turning(20, 60, 1, 1, 200);
    a.signalCount = b.signalCount = 1;
    both.signalCount = 2;
    node.turnings = { a, b, free, both };
    CtrlSignalInput first;
    first.id = 1;
    first.name = QStringLiteral("same");
    first.turnings = { a, both };
    CtrlSignalInput second;
    second.id = 2;
    second.name = QStringLiteral("same");
    second.turnings = { b, both };
    node.nodeSignals = { first, second };
    CtrlNetwork* network = build({ node });
    EXPECT_EQ(ci->CIGetCodeWarning(), -2016);
    EXPECT_EQ(ci->CIGetMessage(),
        QStringLiteral(
            "WARNING - Turning from 20 to 60 appears in more than one cpsignal group in Junction 200"));
    const CtrlNode* junction = network->GetNode(200);
    EXPECT_EQ(entities(*junction->GetSignalGroup(0)), (std::vector<std::string> { "10.1s", "20.1s" }));
    EXPECT_EQ(
        entities(*junction->GetSignalGroup(1)), (std::vector<std::string> { "10.1s", "10.2s", "20.1s" }));
    // Two signals of one name: the lower id.
    EXPECT_EQ(junction->GetIdofSignalGroup(QStringLiteral("same")), 1);
}

TEST_F(CtrlNetworkTest, SignalsBeyondTheRecordsLeaveTheJunctionUncontrolled)
{
    struct Case
    {
        const char* name;
        int turnings;
        int lastLane;
    };
    const Case cases[] = {
        { "256 turnings", 256, 1 },
        { "lane 100", 1, 100 },
        { "lane unknown to the simulator", 1, -1 },
    };
    for (const Case& test : cases) {
        CtrlNodeInput node = crossing();
        node.nodeSignals[1].turnings.clear();
        for (int i = 0; i < test.turnings; ++i)
            node.nodeSignals[1].turnings.append(fake.turning(20, 40 + i, 1, 1, 100));
        if (test.lastLane != 1) {
            fake.laneOverride[{ 20, 1 }] = test.lastLane;
        }
        CtrlNetwork* network = build({ node, bareNode(300, "") });
        fake.laneOverride.clear();
        EXPECT_EQ(network->GetNode(100)->GetNbSignalsGroup(), 0) << test.name;
        EXPECT_EQ(ci->CIGetCodeWarning(), -2024) << test.name;
        // Set-up warnings are appended to the message.
        EXPECT_TRUE(ci->CIGetMessage().contains(QStringLiteral("WARNING - The junction 100 exceeds")))
            << test.name << " " << ci->CIGetMessage().toStdString();
        EXPECT_NE(network->GetNode(300), nullptr) << test.name;
    }
    // 255 turnings and lane 99 still fit.
    CtrlNodeInput node = crossing();
    node.nodeSignals[1].turnings.clear();
    for (int i = 0; i < 255; ++i)
        node.nodeSignals[1].turnings.append(fake.turning(20, 40 + i, 1, 1, 100));
    fake.laneOverride[{ 10, 2 }] = 99;
    CtrlNetwork* network = build({ node });
    EXPECT_EQ(network->GetNode(100)->GetNbSignalsGroup(), 2);
    EXPECT_EQ(network->GetNode(100)->GetSignalGroup(1)->GetNbCnxa(), 255);
    EXPECT_EQ(ci->CIGetCodeWarning(), 0);
}

TEST_F(CtrlNetworkTest, HybridRunsTakeTheBehaviourMode)
{
    ci->setHybridMode(true);
    CtrlNodeInput node = crossing();
    node.behaviourMode = 1;
    CtrlNetwork* network = build({ node });
    EXPECT_EQ(network->GetNode(100)->GetSignalGroup(0)->GetMode(), 1);
}

TEST_F(CtrlNetworkTest, MeteringsAndTheirQueries)
{
    CtrlNetwork* network = build({});
    CtrlMeteringInput flow;
    flow.id = 7;
    flow.name = QStringLiteral("ramp@7");
    flow.type = 1;
    flow.vehFlow = 2;
    flow.length = 4;
    CtrlMeteringInput alinea;
    alinea.id = 3;
    alinea.name = QStringLiteral("alinea");
    alinea.type = 3;
    alinea.vehFlow = 1;
    alinea.rampDetectors = { 11, 12 };
    alinea.downstreamDetectors = { 13 };
    CtrlMeteringInput green;
    green.id = 5;
    green.type = 0;
    green.vehFlow = 9;
    // Exactly 0.1 beyond the query 119.9 as the library computes it.
    const double far = 119.9 + 0.1;
    network->addMetering(flow, 50, far);
    network->addMetering(alinea, 50, 80.0);
    network->addMetering(green, 60, 10.0, &flow);
    EXPECT_EQ(network->GetNumberMeterings(), 3);
    EXPECT_EQ(network->GetTypeMetering(7), 2);
    EXPECT_EQ(network->GetTypeMetering(3), 4);
    EXPECT_EQ(network->GetTypeMetering(9), 0);
    EXPECT_EQ(network->GetPlatoonLenghtFlowMetering(7), 2);
    EXPECT_EQ(network->GetPlatoonLenghtFlowMetering(5), 0); // only flow kinds keep a platoon
    EXPECT_EQ(network->GetPlatoonLenghtFlowMetering(9), -1);
    EXPECT_DOUBLE_EQ(network->GetLengthMetering(7), 2.0);
    EXPECT_DOUBLE_EQ(network->GetLengthMetering(9), -1.0);
    EXPECT_DOUBLE_EQ(network->GetDistanceMetering(9), -1.0);
    EXPECT_EQ(network->GetNameMetering(7), QStringLiteral("ramp@7"));
    EXPECT_EQ(network->GetMetering(5)->getKernelMetering(), &flow);
    auto* stored = dynamic_cast<NetMeteringAlinea*>(network->GetMetering(3));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->getDetectorsRampa(), (QVector<int> { 11, 12 }));
    EXPECT_EQ(stored->getDetectorsMain(), (QVector<int> { 13 }));
    // On an arc: the first in ascending id; by distance, strictly within 0.1.
    EXPECT_EQ(network->GetIdMetering(50), 3);
    EXPECT_EQ(network->GetIdMetering(61), 0);
    EXPECT_EQ(network->GetIdMetering(50, far - 0.05), 7);
    EXPECT_EQ(network->GetIdMetering(50, 119.9), 0);
    // By position: the distance less 1.
    int id = 0, arc = 0;
    QString name;
    double distance = 0;
    EXPECT_EQ(network->GetPropertyMeterings(2, &id, &name, &distance, &arc), 0);
    EXPECT_EQ(id, 7);
    EXPECT_DOUBLE_EQ(distance, 119.0);
    EXPECT_EQ(arc, 50);
    EXPECT_EQ(network->GetPropertyMeterings(3, &id, &name, &distance, &arc), -2008);
    EXPECT_EQ(ci->CIGetMessage(), QStringLiteral("WARNING - The metering 3 doesn't exist"));
    // The same id again replaces the record.
    network->addMetering(green, 61, 1.0);
    EXPECT_EQ(network->GetIdMetering(61), 5);
    EXPECT_EQ(network->GetNumberMeterings(), 3);
}

TEST_F(CtrlNetworkTest, ArcEntitiesFromTheTwoLaneRanges)
{
    build({});
    fake.laneRanges[40] = std::make_tuple(1, 3, 2, 4);
    fake.entityDistances[{ 40, 2 }] = { 5.0, 95.0 };
    CtrlArc arc;
    arc.SetId(40);
    EXPECT_EQ(arc.SetEntities(), 0);
    ASSERT_EQ(arc.GetNbEntities(), 4);
    const unsigned char types[] = { 1, 3, 3, 2 };
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(arc.GetEntity(k)->GetIdLane(), k + 1);
        EXPECT_EQ(arc.GetEntity(k)->GetType(), types[k]);
    }
    EXPECT_DOUBLE_EQ(arc.GetEntity(1)->GetXIniEntitat(), 5.0);
    EXPECT_DOUBLE_EQ(arc.GetEntity(1)->GetXFinEntitat(), 95.0);
    EXPECT_EQ(arc.GetEntity(4), nullptr);
    EXPECT_EQ(arc.GetFirstLaneSecondRange(), 2);
    EXPECT_EQ(arc.GetLastLaneSecondRange(), 4);

    // No ranges from the simulator, or more lanes than the records hold: no entity.
    CtrlArc none;
    none.SetId(41);
    EXPECT_EQ(none.SetEntities(), 0);
    EXPECT_EQ(none.GetNbEntities(), 0);
    fake.laneRanges[42] = std::make_tuple(1, 300, 1, 300);
    CtrlArc wide;
    wide.SetId(42);
    EXPECT_EQ(wide.SetEntities(), -2024);
    EXPECT_EQ(wide.GetNbEntities(), 0);
}
