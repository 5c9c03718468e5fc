// Vehicle flags, vehicles driven from outside, signal-stop vehicles, the simulation order and
// the control notifications of the API.
#include "ApiRunTest.h"

#include "kernel/core/GKSystem.h"
#include "kernel/scenario/GKPolicy.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/tests/support/VemoraModelTest.h"
#include "microkernel/api/QKIApi.h"
#include "microkernel/api/QKIVehicle.h"
#include "microkernel/behaviour/VehSemafor.h"
#include "microkernel/behaviour/VehicleManager.h"
#include "microkernel/behaviour/veh.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/KernelList.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"

namespace {

class VehicleControlApiTest : public ApiRunTest
{
protected:
    void SetUp() override
    {
        ApiRunTest::SetUp();
        net.section(1, 0, 0, 600, 0, 2, 80.0, 0, 0).arrivalType = 3;
        startRun(1800.0, 40);
        ASSERT_GT(QKIVehStateGetNbVehiclesSection(1, false), 1);
        first = QKIGetpVehicle(QKIVehStateGetVehicleInfSection(1, 0).idVeh);
        ASSERT_NE(first, nullptr);
    }

    veh* first = nullptr;
};

} // namespace

TEST_F(VehicleControlApiTest, FlagsSetClearAndShowInTheRecords)
{
    EXPECT_EQ(QKIVehSetAsEquipped(first), first);
    EXPECT_TRUE(QKIVehIsEquipped(first));
    QKIVehSetAsEnRouteEnabled(first);
    EXPECT_EQ(QKIVehGetStaticInf(first->idVeh).enrouted, 1);
    QKIVehSetAsNoEnRouteEnabled(first);
    EXPECT_FALSE(QKIVehIsEnRouteEnabled(first));
    EXPECT_EQ(QKIVehSetAsTracked(first->idVeh), 0);
    EXPECT_EQ(QKIVehGetStaticInf(first->idVeh).tracked, 1);
    EXPECT_EQ(QKIVehSetAsTracked(-5), -7013);
    EXPECT_EQ(QKIVehSetAsNoTracked(first->idVeh), 0);
    EXPECT_FALSE(QKIVehIsTracked(first));
    EXPECT_EQ(QKIVehSetAsEquipped(nullptr), nullptr);
    EXPECT_FALSE(QKIVehIsEquipped(nullptr));
    EXPECT_EQ(QKIVehPathType(first), -1);
}

TEST_F(VehicleControlApiTest, DrivenFromOutsideForOneStepAndForgottenWhenRemoved)
{
    const int id = first->idVeh;
    QKIAddVehicleExternalDriven(first);
    EXPECT_TRUE(QKICheckVehicleExternalDriven(id));
    EXPECT_TRUE(QKIVehIsExternalDriven(first));
    QKIResetVehiclesExternalDriven();
    EXPECT_FALSE(QKICheckVehicleExternalDriven(id));
    EXPECT_FALSE(QKIVehIsExternalDriven(first));

    // A removed vehicle leaves the map, so the next reset touches no freed record.
    QKIAddVehicleExternalDriven(first);
    EXPECT_EQ(QKIVehTrackedDelete(id), -7012);
    QKIVehSetAsTrackedAttribute(first);
    EXPECT_EQ(QKIVehTrackedDelete(id), 0);
    EXPECT_FALSE(QKICheckVehicleExternalDriven(id));
    EXPECT_EQ(QKIVehGetInf(id).report, -4006);
    EXPECT_TRUE(run->step());
}

TEST_F(VehicleControlApiTest, SignalStopOnlyOnALaneOfTheSection)
{
    YXKSection* section = model().GetSection(1);
    for (int lane : { 0, -1, 3, 200 })
        EXPECT_EQ(QKIVehCrearVehSem(section, lane, -1.0, 1, 0, nullptr, 1.0, 1), nullptr) << lane;
    EXPECT_EQ(QKIVehCrearVehSem(section, 1, 5000.0, 1, 0, nullptr, 1.0, 1), nullptr);
    EXPECT_EQ(QKIVehGetNbVehiclesCrossSem(section, 9, 10.0), 0);

    // At the end of the lane, with the distance to the end of its section.
    enti* lane = section->GetEntity(1);
    veh* stop = QKIVehCrearVehSem(section, 1, -1.0, 1, 0, nullptr, 1.0, 1);
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->type, veh::eRedSignal);
    EXPECT_DOUBLE_EQ(stop->position, lane->endPos);
    EXPECT_DOUBLE_EQ(static_cast<const VehSemafor*>(stop->extraInf)->GetDistance(), lane->lengthToGroupEnd);
    EXPECT_EQ(lane->vehicles.head, stop);
    // Not a real vehicle: the lists and identifiers of the API never show it.
    EXPECT_EQ(QKIGetpVehicle(stop->idVeh), nullptr);
    EXPECT_EQ(QKIRemoveVehicleFromSystem(stop), 0);
    EXPECT_NE(lane->vehicles.head, stop);
}

TEST_F(KernelTest, SimulationOrderAndPoliciesWithoutReplication)
{
    EXPECT_EQ(VRXConnSetReplication(nullptr), nullptr);
    int value = 0;
    EXPECT_EQ(VRXGetSimulationOrder(&value), 0);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(VRXSetSimulationOrder(1, 0), 1);
    EXPECT_EQ(VRXGetSimulationOrder(nullptr), 1);
    VRXConnSetReplication(nullptr);
    EXPECT_EQ(VRXGetSimulationOrder(&value), 0);
    EXPECT_EQ(VRXConnGetReplicationId(), 0);
    EXPECT_EQ(VRXConnGetScenarioId(), 0);
    VRXConnActivatePolicy(12);
    EXPECT_FALSE(VRXConnIsPolicyActive(12));
    EXPECT_TRUE(VRXConnGetPolicies()->isEmpty());
    // Without a control library the notification setters do nothing.
    ECISetModifyControlJunctionCallback(nullptr, nullptr);
    ECISetNewControlPlanForControlJunctionCallback(nullptr, nullptr);
}

namespace {

class PolicyApiTest : public VemoraModelTest
{
protected:
    template <typename T> T* create(const char* typeName)
    {
        return dynamic_cast<T*>(GKSystem::newObject(QString::fromLatin1(typeName), model, -1, true));
    }

    void TearDown() override
    {
        VRXConnSetReplication(nullptr);
        VRXConnInitPolicies();
        VemoraModelTest::TearDown();
    }
};

} // namespace

TEST_F(PolicyApiTest, RequestsAndMarksOfPolicies)
{
    auto* replication = create<GKReplication>("GKReplication");
    auto* policy = create<GKPolicy>("GKPolicy");
    auto* marked = create<GKPolicy>("GKPolicy");
    ASSERT_TRUE(replication && policy && marked);
    VRXSetSimulationOrder(3, 5);
    EXPECT_EQ(VRXConnSetReplication(replication), replication);
    EXPECT_EQ(VRXConnGetReplicationId(), static_cast<int>(replication->getId()));
    EXPECT_EQ(VRXGetSimulationOrder(nullptr), 0);
    VRXConnInitPolicies();

    // Requested twice: still requested; once the host runs it, a request keeps it running.
    VRXConnActivatePolicy(policy->getId());
    VRXConnActivatePolicy(policy->getId());
    QMap<GKSimulationEvent*, int>& requests = *VRXConnGetPolicies();
    EXPECT_EQ(requests.value(policy), 1);
    EXPECT_FALSE(VRXConnIsPolicyActive(policy->getId()));
    requests[policy] = 2;
    VRXConnActivatePolicy(policy->getId());
    EXPECT_EQ(requests.value(policy), 2);
    EXPECT_TRUE(VRXConnIsPolicyActive(policy->getId()));
    VRXConnDeactivatePolicy(policy->getId());
    EXPECT_EQ(requests.value(policy), 3);

    // A policy only the host started is active; one requested but marked is not yet.
    VRXConnMarkActivatePolicy(marked->getId(), true);
    EXPECT_TRUE(VRXConnIsPolicyActive(marked->getId()));
    VRXConnActivatePolicy(marked->getId());
    EXPECT_FALSE(VRXConnIsPolicyActive(marked->getId()));

    // Identifiers of objects that are no simulation events change nothing.
    VRXConnActivatePolicy(replication->getId());
    EXPECT_FALSE(requests.contains(nullptr));
    EXPECT_EQ(requests.size(), 2);
}

TEST_F(VehicleControlApiTest, VehiclesPutByPositionAndEnteredAtTheStart)
{
    struct Case
    {
        int section, lane, type, next;
        int code;
    };
    const Case refused[] = { { 7, 1, 1, -1, -7001 }, { 1, 3, 1, -1, -7010 }, { 1, 0, 1, -1, -7010 },
        { 1, 1, 1, 42, -7011 }, { 1, 1, 9, -1, -7003 } };
    for (const Case& c : refused)
        EXPECT_EQ(QKIPutVehTrafficFlow(c.section, c.lane, c.type, 100.0, 20.0, c.next, false), c.code)
            << c.code;

    // Two vehicles at one position keep their order: the later one goes behind.
    const int a = QKIPutVehTrafficFlow(1, 2, 1, 590.0, 0.0, -1, false);
    const int b = QKIPutVehTrafficFlow(1, 2, 1, 590.0, 36.0, -1, true);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, a);
    const enti* lane = model().GetSection(1)->GetEntity(2);
    const veh* front = QKIGetpVehicle(a);
    EXPECT_EQ(NextElem(front), QKIGetpVehicle(b));
    EXPECT_EQ(front->currentEntity, lane);
    EXPECT_TRUE(front->stopped) << "at or below the queue-up speed it starts stopped";
    const InfVeh put = QKIVehGetInf(b);
    EXPECT_DOUBLE_EQ(put.CurrentPos, 590.0);
    EXPECT_DOUBLE_EQ(put.CurrentSpeed, 36.0);
    EXPECT_EQ(QKIVehGetStaticInf(b).tracked, 1);

    // Entering at the start: tracked only for 1; an arrival reports its section.
    const int entered = QKIEnterVehTrafficFlow(1, 1, 2);
    if (entered > 0)
        EXPECT_EQ(QKIVehGetStaticInf(entered).tracked, 0);
    else
        EXPECT_EQ(entered, -7004);
    EXPECT_EQ(QKIEnterVehTrafficFlow(5, 1, 0), -7001);
    const InfArrival arrival = QKIGenerateArrivalTrafficFlow(1, 1, true);
    EXPECT_EQ(arrival.report, 0);
    EXPECT_GT(arrival.idVeh, 0);
    EXPECT_EQ(arrival.entranceSection, 1);
    EXPECT_EQ(QKIGenerateArrivalTrafficFlow(1, 5, true).report, -7003);
    EXPECT_TRUE(run->step());
}

TEST_F(VehicleControlApiTest, SignalStopRemovedAndAMissingOneReported)
{
    YXKSection* section = model().GetSection(1);
    veh* stop = QKIVehCrearVehSem(section, 2, -1.0, 1, 0, nullptr, 1.0, 1);
    ASSERT_NE(stop, nullptr);
    // A count with no list reads nothing; the stop then holds no turning and goes.
    EXPECT_EQ(QKIVehEmininarVehSem(stop, 3, nullptr), 0);
    EXPECT_NE(section->GetEntity(2)->vehicles.head, stop);
    printed().clear();
    QKIVehEmininarVehSem(nullptr, 0, nullptr);
    EXPECT_EQ(printed(), "ERROR: Intentar  esborrar vehicle semafor inexistent\n");
}

TEST_F(VehicleControlApiTest, VehiclesAroundASignalStop)
{
    veh* behind = static_cast<veh*>(NextElem(first));
    double lengths = -1.0;
    if (behind) {
        EXPECT_EQ(QKIVehGetNextVeh(first, false, &lengths), behind);
        EXPECT_EQ(lengths, 0.0);
    }
    veh* last = first;
    while (NextElem(last))
        last = static_cast<veh*>(NextElem(last));
    lengths = -1.0;
    EXPECT_EQ(QKIVehGetNextVeh(last, false, &lengths), nullptr);
    EXPECT_EQ(lengths, 0.0);

    // A stop put right behind a vehicle: its front a vehicle length and a stop length back.
    YXKSection* section = model().GetSection(1);
    veh* stop = QKIVehCrearVehSem(section, first->currentEntity->lane, -1.0, 1, 0, nullptr, 1.0, 1);
    ASSERT_NE(stop, nullptr);
    veh* next = QKIVehPutVehSemNextVehicle(first, stop, -1.0, 0.0, 2, 1.0);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(NextElem(first), next);
    EXPECT_DOUBLE_EQ(next->position, first->position - first->length - stop->length);
    EXPECT_EQ(static_cast<const VehSemafor*>(next->extraInf)->GetDistance(), 0.0);
    EXPECT_EQ(QKIVehGetVehType(next), 0);
    QKIRemoveVehicleFromSystem(next);
    QKIRemoveVehicleFromSystem(stop);
}

TEST_F(VehicleControlApiTest, EntityUnderAWorldPoint)
{
    // The section runs along x; its two lanes lie 3.5 m apart across it.
    const enti* lane1 = model().GetSection(1)->GetEntity(1);
    const double y = lane1->points[1];
    std::vector<int> sections { 1 };
    double position = -1.0;
    // The next position must lie nearer the entity's last point than its first.
    EXPECT_EQ(
        QKIGetEntityFromXYCoordinatesAndFuturePosition(sections, 550.0, y + 0.5, 560.0, y, &position), lane1);
    EXPECT_NEAR(position, lane1->startPos + 550.0 - lane1->points[0], 1e-9);
    EXPECT_EQ(QKIGetEntityFromXYCoordinatesAndFuturePosition(sections, 50.0, y, 40.0, y, &position), nullptr);
    // The past position must lie behind along the entity; 2 m or more away finds nothing.
    EXPECT_EQ(QKIGetEntityFromXYCoordinatesAndPastPosition(sections, 100.0, y, 110.0, y, &position), nullptr);
    EXPECT_EQ(QKIGetEntityFromXYCoordinatesAndPastPosition(sections, 100.0, y, 90.0, y, &position), lane1);
    EXPECT_EQ(
        QKIGetEntityFromXYCoordinatesAndPastPosition(sections, 100.0, y + 20.0, 90.0, y + 20.0, &position),
        nullptr);
}

TEST_F(VehicleControlApiTest, OffsetAndCopiedStatesMoveTheWholeHistory)
{
    const int depth = model().vehicleManager.GetHistoryLength();
    ASSERT_GT(depth, 0);
    const double before = first->position;
    const double oldest = first->positionHistory[depth - 1];
    OffsetVehPosition(model(), first, 2.5);
    EXPECT_DOUBLE_EQ(first->position, before + 2.5);
    EXPECT_DOUBLE_EQ(QKIGetXAnterior(model(), first, depth), oldest + 2.5);

    veh* other = static_cast<veh*>(NextElem(first));
    ASSERT_NE(other, nullptr);
    CopyVehPastStates(model(), other, first);
    for (int k = 0; k <= depth; ++k) {
        EXPECT_DOUBLE_EQ(QKIGetXAnterior(model(), other, k), QKIGetXAnterior(model(), first, k)) << k;
        EXPECT_DOUBLE_EQ(QKIGetVelAnterior(model(), other, k), QKIGetVelAnterior(model(), first, k)) << k;
    }
    QKIVehSetAsTrackedAttribute(first);
    ClearVehTrackedFlag(first);
    EXPECT_FALSE(QKIVehIsTracked(first));
}
