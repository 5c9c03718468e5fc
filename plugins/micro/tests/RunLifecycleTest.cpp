// A replication of the sample crossroads run headless from preparation to the post-run step: the
// run object's life cycle, the simulator's task list and the module's deferred deletion.
#include "DemoProjectTest.h"

#include "kernel/core/GKLog.h"
#include "kernel/core/GKLogEntry.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"
#include "microkernel/api/QKIApi.h"
#include "microkernel/behaviour/veh.h"
#include "microkernel/model/SimulationState.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/KernelList.h"
#include "microkernel/network/enti.h"
#include "plugins/micro/module/GKReplicationTulvexActionMenu.h"
#include "plugins/micro/module/GTulvexModule.h"
#include "plugins/micro/run/GVemoraSimulator.h"

#include <QCoreApplication>
#include <QMenu>
#include <QPointer>

#include <set>
#include <thread>

namespace {

class RunLifecycleTest : public DemoProjectTest
{
protected:
    /// 60 trips east to west over 15 minutes at constant headways of 15 s, no warm-up.
    void addRunnableDemand()
    {
        addDemand(60.0, 900);
        experiment->setArrivalType(GKExperiment::eConstant);
        replication->setRandomSeed(7);
    }

    bool logged(const QString& start) const
    {
        for (const GKLogEntry* entry : model->getLog().getEntries())
            if (entry->getText().startsWith(start))
                return true;
        return false;
    }

    /// Every vehicle id found on the kernel's lanes at the end of each step.
    static void collectIds(void* context)
    {
        auto& ids = *static_cast<std::set<int>*>(context);
        for (enti* entity : YXKModel::getModel()->entities)
            for (void* v = entity->vehicles.head; v; v = NextElem(v)) {
                const auto* vehicle = static_cast<const veh*>(v);
                if (vehicle->type >= 1)
                    ids.insert(vehicle->idVeh);
            }
    }
};

} // namespace

TEST_F(RunLifecycleTest, ABatchRunOfTheCrossroadsEndsWithItsCountsAndStatus)
{
    addRunnableDemand();
    run->setSimulationData(model, replication, 2);
    ASSERT_TRUE(run->startSimulation());
    EXPECT_TRUE(run->isBusy());
    std::set<int> seen;
    run->setExtraStepCallback(&RunLifecycleTest::collectIds, &seen);
    unsigned int counter = 0;
    ASSERT_TRUE(run->simulationTransitoryLoop(nullptr, counter));
    EXPECT_EQ(run->getStepCount(), 0) << "no warm-up";
    run->simulationLoop();
    EXPECT_FALSE(run->simulationCancelled());
    const double step = QKIGetSimulationStepTime();
    ASSERT_GT(step, 0.0);
    // The run covers the 900 s of the demand in whole steps.
    EXPECT_NEAR(run->getStepCount() * step, 900.0, step + 1e-9);
    EXPECT_NEAR(run->getRelativeSimTime(), run->getStepCount() * step, 1e-9);

    int waiting = 0, inside = 0, out = 0, lostIn = 0, lostOut = 0;
    run->getNumberVehicles(0, &waiting, &inside, &out, &lostIn, &lostOut);
    // Constant headways of 900 s / 60: departures at 0, 15, …, 885 s, every one onto an empty arm.
    EXPECT_NEAR(out + inside + waiting, 60, 1);
    // A crossing of two 180 m arms takes well under a minute: only the last few are still inside.
    EXPECT_LE(inside, 4);
    EXPECT_EQ(lostIn + lostOut, 0);

    run->postSimulate();
    EXPECT_FALSE(run->isBusy());
    EXPECT_EQ(replication->getSimulationStatus(), 3);
    EXPECT_EQ(replication->getSimulatorName(), QStringLiteral("Microscopic Simulator"));
    EXPECT_EQ(replication->getSimulatorVersion(), QStringLiteral("Version 6.1.1 (R4318)"));
    EXPECT_TRUE(logged(QStringLiteral("Microscopic simulation ready for experiment: ")));
    EXPECT_TRUE(logged(QStringLiteral("Microscopic simulation ended for experiment: ")));
}

TEST_F(RunLifecycleTest, ACancelledRunKeepsTheReplicationStatus)
{
    addRunnableDemand();
    replication->setSimulationStatus(0);
    run->setSimulationData(model, replication, 2);
    ASSERT_TRUE(run->startSimulation());
    unsigned int counter = 0;
    ASSERT_TRUE(run->simulationTransitoryLoop(nullptr, counter));
    ASSERT_TRUE(run->simulationStep());
    run->cancelSimulation();
    EXPECT_FALSE(run->simulationStep()) << "a cancelled run takes no more steps";
    run->postSimulate();
    EXPECT_EQ(replication->getSimulationStatus(), 0);
    EXPECT_TRUE(logged(QStringLiteral("Microscopic simulation cancelled for experiment: ")));
}

TEST_F(RunLifecycleTest, AScenarioWithoutDemandIsNotSimulated)
{
    replication->setSimulationStatus(0);
    run->setSimulationData(model, replication, 2);
    EXPECT_FALSE(run->prepareVemora());
    EXPECT_FALSE(run->isScenarioLoaded());
    EXPECT_FALSE(run->startSimulation());
    EXPECT_FALSE(run->isBusy());
    EXPECT_EQ(replication->getSimulationStatus(), 0);
    EXPECT_TRUE(logged(QStringLiteral("Error: Cannot Simulate")));
}

TEST_F(RunLifecycleTest, ModelChangesOfWorkerThreadsWaitForTheEndOfTheStep)
{
    addRunnableDemand();
    run->setSimulationData(model, replication, 2);
    ASSERT_TRUE(run->startSimulation());
    const std::thread::id owner = std::this_thread::get_id();
    std::thread::id appliedOn;
    int applied = 0;
    std::thread worker([&] {
        run->queueModelChange([&] {
            appliedOn = std::this_thread::get_id();
            ++applied;
        });
    });
    worker.join();
    EXPECT_EQ(applied, 0) << "queued, not run on the worker";
    ASSERT_TRUE(run->simulationStep());
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(appliedOn, owner);
    ASSERT_TRUE(run->simulationStep());
    EXPECT_EQ(applied, 1) << "a change runs once";
    run->cancelSimulation();
    run->postSimulate();
}

TEST_F(RunLifecycleTest, TheSimulatorRunsTheLastTaskFirstAndRefusesInteractiveOnesInALongList)
{
    addRunnableDemand();
    GVemoraSimulator simulator;
    simulator.setModel(model);
    EXPECT_TRUE(simulator.simulate()) << "an empty list";
    EXPECT_DOUBLE_EQ(simulator.getRGapValue(), -1.0);
    EXPECT_EQ(simulator.getVehiclesIn(), 0);

    simulator.addSimulationTask(replication, 0, QString());
    simulator.addSimulationTask(replication, 2, QString());
    EXPECT_TRUE(simulator.simulate());
    EXPECT_EQ(simulator.getSimulator(), nullptr) << "nothing ran";
    EXPECT_TRUE(
        logged(QStringLiteral("Error in simulation tasks list. The list contains an interactive task.")));

    replication->setSimulationStatus(0);
    simulator.addSimulationTask(replication, 2, QStringLiteral("batch"));
    EXPECT_TRUE(simulator.simulate());
    EXPECT_EQ(replication->getSimulationStatus(), 3);
    EXPECT_FALSE(simulator.simulationCancelled());
    EXPECT_EQ(simulator.getCurrentTask().name, QStringLiteral("batch"));
    ASSERT_NE(simulator.getSimulator(), nullptr) << "the last batch run lives on with the simulator";
    EXPECT_DOUBLE_EQ(simulator.getRGapValue(), 0.0);
    EXPECT_GT(simulator.getVehiclesOut(), 50);
    EXPECT_TRUE(logged(QStringLiteral("Microscopic simulation will start for experiment: ")));
    EXPECT_TRUE(logged(QStringLiteral("Vemora took ")));
}

TEST_F(RunLifecycleTest, TheModuleDeletesItsSimulatorOnlyAfterTheRunningCallReturns)
{
    addRunnableDemand();
    GTulvexModule module;
    replication->setSimulationStatus(0);
    QPointer<GVemoraSimulator> simulator = module.getCreateSimulator(model);
    ASSERT_FALSE(simulator.isNull());
    simulator->addSimulationTask(replication, 2, QString());
    // A batch list ends by asking the module to delete the simulator from inside simulate().
    EXPECT_TRUE(simulator->simulate());
    EXPECT_EQ(replication->getSimulationStatus(), 3);
    EXPECT_EQ(module.getSimulator(), nullptr);
    EXPECT_FALSE(simulator.isNull()) << "still on the stack when deletion was asked";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(simulator.isNull());
    // Without a window an animated request runs in batch.
    replication->setSimulationStatus(0);
    module.simulateReplication(replication, 0, 2);
    EXPECT_EQ(replication->getSimulationStatus(), 3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Outside a run the simulator goes at once.
    QPointer<GVemoraSimulator> second = module.getCreateSimulator(model);
    module.deleteSimulator();
    EXPECT_TRUE(second.isNull());
}

TEST_F(RunLifecycleTest, CallbacksShareOneContextAndCountersStayInRange)
{
    addRunnableDemand();
    run->setSimulationData(model, replication, 2);
    ASSERT_TRUE(run->startSimulation());
    struct Calls
    {
        static void step(void* data) { static_cast<int*>(data)[0] += 1; }
        static void finish(void* data) { static_cast<int*>(data)[1] += 1; }
    };
    int first[2] = { 0, 0 };
    int second[2] = { 0, 0 };
    // The later call's data serves both functions.
    run->setExtraStepCallback(&Calls::step, first);
    run->setExtraFinishCallback(&Calls::finish, second);
    run->simulationLoop();
    EXPECT_EQ(first[0] + first[1], 0);
    EXPECT_EQ(second[0], run->getStepCount());
    EXPECT_EQ(second[1], 1);
    run->postSimulate();

    run->disableEditorRequiresStepData();
    EXPECT_EQ(run->getEditorsRequiringStepData(), 0);
    run->enableEditorRequiresStepData();
    run->disableEditorRequiresStepData();
    run->disableEditorRequiresStepData();
    EXPECT_EQ(run->getEditorsRequiringStepData(), 0);
    EXPECT_EQ(run->getSimulationOrderFromAPI(nullptr), 0);
}

TEST_F(RunLifecycleTest, ABatchRunWithVehiclesMirrorsThemEachStepAndLeavesNoneBehind)
{
    addRunnableDemand();
    GTulvexModule module;
    module.initModel(model);
    replication->enableVehiclesInBatch(true);
    run->setSimulationData(model, replication, 2);
    ASSERT_TRUE(run->startSimulation());
    const GKType* mirrorType = model->getType(QStringLiteral("GKSimVehicle"));
    ASSERT_NE(mirrorType, nullptr);
    const auto modelMirrors = [&] {
        int count = 0;
        for (const GKCatalog::ObjectMap* objects : model->getCatalog().getUsedSubTypesFromType(mirrorType))
            count += objects->size();
        return count;
    };
    int most = 0;
    int steps = 0;
    int mismatches = 0;
    std::set<int> mirrored;
    while (run->simulationStep()) {
        ++steps;
        std::set<int> onLanes;
        collectIds(&onLanes);
        mirrored.insert(onLanes.begin(), onLanes.end());
        if (run->getNbMirrors() != int(onLanes.size()) || modelMirrors() != run->getNbMirrors())
            ++mismatches;
        most = std::max(most, run->getNbMirrors());
    }
    EXPECT_FALSE(run->simulationCancelled());
    EXPECT_GT(steps, 0);
    EXPECT_EQ(mismatches, 0) << "one model object per vehicle on the lanes after every step";
    // Departures every 15 s and a crossing of two 180 m arms in well under a minute: at most four
    // vehicles are inside at once, plus one entering as another leaves.
    EXPECT_GE(most, 1);
    EXPECT_LE(most, 5);
    EXPECT_LE(mirrored.size(), 60u) << "never more vehicles than trips";
    run->postSimulate();
    EXPECT_EQ(replication->getSimulationStatus(), 3);
    // The last departure, at 885 s, has covered at most some 210 m of its 360 m at 900 s.
    EXPECT_GE(modelMirrors(), 1);
    run.reset();
    EXPECT_EQ(modelMirrors(), 0) << "a finished run leaves no simulated vehicle in the model";
}

TEST_F(RunLifecycleTest, TheReplicationMenuOffersTheRunsAndItsBatchEntryRunsTheReplication)
{
    addRunnableDemand();
    experiment->setSimulatorEngine(GKExperiment::eMicro);
    experiment->setEngineMode(GKExperiment::eDTA);
    replication->setSimulationStatus(0);
    GTulvexModule module;
    GKReplicationTulvexActionMenu menu(&module);
    const QList<GKObject*> none;
    menu.setTarget(replication, &none);
    QMenu popup;
    menu.addMenus(&popup);
    QStringList texts;
    QAction* batch = nullptr;
    QAction* retrieve = nullptr;
    for (QAction* action : popup.actions())
        if (!action->isSeparator()) {
            texts.append(action->text());
            if (action->text() == QStringLiteral("&Batch Simulation"))
                batch = action;
            if (action->text() == QStringLiteral("R&etrieve Replication Data"))
                retrieve = action;
        }
    EXPECT_EQ(texts,
        (QStringList { QStringLiteral("Animated &Simulation"), QStringLiteral("&Batch Simulation"),
            QStringLiteral("R&etrieve Replication Data") }));
    ASSERT_TRUE(batch && retrieve);
    batch->trigger();
    EXPECT_EQ(replication->getSimulationStatus(), 3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    retrieve->trigger();
    // The scenario names no results database.
    EXPECT_TRUE(logged(QStringLiteral("Cannot restore data for replication ")));

    // Another engine's replication gets no entry.
    experiment->setSimulatorEngine(GKExperiment::eMeso);
    QMenu other;
    menu.addMenus(&other);
    EXPECT_TRUE(other.actions().isEmpty());
}
