// The simulation model's defaults, reset and clock, and the run-state counters.
#include "microkernel/model/YXKModel.h"
#include "microkernel/demand/VirtualEntranceQueue.h"
#include "microkernel/management/ClosedLanes.h"
#include "microkernel/model/QKIError.h"
#include "microkernel/model/SimulationState.h"
#include "microkernel/statistics/EstadManager.h"

#include <gtest/gtest.h>

namespace {

class ClockOnly : public SimulationState
{
public:
    ClockOnly()
        : SimulationState(0.0, 3)
    {
    }
    bool CheckFinalSimulation() override { return false; }
    bool CheckFinalTransitory() override { return false; }
};

} // namespace

TEST(YXKModelTest, InitModelRestoresTheDefaults)
{
    YXKModel::deleteModel();
    YXKModel* model = YXKModel::getModel();
    EXPECT_EQ(YXKModel::getModel(), model);
    model->carFollowingModel = 60;
    model->queueUpSpeed = 3.0;
    model->lookAheadTurnings = 9;
    model->behaviourConstants[2] = 0.0;
    model->stopFactor = 2.0;
    model->threadCount = 4;
    model->networkName = QStringLiteral("net");
    model->addSectionIds(7, 70, 0);
    model->getErrors()->Add(-1, QStringLiteral("bad"));
    model->setSimulationState(new ClockOnly());
    model->GetEstadManager()->global = true;
    model->GetClosedLanes()->Close(3, 1);
    model->lostVehicles.setNbVehTypes(2);
    model->lostVehicles.addNewVeh(nullptr, nullptr, 2);
    model->SetWorldCoordinates(1, 2, 3, 4, 5, 6);
    model->SetConstantAssignmentSeed(true);
    model->vehicleQueues[4] = std::make_unique<VirtualEntranceQueue>();
    model->lastVehicleId = 12;
    model->initModel();
    EXPECT_FALSE(model->GetEstadManager()->IsGatheringEst());
    EXPECT_FALSE(model->GetClosedLanes()->IsClosed(3, 1));
    EXPECT_EQ(model->lostVehicles.GetLost(2), 0);
    EXPECT_FALSE(model->IsConstantAssignmentSeed());
    EXPECT_EQ(model->lastVehicleId, 0);
    // The vehicles queued in a run go with the model; the world coordinates are not the
    // network's and survive.
    EXPECT_TRUE(model->vehicleQueues.empty());
    double c[6] = {};
    model->GetWorldCoordinates(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5]);
    EXPECT_EQ(c[5], 6.0);
    // Unloading only the network drops them as well.
    model->vehicleQueues[4] = std::make_unique<VirtualEntranceQueue>();
    model->ptVehicleQueues[5] = std::make_unique<VirtualEntranceQueue>();
    model->fleetVehicleQueues[6] = std::make_unique<VirtualEntranceQueue>();
    model->Reset();
    EXPECT_TRUE(model->vehicleQueues.empty());
    EXPECT_TRUE(model->ptVehicleQueues.empty());
    EXPECT_TRUE(model->fleetVehicleQueues.empty());
    EXPECT_EQ(model->carFollowingModel, 41);
    EXPECT_EQ(model->queueUpSpeed, 1.0);
    EXPECT_EQ(model->queueLeavingSpeed, 4.0);
    EXPECT_EQ(model->lookAheadTurnings, 5);
    const double constants[5] = { 1.0, -3.0, -6.0, 17.0, 4.0 };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(model->behaviourConstants[i], constants[i]);
    EXPECT_EQ(model->stopFactor, 1.1);
    EXPECT_TRUE(model->networkName.isEmpty());
    EXPECT_EQ(model->GetVemoraSectionIdFromVRX(70, 0), -1);
    EXPECT_TRUE(model->getErrors()->GetErrorMessage().isEmpty());
    EXPECT_EQ(model->getSimulationState(), nullptr);
    // Not touched by initModel.
    EXPECT_EQ(model->threadCount, 4);
    YXKModel::deleteModel();
    EXPECT_EQ(YXKModel::getModel()->threadCount, 0);
    YXKModel::deleteModel();
}

TEST(YXKModelTest, LookUpsAndClock)
{
    YXKModel* model = YXKModel::getModel();
    model->addSectionIds(11, 100, 0);
    model->addSectionIds(12, 100, 1);
    EXPECT_EQ(model->GetVemoraSectionIdFromVRX(100, -1), 12);
    EXPECT_EQ(model->GetVemoraSectionIdFromVRX(100, 0), 11);
    EXPECT_EQ(model->GetVemoraSectionIdFromVRX(101, 0), -1);
    EXPECT_EQ(model->getGKSectionFromVemoraId(12), std::make_pair(100, 1));
    EXPECT_EQ(model->getGKSectionFromVemoraId(99), std::make_pair(0, 0));
    EXPECT_EQ(model->GetFirstVemoraSegmentForGKSectionSegment(100, 0), -1);
    model->setVehicleTypeNames({ QStringLiteral("car"), QStringLiteral("bus") });
    EXPECT_EQ(model->GetNameVehType(2), QStringLiteral("bus"));
    EXPECT_TRUE(model->GetNameVehType(0).isEmpty());
    EXPECT_TRUE(model->GetNameVehType(3).isEmpty());

    auto* state = new ClockOnly();
    model->setSimulationState(state);
    state->SetTime(12.3456);
    EXPECT_EQ(state->GetTime(), 12.345);
    state->SetTime(0.0);
    for (int i = 0; i < 36000; ++i)
        state->IncreaseTime(0.1);
    EXPECT_EQ(state->GetTime(), 3600.0);
    EXPECT_FALSE(model->IsUpdated(3600.01));
    EXPECT_TRUE(model->IsUpdated(3600.0101));

    // With one thread the lock does nothing, so taking it twice cannot block.
    model->threadCount = 1;
    model->lock();
    model->lock();
    model->unlock();
    YXKModel::deleteModel();
}

TEST(YXKModelTest, CountersKeepTheTotalInEntryZero)
{
    ClockOnly state;
    state.IncreaseVehIn(2, 3);
    state.IncreaseVehOut(1);
    state.IncreaseVehOut(2);
    EXPECT_EQ(state.GetVehIn(0), 3);
    EXPECT_EQ(state.GetVehIn(2), 3);
    EXPECT_EQ(state.GetVehGenerated(2), 4);
    state.EndTransitory();
    EXPECT_EQ(state.GetVehGenerated(2), state.GetVehIn(2));
    EXPECT_EQ(state.GetVehOut(0), 0);
    // A type outside 1 … n changes nothing.
    state.IncreaseVehIn(4, 5);
    state.IncreaseVehIn(0, 5);
    EXPECT_EQ(state.GetVehIn(0), 3);
}
