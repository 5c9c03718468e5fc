// The input records: ownership and copies, turning geometry and order, state tables.
#include "microkernel/input/QKANetwork.h"
#include "microkernel/input/QKASection.h"
#include "microkernel/input/QKAStateDemand.h"
#include "microkernel/input/QKATurning.h"
#include "microkernel/input/QKAVehicle.h"
#include "microkernel/model/VehQueued.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

const double kPi = 3.141592653589793;

GKPoints line(double x0, double y0, double x1, double y1)
{
    GKPoints points;
    points.append(GKPoint(x0, y0, 0.0));
    points.append(GKPoint(x1, y1, 0.0));
    return points;
}

/// A two-lane part of 3.5 m lanes; border B lies to the left of border A.
QKASection part(int id, const GKPoints& a, const GKPoints& b)
{
    QKASection section;
    section.id = id;
    section.nbLanes = 2;
    section.geometry.borderA = a;
    section.geometry.borderB = b;
    section.geometry.width = 7.0;
    section.geometry.lengthA = a.length2D();
    section.geometry.lengthB = b.length2D();
    return section;
}

QKATurning turning(int oFrom, int oTo, int dFrom, int dTo)
{
    QKATurning t;
    t.originFromLane = oFrom;
    t.originToLane = oTo;
    t.destinationFromLane = dFrom;
    t.destinationToLane = dTo;
    return t;
}

} // namespace

TEST(QKARecordsTest, CopiesOwnTheirContainersAndReferencesStayReferences)
{
    QKASection first = part(1, line(0, 0, 100, 0), line(0, 7, 100, 7));
    first.lanes.resize(2);
    first.lanes[0].lane = 2;
    first.laterals.push_back(QKALateral());
    first.laterals[0].kind = QKALateral::eRightSideLane;
    QKASection copy = first;
    copy.lanes[0].lane = 9;
    copy.laterals.clear();
    copy.geometry.borderA[0].x = 50.0;
    EXPECT_EQ(first.lanes[0].lane, 2);
    EXPECT_TRUE(first.existsLateral(QKALateral::eRightSideLane));
    EXPECT_FALSE(first.existsLateral(QKALateral::eLeftSideLane));
    EXPECT_EQ(first.geometry.borderA[0].x, 0.0);

    // An entity destroyed through the base leaves the sections it refers to alive.
    QKABase* entity = new QKATurningEntity();
    static_cast<QKATurningEntity*>(entity)->origin = &first;
    delete entity;
    double length = 0.0;
    double width = 0.0;
    EXPECT_EQ(first.getSectionDim(length, width), 0);
    EXPECT_DOUBLE_EQ(length, 100.0);
    EXPECT_DOUBLE_EQ(width, 7.0);

    QKAVehicle vehicle;
    EXPECT_EQ(vehicle.name.size(), 1);
    EXPECT_EQ(vehicle.name.at(0), QChar(0));
    QKADetector detector;
    detector.measures
        = QKADetector::eCount | QKADetector::eSpeed | QKADetector::eOccupancy | QKADetector::eEquipped;
    EXPECT_EQ(detector.measures, 77);
    EXPECT_TRUE(detector.active);

    // copy() keeps the object-model turning of the target.
    QKATurning a(reinterpret_cast<GKTurning*>(0x10));
    QKATurning b = turning(1, 2, 1, 1);
    b.speed = 30.0;
    a.copy(b);
    EXPECT_EQ(a.objectModelTurning, reinterpret_cast<GKTurning*>(0x10));
    EXPECT_EQ(a.speed, 30.0);
    EXPECT_EQ(a.originToLane, 2);
}

TEST(QKARecordsTest, ExtremePointsAreTheFirstAndLastQuadrilaterals)
{
    GKPoints a = line(0, 0, 10, 0);
    a.append(GKPoint(20, 0, 1));
    GKPoints b = line(0, 7, 10, 7);
    b.append(GKPoint(20, 7, 1));
    const QKASection section = part(1, a, b);
    std::vector<QKAPoint> points;
    section.getExtremeInitialPoints(points);
    section.getExtremeEndPoints(points);
    const double expected[8][3] = { { 0, 0, 0 }, { 0, 7, 0 }, { 10, 7, 0 }, { 10, 0, 0 }, { 10, 0, 0 },
        { 10, 7, 0 }, { 20, 7, 1 }, { 20, 0, 1 } };
    ASSERT_EQ(points.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(points[i].x, expected[i][0]) << i;
        EXPECT_EQ(points[i].y, expected[i][1]) << i;
        EXPECT_EQ(points[i].z, expected[i][2]) << i;
    }
}

TEST(QKARecordsTest, TurningGeometryFromTheLaneMiddles)
{
    // Straight on: lane 1 (the 1.75 m middle from border A) to lane 1, 10 m apart.
    const QKASection origin = part(1, line(0, 0, 100, 0), line(0, 7, 100, 7));
    const QKASection ahead = part(2, line(110, 0, 210, 0), line(110, 7, 210, 7));
    QKATurning straight = turning(1, 1, 1, 1);
    ASSERT_EQ(straight.evalTurningGeometry(origin, ahead), 0);
    EXPECT_NEAR(straight.angle, 0.0, 1e-9);
    EXPECT_NEAR(straight.chordAngle, 0.0, 1e-9);
    EXPECT_NEAR(straight.length, 10.0, 1e-9);

    // Left turn north: origin lanes 1–2 meet the end line at y = 3.5; destination lane 1 lies
    // 1.75 m west of its border A at x = 110, on its start line y = 10.
    const QKASection north = part(3, line(110, 10, 110, 110), line(103, 10, 103, 110));
    QKATurning left = turning(1, 2, 1, 1);
    ASSERT_EQ(left.evalTurningGeometry(origin, north), 0);
    EXPECT_NEAR(left.angle, 90.0, 1e-9);
    EXPECT_NEAR(left.chordAngle, std::atan2(6.5, 8.25) * 180.0 / kPi, 1e-9);
    EXPECT_NEAR(left.length, std::sqrt(8.25 * 8.25 + 6.5 * 6.5), 1e-9);

    // A right on-ramp lane that ends before the part's end moves the admissible lanes to 2–3.
    QKASection withRamp = origin;
    withRamp.laterals.push_back(QKALateral());
    withRamp.laterals[0].kind = QKALateral::eRightOnRamp;
    QKATurning blocked = turning(1, 2, 1, 1);
    blocked.angle = 5.0;
    EXPECT_EQ(blocked.evalTurningGeometry(withRamp, ahead), -1);
    EXPECT_EQ(blocked.angle, 5.0);
    QKATurning shifted = turning(2, 3, 1, 1);
    EXPECT_EQ(shifted.evalTurningGeometry(withRamp, ahead), 0);
    QKATurning beyond = turning(1, 1, 2, 3);
    EXPECT_EQ(beyond.evalTurningGeometry(origin, ahead), -1);
}

TEST(QKARecordsTest, TurningOrders)
{
    QKATurning a = turning(1, 1, 1, 1);
    a.chordAngle = 10.0;
    QKATurning b = turning(1, 1, 1, 1);
    b.chordAngle = -20.0;
    QKATurning c = turning(2, 2, 1, 1);
    c.chordAngle = -90.0;
    // Equal origin lanes sort by chord angle, smaller first.
    EXPECT_TRUE(b < a);
    EXPECT_TRUE(a < c);
    EXPECT_TRUE(a >= b);
    EXPECT_TRUE(a <= a);
    EXPECT_TRUE(c.isLessThan(b));
    EXPECT_TRUE(b.isLessThan(a));
    EXPECT_FALSE(a.isLessThan(a));
}

TEST(QKARecordsTest, StateTablesTakeSharesInPercent)
{
    QKAStateSection state(2, 3, 2);
    ASSERT_EQ(state.entrances.size(), 2u);
    ASSERT_EQ(state.entrances[1].vehicleTypes.size(), 3u);
    ASSERT_EQ(state.entrances[1].vehicleTypes[2].turnings.size(), 2u);
    state.setData(1, 2, 1, 600.0, 40.0);
    EXPECT_EQ(state.entrances[1].vehicleTypes[2].flow, 600.0);
    EXPECT_DOUBLE_EQ(state.entrances[1].vehicleTypes[2].turnings[1].share, 0.4);
    state.setData(-1, 0, 0, 100.0, 50.0);
    state.setData(0, 0, -1, 100.0, 50.0);
    EXPECT_EQ(state.entrances[0].vehicleTypes[0].flow, 100.0);
    EXPECT_EQ(state.entrances[0].vehicleTypes[0].turnings[0].share, 0.0);
    // Outside the table nothing changes.
    state.setData(2, 0, 0, 1.0, 1.0);
    state.setData(0, 3, 0, 1.0, 1.0);
    state.setData(0, 0, 2, 1.0, 1.0);
    EXPECT_EQ(state.entrances[0].vehicleTypes[0].flow, 100.0);

    QKAStateSection copy = state;
    copy.entrances[1].vehicleTypes[2].flow = 0.0;
    EXPECT_EQ(state.entrances[1].vehicleTypes[2].flow, 600.0);
}

TEST(QKARecordsTest, QueuedVehicleKinds)
{
    int seed = 5;
    std::unique_ptr<VehQueued> kinds[] = { std::make_unique<VehQueued>(70000, 1),
        std::make_unique<VehQueuedOD>(2, 2, nullptr, nullptr, nullptr, 3, 1, &seed),
        std::make_unique<VehQueuedPT>(3, 3, nullptr, 12.5), std::make_unique<VehQueuedFleet>(4, 4, nullptr) };
    EXPECT_EQ(kinds[0]->GetVehType(), static_cast<std::int16_t>(70000));
    EXPECT_FALSE(kinds[0]->IsOD() || kinds[0]->IsPT() || kinds[0]->IsFleetVeh());
    EXPECT_EQ(kinds[0]->GetSeed(), nullptr);
    EXPECT_TRUE(kinds[1]->IsOD());
    EXPECT_EQ(kinds[1]->GetIndexCon(), 3);
    EXPECT_EQ(kinds[1]->GetSeed(), &seed);
    EXPECT_TRUE(kinds[2]->IsPT());
    EXPECT_EQ(kinds[2]->GetExpectedEntranceTime(), 12.5);
    EXPECT_TRUE(kinds[3]->IsFleetVeh());
    EXPECT_EQ(kinds[3]->GetIdVeh(), 4);
}

TEST(QKANetworkTest, FacadeWritesIntoTheModel)
{
    YXKModel::deleteModel();
    YXKModel& model = *YXKModel::getModel();
    QKANetwork network;
    int context = 0;
    network.setSectionsFunction([](void* c) { ++*static_cast<int*>(c); }, &context);
    EXPECT_EQ(model.ReadSections(), 0);
    EXPECT_EQ(context, 1);
    network.setGetFirstVemoraSegmentForGKSectionSegmentCallback(
        [](int, int segment, void*) { return segment + 10; }, &context);
    EXPECT_EQ(model.GetFirstVemoraSegmentForGKSectionSegment(5, 2), 12);
    EXPECT_EQ(model.GetFirstVemoraSegmentForGKSectionSegment(5, -1), -1);

    QKAVehClass car;
    car.name = QStringLiteral("car");
    QKAVehClass bus;
    bus.name = QStringLiteral("bus");
    network.setQKAVehicleClasses({ &car, &bus });
    EXPECT_EQ(model.vehicleClassCount, 2);
    EXPECT_EQ(model.vehicleClassNames,
        (std::vector<QString> { QString(), QStringLiteral("car"), QStringLiteral("bus") }));

    // A pair never recorded reads 0 and is remembered.
    EXPECT_EQ(network.getTulvexSectionId(40, 1), 0);
    network.setTulvexSectionId(40, 1, 92);
    EXPECT_EQ(network.getTulvexSectionId(40, 1), 92);
    EXPECT_EQ(model.getGKSectionFromVemoraId(92), std::make_pair(40, 1));
    YXKModel::deleteModel();
}
