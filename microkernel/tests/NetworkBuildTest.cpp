// The network built from its input records: connections and their keys, exits, junctions and
// their entities, group parts, the lanes' ways out, the entity arrays and the junction
// priorities; and the refusals of bad records.
#include "KernelTestSupport.h"
#include "NetworkBuilder.h"

#include "microkernel/input/QKANetwork.h"
#include "microkernel/model/QKIError.h"
#include "microkernel/network/YXKCnxa.h"
#include "microkernel/network/YXKJunction.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/YXKSectionGroup.h"
#include "microkernel/network/enti.h"

namespace {

EntiSuccessorLink* firstLink(const enti* entity)
{
    return static_cast<EntiSuccessorLink*>(entity->successors.head);
}

/// Two-lane road 1 → node 10 → road 2, road 2 ending the network.
void straight(NetworkBuilder& net)
{
    net.section(1, 0, 0, 200, 0, 2, 50, 0, 10);
    net.section(2, 210, 0, 410, 0, 2, 50, 10, 0);
    net.turning(10, 1, 2, 1, 2, 1, 2);
    net.node(10);
}

} // namespace

TEST_F(KernelTest, AStraightRoadThroughAJunction)
{
    NetworkBuilder net;
    straight(net);
    ASSERT_EQ(net.build(), 0);
    YXKSection* in = model().GetSection(1);
    YXKSection* out = model().GetSection(2);
    ASSERT_EQ(in->GetNbCnxas(), 1);
    YXKCnxa* through = in->GetCnxa(0);
    EXPECT_EQ(through->destination, out);
    EXPECT_EQ(through->exitAngle, 180);
    EXPECT_EQ(through->turnAngle, 180);
    EXPECT_NEAR(through->speed, 40.0 / 3.6, 1e-12);
    EXPECT_NEAR(through->length, 10.0, 1e-9);
    EXPECT_EQ(in->endKind, 0);
    EXPECT_EQ(in->Obtenir_Cnxa_segons_des(2), through);
    EXPECT_EQ(in->Obtenir_Cnxa_segons_des(-1), through);
    EXPECT_EQ(in->Obtenir_Cnxa_segons_des(3), nullptr);
    EXPECT_EQ(in->Obtenir_Cnxa_segons_AngleGir(180), through);

    // The exit holds one connection without destination, tied to each of its lanes.
    EXPECT_TRUE(out->IsAnExit());
    ASSERT_EQ(out->GetNbCnxas(), 1);
    EXPECT_EQ(out->GetCnxa(0)->destination, nullptr);
    EXPECT_EQ(out->GetCnxa(0)->exitAngle, 180);
    for (int lane = 1; lane <= 2; ++lane) {
        const enti* exitLane = out->GetEntity(lane);
        ASSERT_EQ(exitLane->numSuccessors, 1);
        EXPECT_EQ(firstLink(exitLane)->successor, nullptr);
        EXPECT_EQ(firstLink(exitLane)->connection, out->GetCnxa(0));
    }

    // One junction entity per lane, between the lane ends, numbered in the junction.
    ASSERT_EQ(CountElems(&through->entities), 2);
    auto* j1 = static_cast<enti*>(through->entities.head);
    auto* j2 = static_cast<enti*>(NextElem(j1));
    EXPECT_EQ(j1->kind, enti::eJunction);
    EXPECT_EQ(j1->lane, 1);
    EXPECT_EQ(j2->lane, 2);
    EXPECT_EQ(static_cast<nodo*>(j1->section), model().GetNode(10));
    EXPECT_EQ(model().GetNode(10)->incoming, std::vector<YXKSection*> { in });
    EXPECT_EQ(model().GetNode(10)->outgoing, std::vector<YXKSection*> { out });
    EXPECT_NEAR(j1->endPos - j1->startPos, 10.0, 1e-9);
    EXPECT_EQ(firstLink(in->GetEntity(1))->successor, j1);
    EXPECT_EQ(firstLink(j1)->successor, out->GetEntity(1));
    EXPECT_EQ(firstLink(j1)->connection, through);
    ASSERT_EQ(j1->numPredecessors, 1);
    EXPECT_EQ(j1->predecessors[0], in->GetEntity(1));
    ASSERT_EQ(out->GetEntity(2)->numPredecessors, 1);
    EXPECT_EQ(out->GetEntity(2)->predecessors[0], j2);
    EXPECT_EQ(net.movements[0]->kernelEntity, j1);

    // Junction entities first, then the lanes by section; leader information downstream first.
    const std::vector<enti*> expected
        = { j1, j2, in->GetEntity(1), in->GetEntity(2), out->GetEntity(1), out->GetEntity(2) };
    EXPECT_EQ(model().entities, expected);
    EXPECT_EQ(model().junctionEntityCount, 2);
    const std::vector<enti*> leaders
        = { out->GetEntity(1), j1, out->GetEntity(2), j2, in->GetEntity(1), in->GetEntity(2) };
    EXPECT_EQ(model().leaderInfoOrder, leaders);
    ASSERT_EQ(in->GetConexPrevias().size(), 1u);
    EXPECT_EQ(in->GetConexPrevias()[0].origin, nullptr);
    ASSERT_EQ(out->GetConexPrevias().size(), 1u);
    EXPECT_EQ(out->GetConexPrevias()[0].origin, in);
}

TEST_F(KernelTest, ADirectJunctionLinksTheLanesThemselves)
{
    NetworkBuilder net;
    net.section(1, 0, 0, 200, 0, 1, 50, 0, 10);
    net.section(2, 200, 0, 400, 0, 1, 50, 10, 0);
    net.turning(10, 1, 2, 1, 1, 1, 1);
    net.node(10, false);
    ASSERT_EQ(net.build(), 0);
    EXPECT_EQ(model().junctionEntityCount, 0);
    EXPECT_EQ(model().GetSection(1)->endKind, 1);
    EXPECT_EQ(firstLink(model().GetSection(1)->GetEntity(1))->successor, model().GetSection(2)->GetEntity(1));
    EXPECT_EQ(model().GetSection(2)->GetEntity(1)->predecessors[0], model().GetSection(1)->GetEntity(1));
}

TEST_F(KernelTest, BadNetworksAreRefusedWithTheirCodes)
{
    {
        // Lane 2 of road 1 has no turning.
        NetworkBuilder net;
        net.section(1, 0, 0, 200, 0, 2, 50, 0, 10);
        net.section(2, 210, 0, 410, 0, 2, 50, 10, 0);
        net.turning(10, 1, 2, 1, 1, 1, 1);
        net.node(10);
        EXPECT_EQ(net.build(), 1033);
        EXPECT_NE(printed().find("Lane number  2 at Section     1 has no turning"), std::string::npos);
        // A refused network leaves nothing behind for the next build to trip over.
        EXPECT_TRUE(model().sections.empty());
    }
    {
        // A turning towards a section that does not exist: nothing of the network is kept.
        printed().clear();
        NetworkBuilder net;
        straight(net);
        net.turning(10, 1, 99, 1, 1, 1, 1);
        EXPECT_EQ(net.build(), 1002);
        EXPECT_TRUE(model().sections.empty());
        EXPECT_TRUE(model().GetNodes().empty());
        EXPECT_TRUE(model().entities.empty());
        EXPECT_TRUE(model().getErrors()->GetErrorMessage().contains(QStringLiteral("ID = '99'")));
    }
    // A section with three laterals (two at most) is refused as the plug-in hands it over: the
    // build fails with that code, also where a turning into it would fail next, and keeps
    // nothing of the sections that were accepted.
    for (const int refused : { 3, 2 }) {
        printed().clear();
        NetworkBuilder net;
        straight(net);
        net.section(3, 0, 100, 200, 100, 1, 50, 0, 0);
        net.sections[refused]->laterals.resize(3);
        for (QKALateral& lateral : net.sections[refused]->laterals)
            lateral.kind = QKALateral::eRightSideLane;
        EXPECT_EQ(net.build(), 1036) << "section " << refused;
        EXPECT_NE(printed().find("ERROR - Parameter out of range"), std::string::npos);
        EXPECT_TRUE(model().sections.empty());
        EXPECT_TRUE(model().GetNodes().empty());
        EXPECT_TRUE(model().entities.empty());
    }
    {
        // Junction records naming an unknown section or using an exit as an entrance.
        NetworkBuilder net;
        straight(net);
        ASSERT_EQ(net.build(), 0);
        QKANetwork network;
        QKANode unknown;
        unknown.id = 20;
        unknown.entrances = { 1 };
        unknown.exits = { 77 };
        EXPECT_EQ(network.setNode(unknown), 1002);
        QKANode exitAsEntrance;
        exitAsEntrance.id = 21;
        exitAsEntrance.entrances = { 2 };
        EXPECT_EQ(network.setNode(exitAsEntrance), 1003);
        EXPECT_TRUE(model().getErrors()->GetErrorMessage().contains(
            QStringLiteral("Unadequate use of an exit section. ID = '2'")));
        EXPECT_EQ(model().getErrors()->GetLastError(), 1003);
    }
}

TEST_F(KernelTest, TurningAngleKeysAreMadeDistinct)
{
    NetworkBuilder net;
    net.section(1, 0, 0, 200, 0, 1, 50, 0, 10);
    for (int id = 2; id <= 4; ++id)
        net.section(id, 210, 10.0 * id, 410, 10.0 * id, 1, 50, 10, 0);
    const double chords[3] = { 10.4, 10.7, 9.0 };
    for (int i = 0; i < 3; ++i) {
        QKATurning& turning = net.turning(10, 1, i + 2, 1, 1, 1, 1);
        turning.chordAngle = chords[i];
        turning.angle = chords[i];
    }
    net.node(10);
    ASSERT_EQ(net.build(), 0);
    YXKSection* in = model().GetSection(1);
    ASSERT_EQ(in->GetNbCnxas(), 3);
    // The callback orders by chord angle: 9, 10.4, 10.7 become 189, 190, 191.
    EXPECT_EQ(in->GetCnxa(0)->exitAngle, 189);
    EXPECT_EQ(in->GetCnxa(1)->exitAngle, 190);
    EXPECT_EQ(in->GetCnxa(2)->exitAngle, 191);
    EXPECT_EQ(in->GetCnxa(2)->turnAngle, 190);
    // Successor links of the lane follow the keys.
    std::vector<int> keys;
    for (void* l = in->GetEntity(1)->successors.head; l; l = NextElem(l))
        keys.push_back(static_cast<EntiSuccessorLink*>(l)->connection->exitAngle);
    EXPECT_EQ(keys, (std::vector<int> { 189, 190, 191 }));
}

TEST_F(KernelTest, EqualAndFallingChordAnglesAreRaised)
{
    NetworkBuilder net;
    net.section(1, 0, 0, 200, 0, 3, 50, 0, 10);
    for (int id = 2; id <= 4; ++id)
        net.section(id, 210, 10.0 * id, 410, 10.0 * id, 1, 50, 10, 0);
    // Lane order, not angle order, as turnings of different lanes may come: 10.4, 10.7, 9.
    const double chords[3] = { 10.4, 10.7, 9.0 };
    for (int i = 0; i < 3; ++i)
        net.turning(10, 1, i + 2, i + 1, i + 1, 1, 1).chordAngle = chords[i];
    net.node(10);
    YXKModel& m = model();
    QKANetwork network;
    network.setTurningsFunction(
        [](int, int, std::vector<QKATurning*>& found, bool leaving, void* context) {
            if (!leaving)
                return;
            for (auto& turning : static_cast<NetworkBuilder*>(context)->turnings)
                if (turning->origin == 1)
                    found.push_back(turning.get());
        },
        &net);
    for (auto& entry : net.sections)
        ASSERT_EQ(m.Add(entry.second.get()), 0);
    m.endAddingSections();
    YXKSection* in = m.GetSection(1);
    ASSERT_EQ(in->GetNbCnxas(), 3);
    EXPECT_EQ(in->GetCnxa(0)->exitAngle, 190);
    EXPECT_EQ(in->GetCnxa(1)->exitAngle, 191);
    EXPECT_EQ(in->GetCnxa(2)->exitAngle, 192);
    EXPECT_FALSE(in->HasOverlappedGirs());
}

TEST_F(KernelTest, ConnectionCapacitiesShareTheSection)
{
    NetworkBuilder net;
    net.section(1, 0, 0, 200, 0, 3, 50, 0, 10);
    net.section(2, 210, 10, 410, 10, 2, 50, 10, 0);
    net.section(3, 210, -10, 410, -10, 2, 50, 10, 0);
    net.section(5, 0, 50, 200, 50, 1, 50, 0, 11);
    net.section(6, 210, 50, 410, 50, 1, 50, 11, 0);
    net.turning(10, 1, 2, 1, 2, 1, 2);
    net.turning(10, 1, 3, 2, 3, 1, 2);
    net.turning(11, 5, 6, 1, 1, 1, 1);
    net.node(10);
    net.node(11);
    ASSERT_EQ(net.build(), 0);
    YXKSection* in = model().GetSection(1);
    struct Case
    {
        int mode;
        double each;
    };
    // 5,400 veh/h over three lanes; the middle lane serves both turnings.
    for (const Case& c : { Case { 50, 2700.0 }, Case { 0, 3600.0 } }) {
        EXPECT_DOUBLE_EQ(in->CalculateCapacityAllCnxa(c.mode), c.each) << c.mode;
        EXPECT_DOUBLE_EQ(in->GetCnxa(0)->capacity, c.each);
        EXPECT_DOUBLE_EQ(in->GetCnxa(1)->capacity, c.each);
    }
    EXPECT_TRUE(in->HasOverlappedGirs());
    // A single connection takes the whole section.
    EXPECT_DOUBLE_EQ(model().GetSection(5)->CalculateCapacityAllCnxa(50), 1800.0);
    EXPECT_DOUBLE_EQ(model().GetSection(5)->GetCnxa(0)->capacity, 1800.0);
    model().CalculateCapacityAllCnxa(0);
    EXPECT_DOUBLE_EQ(model().GetCapacitatMaxTurn(), 3600.0);
}

TEST_F(KernelTest, StopLinesAndPriorities)
{
    YXKCnxa connection;
    enti lane {};
    EXPECT_DOUBLE_EQ(connection.getStopLinePrevioustoPosition(&lane, 10.0), 0.0);
    connection.setStopLines(&lane, { { 30, 0, 0, 0, 0 }, { 5, 0, 0, 0, 0 }, { 12, 0, 0, 0, 0 } });
    const double cases[][2] = { { 12, 12 }, { 29.9, 12 }, { 4, 0 }, { 100, 30 } };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(connection.getStopLinePrevioustoPosition(&lane, c[0]), c[1]) << c[0];
    YXKCnxa other;
    EXPECT_TRUE(connection.isPriority(&connection));
    connection.yieldTo = { &other };
    EXPECT_FALSE(connection.isPriority(&other));
    EXPECT_TRUE(connection.isPriority(&connection));
}

TEST_F(KernelTest, TheMinorRoadOfATJunctionYieldsToTheMainRoad)
{
    NetworkBuilder net;
    net.section(1, 0, 0, 200, 0, 1, 50, 0, 10);
    net.section(2, 220, 0, 420, 0, 1, 50, 10, 0);
    net.section(3, 210, -200, 210, -10, 1, 50, 0, 10);
    net.turning(10, 1, 2, 1, 1, 1, 1);
    net.turning(10, 3, 2, 1, 1, 1, 1, 20.0, 2.0);
    net.givesWay(3, 2, { { 1, 2 }, { 3, 2 } });
    net.node(10);
    ASSERT_EQ(net.build(), 0);
    YXKCnxa* main = model().GetSection(1)->GetCnxa(0);
    YXKCnxa* minor = model().GetSection(3)->GetCnxa(0);
    // Only the turning with a give-way line is asked, and its own origin is left out.
    EXPECT_EQ(net.prioritiesAsked, 1);
    EXPECT_EQ(minor->yieldTo, std::vector<YXKCnxa*> { main });
    EXPECT_TRUE(main->yieldTo.empty());
    EXPECT_FALSE(minor->isPriority(main));
    EXPECT_EQ(minor->stopLineCount, 1);
    EXPECT_EQ(model().GetTurningCopy(3, 2), nullptr);
    // The minor road's angle: north, then east, a right turn.
    EXPECT_LT(minor->turnAngle, 180);
}

TEST_F(KernelTest, TheLanesOfGroupPartsAreLinked)
{
    NetworkBuilder net;
    QKASection& first = net.section(1, 0, 0, 100, 0, 2, 50, 0, 0);
    QKASection& second = net.section(2, 102, 0, 202, 0, 2, 50, 0, 0);
    first.group = second.group = 5;
    first.part = 0;
    second.part = 1;
    ASSERT_EQ(net.build(), 0);
    auto* part0 = model().GetSection(1);
    auto* part1 = model().GetSection(2);
    EXPECT_EQ(part0->endKind, 1);
    EXPECT_EQ(part0->destinationNode, -1);
    ASSERT_EQ(part0->GetNbCnxas(), 1);
    EXPECT_EQ(part0->GetCnxa(0)->destination, part1);
    EXPECT_TRUE(part1->IsAnExit());
    for (int lane = 1; lane <= 2; ++lane) {
        enti* from = part0->GetEntity(lane);
        EXPECT_EQ(firstLink(from)->successor, part1->GetEntity(lane));
        // The 2 m gap between the parts is closed on the first part.
        EXPECT_NEAR(from->endPos, 102.0, 1e-9);
        EXPECT_NEAR(from->lengthToGroupEnd, 100.0, 1e-9);
        EXPECT_DOUBLE_EQ(part1->GetEntity(lane)->lengthToGroupEnd, 0.0);
    }
    EXPECT_EQ(model().GetNbGroupsPolySections(), 1);
    // Only the first part keeps previous connections, listing the last part's.
    EXPECT_TRUE(part1->GetConexPrevias().empty());
    ASSERT_EQ(part0->GetConexPrevias().size(), 1u);
    EXPECT_EQ(part0->GetConexPrevias()[0].connections, std::vector<YXKCnxa*> { part1->GetCnxa(0) });
}

TEST_F(KernelTest, ALaneEnteredByMoreThan255MovementsFailsTheBuild)
{
    // Two 128-lane roads turn every lane into lane 1 of road 3: 256 movements end on one lane.
    NetworkBuilder net;
    net.section(1, 0, 0, 200, 0, 128, 50, 0, 10);
    net.section(2, 0, -1000, 200, -1000, 128, 50, 0, 10);
    net.section(3, 400, 0, 600, 0, 1, 50, 10, 0);
    net.turning(10, 1, 3, 1, 128, 1, 1);
    net.turning(10, 2, 3, 1, 128, 1, 1);
    net.node(10);
    EXPECT_EQ(net.build(), 1005);
    EXPECT_NE(printed().find("ERROR - "), std::string::npos);
    EXPECT_TRUE(model().sections.empty());
}
