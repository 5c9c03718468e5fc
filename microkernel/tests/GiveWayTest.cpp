// Conflicts between junction movements and the pieces of the give-way decision: zones built with
// the junction, conflict vehicles projected onto the other movement, times to cover a distance
// and the priority trees.
#include "KernelTestSupport.h"
#include "NetworkBuilder.h"

#include "microkernel/behaviour/Conflicts.h"
#include "microkernel/behaviour/CriticalGapManager.h"
#include "microkernel/behaviour/EntitatPrio.h"
#include "microkernel/behaviour/EntityUpdate.h"
#include "microkernel/behaviour/GiveWay.h"
#include "microkernel/behaviour/veh.h"
#include "microkernel/network/YXKCnxa.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"

#include <cmath>
#include <limits>

namespace {

enti* movementOf(YXKModel& model, int origin, int destination)
{
    YXKSection* section = model.GetSection(origin);
    YXKCnxa* connection = section ? section->Obtenir_Cnxa_segons_des(destination) : nullptr;
    return connection ? static_cast<enti*>(connection->entities.head) : nullptr;
}

/// A vehicle of 4 m on the entity at `position`, driving at `speed`.
veh* place(YXKModel& model, enti* entity, double position, double speed)
{
    veh* vehicle = model.vehicleManager.GetNewVeh();
    vehicle->type = 1;
    vehicle->idVeh = 1;
    vehicle->length = 4.0;
    vehicle->position = position;
    vehicle->speed = speed;
    vehicle->maxAcceleration = 3.0;
    vehicle->normalDeceleration = -4.0;
    vehicle->speedAcceptance = 1.0;
    vehicle->minDistanceVeh = 1.0;
    vehicle->currentEntity = vehicle->previousEntity = entity;
    InsertLastElem(&entity->vehicles, vehicle);
    return vehicle;
}

std::vector<const veh*> conflictVehicles(const enti* entity)
{
    std::vector<const veh*> found;
    for (void* v = entity->vehicles.head; v; v = NextElem(v))
        if (static_cast<const veh*>(v)->type == veh::eConflictVehicle)
            found.push_back(static_cast<const veh*>(v));
    return found;
}

} // namespace

TEST_F(KernelTest, ConflictZonesAreBuiltWithTheJunction)
{
    // A T-junction: the minor road merges into the main road's exit lane.
    NetworkBuilder net;
    net.section(1, 0, 0, 200, 0, 1, 50, 0, 10);
    net.section(2, 210, 0, 410, 0, 1, 50, 10, 0);
    net.section(3, 206.75, -200, 206.75, -10, 1, 50, 0, 10);
    net.turning(10, 1, 2, 1, 1, 1, 1, 50);
    net.turning(10, 3, 2, 1, 1, 1, 1, 30, 0.5);
    net.givesWay(3, 2, { { 1, 2 } });
    net.mergeConflict(10, { 1, 2 }, { 3, 2 }, 4.0);
    net.node(10);
    ASSERT_EQ(net.build(), 0);
    enti* main = movementOf(model(), 1, 2);
    enti* minor = movementOf(model(), 3, 2);
    ASSERT_TRUE(main && minor);
    ASSERT_EQ(model().conflicts.size(), 1u);
    EXPECT_EQ(main->numConflictZones, 1);
    EXPECT_EQ(minor->numConflictZones, 1);
    const zonaconf* onMain = FindConflictZone(main, minor);
    const zonaconf* onMinor = FindConflictZone(minor, main);
    ASSERT_TRUE(onMain && onMinor);
    EXPECT_NEAR(onMain->begin, 6.0, 1e-9);
    EXPECT_NEAR(onMain->end, 10.0, 1e-9);
    EXPECT_NEAR(onMinor->end - onMinor->begin, 4.0, 1e-9);
    EXPECT_TRUE(ConflictSharesLane(onMain->conflict));
    // The minor road's priority list names the main road's turning.
    ASSERT_EQ(model().GetSection(3)->GetCnxa(0)->yieldTo.size(), 1u);

    // A pair of entities without a zone has no tree and nothing is kept; a pair with one gets
    // the main movement and the main lane feeding it.
    enti* mainLane = model().GetSection(1)->GetEntity(1);
    EXPECT_EQ(GetEntitatsPrioritaries(model(), minor, mainLane, nullptr, 100.0), nullptr);
    EXPECT_TRUE(model().GetInfEntitatsGiveway().IsEmpty());
    const YXKCnxa* mainTurning = model().GetSection(1)->GetCnxa(0);
    const EntitatPrio* root = GetEntitatsPrioritaries(model(), minor, main, mainTurning, 100.0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->entity, main);
    EXPECT_NEAR(root->distanceToZoneBegin, -4.0, 1e-9);
    ASSERT_EQ(root->children.size(), 1u);
    EXPECT_EQ(root->children[0]->entity, mainLane);
    EXPECT_NEAR(root->children[0]->distanceToZoneBegin, 6.0, 1e-9);
    EXPECT_EQ(root->children[0]->turningPath[0], mainTurning);
    EXPECT_EQ(GetEntitatsPrioritaries(model(), minor, main, mainTurning, 100.0), root);
}

namespace {

/// Lane 1 of section 1 splits straight on (A) and to the right (R), diverging at an angle of 0
/// over R's first 6 m; lane 2 goes straight on (B) across R: B's [8, 12] against R's [5, 9].
void splitAndCrossing(NetworkBuilder& net, enti*& A, enti*& B, enti*& R)
{
    net.section(1, 0, 0, 200, 0, 2, 50, 0, 10);
    net.section(2, 220, 0, 420, 0, 2, 50, 10, 0);
    net.section(3, 213.5, -10, 213.5, -210, 1, 50, 10, 0);
    net.turning(10, 1, 2, 1, 2, 1, 2, 50);
    net.turning(10, 1, 3, 1, 1, 1, 1, 30);
    net.node(10);
    QKANode& node = *net.nodes[10];
    QKATurningEntity* straight = nullptr;
    QKATurningEntity* straightLeft = nullptr;
    QKATurningEntity* right = nullptr;
    for (QKATurningEntity* m : node.turningEntities) {
        if (m->destination->id == 3)
            right = m;
        else if (m->entityOriginLane == 1)
            straight = m;
        else
            straightLeft = m;
    }
    ASSERT_TRUE(straight && straightLeft && right);
    node.conflicts.emplace_back(straight, right, 0.0, 6.0, 0.0, 6.0, 0.0);
    node.conflicts.emplace_back(straightLeft, right, 8.0, 12.0, 5.0, 9.0, M_PI / 2);
    ASSERT_EQ(net.build(), 0);
    A = static_cast<enti*>(straight->kernelEntity);
    B = static_cast<enti*>(straightLeft->kernelEntity);
    R = static_cast<enti*>(right->kernelEntity);
}

/// The junction above with the vehicle pools ready.
class CrossingTest : public KernelTest
{
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        splitAndCrossing(net, A, B, R);
        ASSERT_TRUE(A && B && R);
        model().vehicleManager.Init(1, 2, 2);
    }

    /// Releases every conflict vehicle and frees the vehicles.
    void clear(std::initializer_list<veh*> vehicles)
    {
        for (enti* entity : { A, B, R })
            DeactivateEntityConflicts(model(), nullptr, entity);
        for (veh* vehicle : vehicles) {
            RemoveElem(&vehicle->currentEntity->vehicles, vehicle);
            model().vehicleManager.FreeVeh(nullptr, vehicle);
        }
    }

    NetworkBuilder net;
    enti* A = nullptr;
    enti* B = nullptr;
    enti* R = nullptr;
};

} // namespace

TEST_F(CrossingTest, ConflictVehiclesStandForTheVehicleOnTheOtherMovement)
{
    // Zones of one entity are kept by begin.
    ASSERT_EQ(R->numConflictZones, 2);
    EXPECT_LT(static_cast<zonaconf*>(R->conflictZones.head)->begin,
        static_cast<zonaconf*>(R->conflictZones.tail)->begin);

    // Diverging at an angle of 0: the conflict vehicle mirrors the vehicle.
    veh* a = place(model(), A, 3.0, 5.0);
    ASSERT_EQ(ActivateEntityConflicts(model(), nullptr, A), 0);
    std::vector<const veh*> onR = conflictVehicles(R);
    ASSERT_EQ(onR.size(), 1u);
    EXPECT_NEAR(onR[0]->position, 3.0, 1e-9);
    EXPECT_NEAR(onR[0]->length, 4.0, 1e-9);
    EXPECT_NEAR(onR[0]->speed, 5.0, 1e-9);
    EXPECT_EQ(onR[0]->conflictVehicle, a);
    EXPECT_EQ(a->numConflictZones, 1);

    // Crossing: the conflict vehicle covers exactly the zone, wherever the vehicle is in it.
    for (double x : { 9.0, 12.5 }) {
        veh* b = place(model(), B, x, 4.0);
        ASSERT_EQ(ActivateEntityConflicts(model(), nullptr, B), 0);
        const veh* crossing = nullptr;
        for (const veh* cv : conflictVehicles(R))
            if (cv->conflictVehicle == b)
                crossing = cv;
        ASSERT_NE(crossing, nullptr) << x;
        EXPECT_NEAR(crossing->position, 9.0, 1e-9) << x;
        EXPECT_NEAR(crossing->length, 4.0, 1e-9) << x;
        EXPECT_NEAR(crossing->speed, 0.0, 1e-9) << x;
        clear({ b });
        EXPECT_EQ(a->numConflictZones, 0);
        ActivateEntityConflicts(model(), nullptr, A);
    }
    // A vehicle whose rear has cleared its zone gets no conflict vehicle.
    DeactivateEntityConflicts(model(), nullptr, A);
    EXPECT_TRUE(conflictVehicles(R).empty());
    a->position = 10.5;
    ActivateEntityConflicts(model(), nullptr, A);
    EXPECT_TRUE(conflictVehicles(R).empty());
    EXPECT_EQ(a->numConflictZones, 0);
    clear({ a });
}

TEST_F(KernelTest, TimesToCoverADistanceAndToReachAConflict)
{
    YXKCnxa turning;
    veh vehicle {};
    vehicle.maxAcceleration = 3.0;
    vehicle.speedAcceptance = 1.0;
    struct Case
    {
        double speed;
        double turningSpeed;
        double distance;
        double expected;
    };
    // Accelerating at 3 m/s² up to the turning speed, then at that speed.
    const Case cases[] = { { 0, 10, 0, 0 }, { 0, 10, -2, 0 }, { 0, 10, 6, 2 }, { 0, 6, 24, 2 + 18.0 / 6 },
        { 3, 9, 12, 2 }, { 10, 6, 30, 5 } };
    for (const Case& c : cases) {
        vehicle.speed = c.speed;
        turning.speed = c.turningSpeed;
        EXPECT_NEAR(TimeToCover(&vehicle, &turning, c.distance), c.expected, 1e-9)
            << c.speed << " " << c.turningSpeed << " " << c.distance;
    }

    // A priority vehicle queued longer than its reaction time at a stop, with no room to start,
    // never arrives and never clears; a moving one arrives when its front reaches the zone at
    // the higher of its speeds one step on.
    model().simulationStep = 1.0;
    enti lane {};
    lane.kind = enti::eLane;
    lane.endPos = 100.0;
    veh priority {};
    priority.type = 1;
    priority.length = 4.0;
    priority.maxAcceleration = 2.0;
    priority.minDistanceVeh = 1.0;
    priority.currentEntity = &lane;
    priority.position = 50.0;
    priority.reactionTimeAtStop = 1.35;
    priority.currentStopTime = 5.0;
    double arrival = 0.0;
    double clearance = 0.0;
    VehConflictTimes(model(), &priority, 10.0, 14.0, arrival, clearance, 0.0, 0.0, 0.0, 0);
    EXPECT_EQ(arrival, std::numeric_limits<double>::max());
    EXPECT_EQ(clearance, std::numeric_limits<double>::max());
    priority.speed = 10.0;
    VehConflictTimes(model(), &priority, 10.0, 14.0, arrival, clearance, 0.0, 0.0, 0.0, 0);
    // One step on: front at 50 + 12 (speed + a), zone begin at 110: 48 m at 12 m/s.
    EXPECT_NEAR(arrival, 48.0 / 12.0, 1e-9);
    // The rear clears the zone end (114) from 50 + 8 − 4 at 8 m/s, one step later.
    EXPECT_NEAR(clearance, 1.0 + (100.0 + 4.0 + 14.0 - 58.0) / 8.0, 1e-9);
}

TEST_F(KernelTest, TheFarVirtualVehicleMeansNoRestriction)
{
    model().vehicleManager.Init(1, 2, 2);
    enti lane {};
    veh* W = model().vehicleManager.GetNewVeh();
    SetFarVirtualVehicle(model(), W, &lane);
    EXPECT_TRUE(IsFarVirtualVehicle(W));
    SetObstacleVehicle(model(), W, &lane, 2.0, 50.0);
    EXPECT_FALSE(IsFarVirtualVehicle(W));
    EXPECT_EQ(W->position, 48.0);
    EXPECT_EQ(W->speed, 0.0);
    W->position = 99998.99;
    EXPECT_TRUE(IsFarVirtualVehicle(W));
    W->type = veh::eConflictVehicle;
    EXPECT_FALSE(IsFarVirtualVehicle(W));
    model().vehicleManager.FreeVeh(nullptr, W);
}

TEST_F(CrossingTest, VehiclesThatBlockEachOtherAtAConflictAreSeparated)
{

    // P has stopped inside R's zone with B, V inside B's zone with R: each stands ahead of the
    // other as a conflict vehicle, and V jumps 0.01 m ahead of the one that blocks it.
    veh* V = place(model(), B, 8.5, 0.0);
    veh* P = place(model(), R, 5.5, 0.0);
    ASSERT_EQ(ActivateEntityConflicts(model(), nullptr, B), 0);
    ASSERT_EQ(ActivateEntityConflicts(model(), nullptr, R), 0);
    ASSERT_NE(V->leader, nullptr);
    ASSERT_EQ(V->leader->type, veh::eConflictVehicle);
    EXPECT_EQ(V->leader->conflictVehicle, P);
    const veh* blocking = V->leader;
    EXPECT_EQ(BreakGiveWayDeadlock(model(), V), 1);
    EXPECT_NEAR(V->position, 12.01, 1e-9);
    EXPECT_EQ(V->follower, blocking);
    EXPECT_EQ(V->conflictVehicle, P);
    clear({ V, P });

    // A vehicle waiting behind a conflict vehicle that does not wait for it stays, however long
    // it has waited when the chain does not close.
    P = place(model(), R, 9.5, 0.0);
    V = place(model(), B, 7.5, 0.0);
    V->giveWayTime = 10.0;
    ActivateEntityConflicts(model(), nullptr, R);
    ActivateEntityConflicts(model(), nullptr, B);
    ASSERT_NE(V->leader, nullptr);
    ASSERT_EQ(V->leader->type, veh::eConflictVehicle);
    for (double waited : { 5.0, 50.0 }) {
        V->currentStopTime = waited;
        EXPECT_EQ(BreakGiveWayDeadlock(model(), V), 0) << waited;
        EXPECT_EQ(V->position, 7.5);
    }
    clear({ V, P });
}

// V waits on B behind P's conflict vehicle; P, stopped inside R's zone, waits for W, which is
// stopped right behind V. W moves only after V in the step, so the ring closes through a vehicle
// not yet updated: V, stopped longer than its give-way time of 10 s, jumps past the conflict
// vehicle (zone end 12 + 0.01 m); a moving W or a short wait leaves it in place.
TEST_F(CrossingTest, ARingThroughTheQueueBehindTheVehicleIsBroken)
{
    const struct
    {
        double waited;
        double followerSpeed;
        double expected;
    } cases[] = { { 11.0, 0.0, 12.01 }, { 11.0, 2.0, 7.5 }, { 5.0, 0.0, 7.5 } };
    for (const auto& c : cases) {
        veh* P = place(model(), R, 9.5, 0.0);
        veh* V = place(model(), B, 7.5, 0.0);
        veh* W = place(model(), B, 2.0, c.followerSpeed);
        V->giveWayTime = 10.0;
        V->currentStopTime = c.waited;
        ActivateEntityConflicts(model(), nullptr, R);
        ActivateEntityConflicts(model(), nullptr, B);
        ASSERT_NE(V->leader, nullptr);
        ASSERT_EQ(V->leader->type, veh::eConflictVehicle);
        ASSERT_EQ(V->leader->conflictVehicle, P);
        ASSERT_EQ(W->leader, V);
        // P has moved this step and recorded whom it waits for; W has not moved yet.
        P->conflictVehicle = W;
        P->updateTime = model().simulationStep + 1.0;
        W->updateTime = 0.0;
        EXPECT_EQ(BreakGiveWayDeadlock(model(), V), c.expected > 12.0 ? 1 : 0)
            << c.waited << " " << c.followerSpeed;
        EXPECT_NEAR(V->position, c.expected, 1e-9) << c.waited << " " << c.followerSpeed;
        clear({ V, W, P });
    }
}

// P waits on lane 1 of road 1 with its front 5.5 m past the lane end, bound right (R): it takes
// R's zones ahead of it, as far as no vehicle of the other movement holds them already.
TEST_F(CrossingTest, AVehicleBeforeItsTurningClaimsOnlyZonesNobodyHolds)
{
    enti* lane = model().GetSection(1)->GetEntity(1);
    ASSERT_NE(lane, nullptr);
    YXKCnxa* right = model().GetSection(1)->Obtenir_Cnxa_segons_des(3);
    ASSERT_NE(right, nullptr);
    const double past = lane->endPos + 5.5;

    // Nobody on B: at 5.5 m into R, P takes R's zones with A ([0, 6]) and with B ([5, 9]); its
    // look-ahead conflict vehicle covers B's zone [8, 12].
    veh* P = place(model(), lane, past, 0.0);
    P->length = 12.0;
    P->nextTurnings[0] = right;
    ASSERT_EQ(ActivateEntityConflicts(model(), nullptr, lane), 0);
    ASSERT_EQ(P->numConflictZones, 2);
    ASSERT_EQ(conflictVehicles(B).size(), 1u);
    EXPECT_EQ(conflictVehicles(B)[0]->conflictVehicle, P);
    DeactivateEntityConflicts(model(), nullptr, lane);
    clear({ P });

    // V already stands in B's zone: its conflict vehicle holds R's zone with B and P claims only
    // the zone with A, so the two cannot block each other.
    veh* V = place(model(), B, 11.5, 0.0);
    P = place(model(), lane, past, 0.0);
    P->length = 12.0;
    P->nextTurnings[0] = right;
    ASSERT_EQ(ActivateEntityConflicts(model(), nullptr, B), 0);
    ASSERT_EQ(ActivateEntityConflicts(model(), nullptr, lane), 0);
    EXPECT_EQ(P->numConflictZones, 1);
    EXPECT_TRUE(conflictVehicles(B).empty());
    DeactivateEntityConflicts(model(), nullptr, lane);
    clear({ V, P });

    // P claimed the zone first and V stopped behind P's conflict vehicle inside its own zone:
    // each waits for the other. V, short of the end of its movement, jumps ahead of it.
    P = place(model(), lane, past, 0.0);
    P->length = 12.0;
    P->nextTurnings[0] = right;
    V = place(model(), B, 11.5, 0.0);
    ASSERT_EQ(ActivateEntityConflicts(model(), nullptr, lane), 0);
    ASSERT_EQ(ActivateEntityConflicts(model(), nullptr, B), 0);
    ASSERT_NE(V->leader, nullptr);
    ASSERT_EQ(V->leader->type, veh::eConflictVehicle);
    ASSERT_EQ(V->leader->conflictVehicle, P);
    EXPECT_EQ(BreakGiveWayDeadlock(model(), V), 1);
    EXPECT_NEAR(V->position, 12.01, 1e-9);
    DeactivateEntityConflicts(model(), nullptr, lane);
    clear({ V, P });
}

TEST_F(KernelTest, CriticalGapsFromTheirParameters)
{
    CriticalGapManager gaps;
    int seed = 7;
    // All ten parameters 0: both gaps exactly 1 m.
    EXPECT_DOUBLE_EQ(gaps.EvaluateLeadGap(model(), 3.0, nullptr, &seed), 1.0);
    EXPECT_DOUBLE_EQ(gaps.EvaluateLagGap(model(), -3.0, nullptr, &seed), 1.0);
    // exp(constant + Max·min(dv, 0) + Min·max(dv, 0)); the lag set apart from the lead set.
    gaps.SetLeadParam(std::log(10.0), 0.5, -0.1, 0.0, 0.0);
    gaps.SetLagParam(std::log(4.0), 0.0, 0.0, 0.0, 0.0);
    struct Case
    {
        double dv;
        double lead;
    };
    const Case cases[] = { { 0.0, 10.0 }, { -2.0, 10.0 * std::exp(-1.0) }, { 5.0, 10.0 * std::exp(-0.5) } };
    for (const Case& c : cases) {
        EXPECT_NEAR(gaps.EvaluateLeadGap(model(), c.dv, nullptr, &seed), c.lead, 1e-9) << c.dv;
        EXPECT_NEAR(gaps.EvaluateLagGap(model(), c.dv, nullptr, &seed), 4.0, 1e-9) << c.dv;
    }
    // A spread: draws from the section's stream, so the gap varies around the median.
    gaps.SetLeadParam(std::log(10.0), 0.0, 0.0, 0.0, 0.3);
    const int before = seed;
    const double drawn = gaps.EvaluateLeadGap(model(), 0.0, nullptr, &seed);
    EXPECT_NE(seed, before);
    EXPECT_GE(drawn, 10.0 * std::exp(-0.6));
    EXPECT_LE(drawn, 10.0 * std::exp(0.6));
}
