// Sections built from their input records: lanes and laterals, lane entities on one entrance
// line, lane speeds, refusals and the section streams.
#include "KernelTestSupport.h"

#include "microkernel/input/QKASection.h"
#include "microkernel/model/QKIError.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/YXKSectionGroup.h"
#include "microkernel/network/enti.h"
#include "microkernel/run/YXKRandomStreams.h"

namespace {

/// A straight part heading east over 100 m; border B lies to the left (north) of border A.
QKASection eastbound(int id, int mainLanes, int totalLanes)
{
    QKASection input;
    input.id = id;
    input.nbLanes = mainLanes;
    input.speed = 72.0;
    input.attractiveness = 1800.0 * mainLanes;
    for (GKPoints* border : { &input.geometry.borderA, &input.geometry.borderB }) {
        const double y = border == &input.geometry.borderA ? 0.0 : 3.5 * totalLanes;
        border->append(GKPoint(0, y, 0));
        border->append(GKPoint(50, y, 0));
        border->append(GKPoint(100, y, 0));
    }
    input.geometry.lengthA = input.geometry.lengthB = 100.0;
    input.geometry.width = 3.5 * mainLanes;
    input.geometry.slopeDirection = 2;
    input.geometry.slope = 1.5;
    return input;
}

} // namespace

TEST_F(KernelTest, MainLanesFromTheBorders)
{
    QKASection input = eastbound(7, 2, 2);
    ASSERT_EQ(model().Add(&input), 0);
    YXKSection* section = model().GetSection(7);
    ASSERT_NE(section, nullptr);
    EXPECT_DOUBLE_EQ(section->speedLimit, 20.0);
    EXPECT_DOUBLE_EQ(section->slope, -1.5);
    EXPECT_EQ(section->GetNbLanes(), 2);
    EXPECT_EQ(CountElems(&section->GetEntities()), 2);
    enti* first = section->GetEntity(1);
    enti* second = section->GetEntity(2);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(section->GetEntities().head, first);
    EXPECT_DOUBLE_EQ(first->points[1], 1.75);
    EXPECT_DOUBLE_EQ(second->points[1], 5.25);
    EXPECT_EQ(first->numSegments, 2);
    EXPECT_DOUBLE_EQ(first->startPos, 0.0);
    EXPECT_DOUBLE_EQ(first->endPos, 100.0);
    EXPECT_DOUBLE_EQ(first->width, 3.5);
    EXPECT_EQ(first->kind, enti::eLane);
    EXPECT_EQ(first->section, section);
    EXPECT_EQ(section->GetDensity(), 0.0);
    EXPECT_EQ(model().GetCapacitatMaxSect(), 3600.0);
    // The same id again keeps the first section.
    QKASection again = eastbound(7, 1, 1);
    EXPECT_EQ(model().Add(&again), 0);
    EXPECT_EQ(model().GetSection(7), section);
}

TEST_F(KernelTest, ARightSideLaneIsLaneOne)
{
    QKASection input = eastbound(8, 2, 3);
    QKALateral side;
    side.kind = QKALateral::eRightSideLane;
    side.width = 3.5;
    side.length = 40.0;
    input.laterals.push_back(side);
    QKALane main1;
    main1.lane = 1;
    main1.speed = 36.0;
    QKALane main2;
    main2.lane = 2;
    main2.speed = 0.005;
    main2.linesTowardsPrevious = { QKAContLine(10.0, 50.0), QKAContLine(0.0, 0.0) };
    QKALane sideLane;
    sideLane.lane = 5;
    input.lanes = { main1, main2, sideLane };
    ASSERT_EQ(model().Add(&input), 0);
    YXKSection* section = model().GetSection(8);
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->GetNbLanes(), 3);
    int first = 0;
    int last = 0;
    section->GetsCarrilsEntrada(first, last);
    EXPECT_EQ(std::make_pair(first, last), std::make_pair(2, 3));
    section->GetsCarrilsSortida(first, last);
    EXPECT_EQ(std::make_pair(first, last), std::make_pair(1, 3));
    section->GetsCarrilsCentrals(first, last);
    EXPECT_EQ(std::make_pair(first, last), std::make_pair(2, 3));
    EXPECT_EQ(section->GetIdLaneFromLXToYXLaneNumber(1), 2);
    EXPECT_EQ(section->GetIdLaneFromLXToYXLaneNumber(5), 1);
    EXPECT_EQ(section->GetNumCarrLateralVRX(), 1);

    // The side lane runs along the outermost lane's middle over its last 40 m.
    enti* lateral = section->GetEntity(1);
    ASSERT_NE(lateral, nullptr);
    EXPECT_EQ(lateral->kind, enti::eSideLane);
    EXPECT_DOUBLE_EQ(lateral->points[1], 1.75);
    EXPECT_DOUBLE_EQ(lateral->points[0], 60.0);
    EXPECT_DOUBLE_EQ(lateral->points[3], 60.0);
    EXPECT_DOUBLE_EQ(lateral->startPos, 60.0);
    EXPECT_DOUBLE_EQ(lateral->endPos, 100.0);
    EXPECT_DOUBLE_EQ(section->GetEntity(3)->points[1], 8.75);
    EXPECT_DOUBLE_EQ(section->Get_Long_Carrils_Arc(), 240.0);

    // Lane limits: 36 km/h on input lane 1 (kernel lane 2); 0.005 km/h is no limit of its own.
    EXPECT_DOUBLE_EQ(section->GetVelMaxCarril(2), 10.0);
    EXPECT_DOUBLE_EQ(section->GetVelMaxCarril(3), 20.0);
    EXPECT_DOUBLE_EQ(section->GetVelMaxCarril(9), 20.0);
    enti* third = section->GetEntity(3);
    ASSERT_EQ(third->numSolidLinesLeft, 1);
    EXPECT_EQ(third->solidLinesLeft[0].from, 10.0);
    EXPECT_EQ(third->solidLinesLeft[0].to, 50.0);
    section->ModifyVelMaxArco(15.0);
    EXPECT_DOUBLE_EQ(section->GetVelMaxCarril(2), 15.0);
}

TEST_F(KernelTest, ThreeLateralsAreRefused)
{
    QKASection input = eastbound(9, 1, 3);
    input.laterals.resize(3);
    for (QKALateral& lateral : input.laterals)
        lateral.kind = QKALateral::eRightSideLane;
    EXPECT_EQ(model().Add(&input), 1036);
    EXPECT_EQ(model().GetSection(9), nullptr);
    EXPECT_EQ(model().getErrors()->GetLastError(), 1036);
    EXPECT_NE(printed().find("ERROR - Parameter out of range"), std::string::npos);
}

TEST_F(KernelTest, SectionStreamsComeFromTheModelSeed)
{
    QKASection a = eastbound(1, 1, 1);
    QKASection b = eastbound(2, 1, 1);
    model().Add(&b);
    model().Add(&a);
    model().randomSeed = 1;
    InitSimulationRandomSeeds(model());
    // The run seed takes the first draw; the sections draw from the seed after it, in id order.
    int expected = 630360016;
    const int first = DrawChildSeed(&expected);
    EXPECT_EQ(model().GetSection(1)->GetCurrentSemilla(), first);
    EXPECT_NE(model().GetSection(2)->GetCurrentSemilla(), first);
    EXPECT_EQ(model().randomSeed, 630360016);
    model().SetConstantAssignmentSeed(true);
    InitSimulationRandomSeeds(model());
    EXPECT_EQ(model().GetSection(2)->GetCurrentSemilla(), model().randomSeed);
    model().initModel();
    EXPECT_EQ(model().GetSection(1), nullptr);
}

TEST_F(KernelTest, PartsOfAGroupAnswerForTheWholeRoadSection)
{
    // Road section 40 cut into parts 91, 92 and 40 (group 1); a plain section 5 beside them.
    QKASection parts[3] = { eastbound(91, 1, 1), eastbound(92, 1, 1), eastbound(40, 1, 1) };
    for (int i = 0; i < 3; ++i) {
        parts[i].group = 1;
        parts[i].part = i;
    }
    // The road section starts at node 3; the inner parts have no origin node of their own.
    parts[0].originNode = 3;
    QKASection plain = eastbound(5, 1, 1);
    // Registered out of order: the group item places them by part index.
    ASSERT_EQ(model().Add(&parts[2]), 0);
    ASSERT_EQ(model().Add(&parts[0]), 0);
    ASSERT_EQ(model().Add(&parts[1]), 0);
    ASSERT_EQ(model().Add(&plain), 0);
    EXPECT_EQ(model().GetNbGroupsPolySections(), 1);
    EXPECT_EQ(model().GetNbSectionsNoPolySections(), 1);
    model().endAddingSections();
    YXKSection* first = model().GetSection(91);
    YXKSection* middle = model().GetSection(92);
    YXKSection* last = model().GetSection(40);
    EXPECT_EQ(first->GetNextInGroup(), middle);
    EXPECT_EQ(middle->GetPreviousInGroup(), first);
    EXPECT_EQ(middle->GetLastInGroup(), last);
    EXPECT_EQ(last->GetFirstInGroup(), first);
    EXPECT_TRUE(last->IsLastSegment());
    EXPECT_FALSE(first->IsLastSegment());
    EXPECT_EQ(first->GetIdVRX(), 40);
    EXPECT_EQ(middle->GetIdVRX(), 40);
    EXPECT_EQ(last->GetIdVRX(), 40);
    EXPECT_DOUBLE_EQ(first->GetLenghtVRX(), 300.0);
    EXPECT_DOUBLE_EQ(middle->GetVRXPos(20.0), 120.0);
    EXPECT_EQ(middle->GetSegmentInSectionVRX(), 1);
    EXPECT_FALSE(first->IsPolysectionAnEntrance());
    EXPECT_FALSE(middle->IsPolysectionAnEntrance());
    EXPECT_FALSE(middle->IsAnEntrance());
    EXPECT_DOUBLE_EQ(middle->GetDensity(), 0.0);
    // A group of one part keeps its own id; a plain section answers for itself.
    EXPECT_EQ(model().GetSection(5)->GetIdVRX(), 5);
    EXPECT_EQ(model().GetSection(5)->GetFirstInGroup(), nullptr);

    SectionGroupItem item(7);
    item.RegisterSection(3, static_cast<YXKSectionGroup*>(first));
    ASSERT_EQ(item.GetParts().size(), 4u);
    EXPECT_EQ(item.GetParts()[0], nullptr);
    EXPECT_EQ(item.GetParts()[2], nullptr);
}

TEST_F(KernelTest, LookUpsByPositionExternalIdAndRoadSection)
{
    EXPECT_EQ(model().GetSectionbyPosition(0), nullptr);
    QKASection parts[2] = { eastbound(91, 1, 1), eastbound(40, 1, 1) };
    for (int i = 0; i < 2; ++i) {
        parts[i].group = 1;
        parts[i].part = i;
        parts[i].externalId = QStringLiteral("E");
    }
    QKASection plain = eastbound(5, 1, 1);
    plain.externalId = QStringLiteral("E");
    QKASection other = eastbound(3, 1, 1);
    other.externalId = QStringLiteral("F");
    for (QKASection* input : { &parts[0], &parts[1], &plain, &other })
        ASSERT_EQ(model().Add(input), 0);
    model().endAddingSections();
    model().addSectionIds(91, 40, 0);
    model().addSectionIds(40, 40, 1);

    // The cache is filled in ascending id order on first use: 3, 5, 40, 91.
    EXPECT_EQ(model().GetSectionbyPosition(-1), nullptr);
    EXPECT_EQ(model().GetSectionbyPosition(0), model().GetSection(3));
    EXPECT_EQ(model().GetSectionbyPosition(3), model().GetSection(91));
    EXPECT_EQ(model().GetSectionbyPosition(4), nullptr);
    // Only sections that end a road section: 3, 5, 40.
    EXPECT_EQ(model().GetSectionVRXbyPosition(2), model().GetSection(40));
    EXPECT_EQ(model().GetSectionVRXbyPosition(3), nullptr);
    // Sections 5 and 40 share "E": the higher kernel id wins, giving its road-section id.
    EXPECT_EQ(model().GetSectionByExternalId(QStringLiteral("E")), 40);
    EXPECT_EQ(model().GetSectionByExternalId(QStringLiteral("F")), 3);
    EXPECT_EQ(model().GetSectionByExternalId(QStringLiteral("none")), -1);
    EXPECT_EQ(model().GetVemoraSectionFromVRX(40, -1), model().GetSection(40));
    EXPECT_EQ(model().GetVemoraSectionFromVRX(40, 0), model().GetSection(91));
    EXPECT_EQ(model().GetVemoraSectionFromVRX(41, 0), nullptr);
    EXPECT_EQ(model().GetVemoraSectionForGKSectionGKSegment(40, 0), nullptr);
    int context = 0;
    model().sectionIdCallback = [](int, int segment, void*) { return segment == 0 ? 91 : 0; };
    model().sectionIdContext = &context;
    EXPECT_EQ(model().GetVemoraSectionForGKSectionGKSegment(40, 0), model().GetSection(91));
    EXPECT_EQ(model().GetVemoraSectionForGKSectionGKSegment(40, 1), model().GetSection(40));

    // A section added after the cache was filled is not found by position until it is cleared.
    QKASection late = eastbound(99, 1, 1);
    model().Add(&late);
    EXPECT_EQ(model().GetSectionbyPosition(4), nullptr);
    model().Reset();
    EXPECT_EQ(model().GetSectionbyPosition(0), nullptr);
}
