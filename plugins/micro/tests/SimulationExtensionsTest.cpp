// Simulation extensions of other plug-ins in a run of the sample crossroads: read from the
// scenario through the registered descriptions, called at the fixed points of the run, told of
// vehicles, steering the run through the kernel API's order.
#include "DemoProjectTest.h"

#include "kernel/core/GKLog.h"
#include "kernel/core/GKLogEntry.h"
#include "kernel/core/GKSimulatorExtensionDescription.h"
#include "kernel/demand/GKVehicle.h"
#include "kernel/scenario/GKScenarioInputData.h"
#include "microkernel/api/QKIApi.h"
#include "microkernel/behaviour/veh.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/KernelList.h"
#include "microkernel/network/enti.h"
#include "plugins/micro/run/GKVemoraExtension.h"
#include "plugins/micro/module/GTulvexModule.h"
#include "plugins/micro/run/GKVemoraExtensionVehicle.h"
#include "plugins/micro/vehicles/GKSimVehicle.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

struct Call
{
    std::string what;
    double time = -1.0;
    bool statistics = false;
};

/// Records every call the run makes; its answers to the interest questions are given.
class RecordingExtension : public GKVemoraExtension
{
public:
    struct Wants
    {
        bool entering = false;
        bool leaving = false;
        bool eachStep = false;
        bool statistics = false;
        bool plans = false;
        bool virtualStep = false;
        bool abort = false;
    };

    RecordingExtension(std::vector<Call>& calls, Wants wants)
        : calls(calls)
        , wants(wants)
    {
    }

    bool isAborted() const override
    {
        calls.push_back({ "isAborted" });
        return wants.abort;
    }
    void initStatistics(GKSQLStatisticalCalculator*) override { calls.push_back({ "initStatistics" }); }
    void init() override { calls.push_back({ "init" }); }
    void preManage(double time) override { calls.push_back({ "preManage", time }); }
    void postManage(double time) override
    {
        calls.push_back({ "postManage", time, isStatsAvailable() });
        if (onPostManage)
            onPostManage(time);
    }
    void postManageVirtual(double time) override { calls.push_back({ "postManageVirtual", time }); }
    void finish() override { calls.push_back({ "finish" }); }
    void pause() override { calls.push_back({ "pause" }); }
    void resume() override { calls.push_back({ "resume" }); }
    bool interestedInVehicles(VehicleInterest interest) override
    {
        return interest == eVehicleEntering ? wants.entering
            : interest == eVehicleLeaving   ? wants.leaving
                                            : wants.eachStep;
    }
    bool interestedInOutput(OutputInterest interest) override
    {
        return interest == eStatisticsOutput && wants.statistics;
    }
    bool interestedInControlPlanChanges() override { return wants.plans; }
    bool interestedInVirtualStep() override { return wants.virtualStep; }
    void intersectionControlPlanChanged(int junction) override
    {
        calls.push_back({ "intersectionControlPlanChanged", double(junction) });
    }
    void newVehicle(void* vehicle) override { entered.insert(static_cast<veh*>(vehicle)->idVeh); }
    void removeVehicle(void* vehicle) override { left.insert(static_cast<veh*>(vehicle)->idVeh); }
    void processVehicle(void* vehicle, bool& remove) override
    {
        if (onProcess)
            onProcess(static_cast<veh*>(vehicle), remove);
    }

    std::vector<Call>& calls;
    Wants wants;
    std::set<int> entered;
    std::set<int> left;
    std::function<void(double)> onPostManage;
    std::function<void(veh*, bool&)> onProcess;
};

/// A kind registered with the system as plug-ins register theirs; the test says what it makes.
class TestDescription : public GKSimulatorExtensionDescription
{
public:
    TestDescription(const char* internalName, const char* name)
    {
        setInternalName(QLatin1String(internalName));
        setName(QLatin1String(name));
        GKSystem::getSystem().registerVemoraExtension(this);
    }
    GKSimulatorExtension* createExtension() const override { return make ? make() : nullptr; }

    std::function<GKSimulatorExtension*()> make;
};

TestDescription& recordingKind()
{
    static TestDescription kind("VemoraRunRecording", "Recording test");
    return kind;
}

TestDescription& plainKind()
{
    static TestDescription kind("VemoraRunPlain", "Plain test");
    return kind;
}

class SimulationExtensionsTest : public DemoProjectTest
{
protected:
    void SetUp() override
    {
        DemoProjectTest::SetUp();
        // 60 trips east to west over 15 minutes at constant headways of 15 s, no warm-up.
        addDemand(60.0, 900);
        experiment->setArrivalType(GKExperiment::eConstant);
        plainKind().make = [] { return new GKSimulatorExtension(); };
    }

    void TearDown() override
    {
        recordingKind().make = nullptr;
        plainKind().make = nullptr;
        DemoProjectTest::TearDown();
    }

    /// Lists one more recording extension; the extensions are made with these wants in order.
    void useRecording(RecordingExtension::Wants wants, const QString& parameters = QString())
    {
        pending.push_back(wants);
        recordingKind().make = [this] {
            made.push_back(new RecordingExtension(calls, pending.at(made.size())));
            return made.back();
        };
        scenario->getInputData().addVemoraExtension(QStringLiteral("VemoraRunRecording"), parameters);
    }

    bool logged(const QString& text) const
    {
        for (const GKLogEntry* entry : model->getLog().getEntries())
            if (entry->getText() == text)
                return true;
        return false;
    }

    std::vector<Call> named(const std::string& what) const
    {
        std::vector<Call> found;
        for (const Call& call : calls)
            if (call.what == what)
                found.push_back(call);
        return found;
    }

    /// Vehicle ids on the kernel's lanes.
    static std::set<int> vehiclesOnLanes()
    {
        std::set<int> ids;
        for (enti* entity : YXKModel::getModel()->entities)
            for (void* v = entity->vehicles.head; v; v = NextElem(v))
                if (static_cast<const veh*>(v)->type >= 1)
                    ids.insert(static_cast<const veh*>(v)->idVeh);
        return ids;
    }

    std::vector<Call> calls;
    std::vector<RecordingExtension::Wants> pending;
    /// Owned by the run.
    std::vector<RecordingExtension*> made;
};

} // namespace

TEST_F(SimulationExtensionsTest, TheScenarioListReachesOnlyRegisteredVemoraExtensionsInItsOrder)
{
    GKScenarioInputData& input = scenario->getInputData();
    input.addVemoraExtension(QStringLiteral("NoSuchExtension"), QStringLiteral("x"));
    input.addVemoraExtension(QStringLiteral("VemoraRunPlain"), QString());
    useRecording({ false, false, false, false, true, false }, QStringLiteral("first"));
    useRecording({ false, false, false, false, false, true }, QStringLiteral("second"));
    run->setSimulationData(model, replication, 2);
    run->readExtensions();

    ASSERT_EQ(run->getExtensions().size(), 2u) << "an unknown name and another kind are left out";
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(run->getExtensions()[0], made[0]);
    EXPECT_EQ(made[0]->getParameters(), QStringLiteral("first"));
    EXPECT_EQ(made[1]->getParameters(), QStringLiteral("second"));
    EXPECT_EQ(made[0]->getDescription(), &recordingKind());
    EXPECT_TRUE(logged(QStringLiteral("Loading Enhanced Vemora API Recording test.")));
    EXPECT_EQ(run->getExtension(QStringLiteral("VemoraRunRecording")), made[0]);
    EXPECT_EQ(run->getExtension(QStringLiteral("NoSuchExtension")), nullptr);

    // Each hook reaches only the extensions that asked for it.
    run->controlPlanChanged(12);
    run->executeVirtualStepExtensions(2.5);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].what, "intersectionControlPlanChanged");
    EXPECT_EQ(calls[0].time, 12.0);
    EXPECT_EQ(calls[1].what, "postManageVirtual");
    EXPECT_EQ(calls[1].time, 2.5);

    RecordingExtension unlisted(calls, {});
    run->removeExtension(&unlisted);
    EXPECT_EQ(run->getExtensions().size(), 2u);
    run->removeExtension(made[1]);
    EXPECT_EQ(run->getExtensions().size(), 1u);
    calls.clear();
    run->executeVirtualStepExtensions(3.0);
    EXPECT_TRUE(calls.empty()) << "a removed extension is out of every list";
    delete made[1];
}

TEST_F(SimulationExtensionsTest, ABatchRunCallsTheHooksAroundEveryStepAndStatisticsOnlyWhenAnIntervalCloses)
{
    // Statistics every 5 minutes: intervals close at 300, 600 and 900 s.
    GKScenarioInputData& input = scenario->getInputData();
    input.setActivateStatistics(true);
    input.setSystemStatistics(true);
    input.setStatisticalInterval(GKTimeDuration(0, 5, 0, 0));
    useRecording({ false, false, false, true });
    useRecording({});
    run->setSimulationData(model, replication, 2);
    ASSERT_TRUE(run->startSimulation());
    ASSERT_EQ(made.size(), 2u);
    const bool statisticsCalculator = QKIGetStatisticalCalculator() != nullptr;
    unsigned int counter = 0;
    ASSERT_TRUE(run->simulationTransitoryLoop(nullptr, counter));
    run->pauseSimulation();
    run->resumeSimulation();
    run->simulationLoop();
    EXPECT_FALSE(run->simulationCancelled());
    const double step = QKIGetSimulationStepTime();
    const int steps = run->getStepCount();
    ASSERT_GT(step, 0.0);
    ASSERT_NEAR(steps * step, 900.0, step);

    // Both extensions, in reading order, at every point; statistics only with a calculator.
    std::vector<std::string> start;
    for (const Call& call : calls)
        if (call.what != "preManage" && call.what != "postManage" && call.what != "finish")
            start.push_back(call.what);
    std::vector<std::string> expected;
    for (int i = 0; i < 2; ++i) {
        expected.push_back("init");
        expected.push_back("isAborted");
        if (statisticsCalculator)
            expected.push_back("initStatistics");
    }
    for (const char* what : { "pause", "pause", "resume", "resume" })
        expected.push_back(what);
    EXPECT_EQ(start, expected);
    const std::vector<Call> pre = named("preManage");
    const std::vector<Call> post = named("postManage");
    ASSERT_EQ(pre.size(), size_t(2 * steps));
    ASSERT_EQ(post.size(), size_t(2 * steps));
    for (int k = 0; k < steps; ++k) {
        SCOPED_TRACE(k);
        // The time of a step's pre-step hook is the steps taken before it; after it, one more.
        EXPECT_NEAR(pre[size_t(2 * k)].time, k * step, 1e-9);
        EXPECT_NEAR(pre[size_t(2 * k + 1)].time, k * step, 1e-9);
        EXPECT_NEAR(post[size_t(2 * k)].time, (k + 1) * step, 1e-9);
        EXPECT_FALSE(post[size_t(2 * k + 1)].statistics) << "not interested";
    }
    std::vector<double> available;
    for (size_t i = 0; i < post.size(); i += 2)
        if (post[i].statistics)
            available.push_back(post[i].time);
    ASSERT_GE(available.size(), 2u);
    EXPECT_NEAR(available[0], 300.0, step);
    EXPECT_NEAR(available[1], 600.0, step);
    EXPECT_LE(available.size(), 3u);
    EXPECT_EQ(named("finish").size(), 2u);
    EXPECT_EQ(calls.back().what, "finish");
    run->postSimulate();
    EXPECT_EQ(replication->getSimulationStatus(), 3);
}

TEST_F(SimulationExtensionsTest, AnExtensionThatAbortsStopsTheStartBeforeTheNextOneIsInitialised)
{
    useRecording({ false, false, false, false, false, false, true });
    useRecording({});
    replication->setSimulationStatus(0);
    run->setSimulationData(model, replication, 2);
    EXPECT_FALSE(run->startSimulation());
    EXPECT_FALSE(run->isBusy());
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].what, "init");
    EXPECT_EQ(calls[1].what, "isAborted");
    EXPECT_EQ(replication->getSimulationStatus(), 0);

    // The failed start leaves nothing busy: the next run starts.
    scenario->getInputData().removeVemoraExtensions();
    run = std::make_unique<GVemoraSimulatorPrivate>();
    run->setSimulationData(model, replication, 2);
    EXPECT_TRUE(run->startSimulation());
    run->cancelSimulation();
    run->postSimulate();
}

TEST_F(SimulationExtensionsTest, VehiclesEnteringAndLeavingAreToldInABatchRunWithoutMirrors)
{
    useRecording({ true, true });
    run->setSimulationData(model, replication, 2);
    ASSERT_TRUE(run->startSimulation());
    EXPECT_NE(YXKModel::getModel()->vehicleCreatedCallback, nullptr) << "an extension asked for them";
    EXPECT_NE(YXKModel::getModel()->vehicleDeletedCallback, nullptr);
    run->simulationLoop();
    int waiting = 0, inside = 0, out = 0;
    run->getNumberVehicles(0, &waiting, &inside, &out, nullptr, nullptr);
    ASSERT_EQ(made.size(), 1u);
    // Departures every 15 s from 7.5 s: 60 in 900 s, each onto an empty arm.
    EXPECT_NEAR(double(made[0]->entered.size()), 60.0, 1.0);
    EXPECT_EQ(int(made[0]->entered.size()), inside + out);
    EXPECT_EQ(int(made[0]->left.size()), out);
    EXPECT_EQ(run->getNbMirrors(), 0) << "batch runs mirror only on request";
    run->postSimulate();
}

TEST_F(SimulationExtensionsTest, WithoutVehicleInterestTheKernelReportsNoVehicles)
{
    useRecording({});
    run->setSimulationData(model, replication, 2);
    ASSERT_TRUE(run->startSimulation());
    EXPECT_EQ(YXKModel::getModel()->vehicleCreatedCallback, nullptr);
    EXPECT_EQ(YXKModel::getModel()->vehicleDeletedCallback, nullptr);
    run->cancelSimulation();
    run->postSimulate();
}

TEST_F(SimulationExtensionsTest, ARemovalAskedForOneVehicleRemovesThatVehicleOnly)
{
    // The module gives the model its simulated-vehicle types.
    GTulvexModule module;
    module.initModel(model);
    replication->enableVehiclesInBatch(true);
    useRecording({ false, true, true });
    run->setSimulationData(model, replication, 2);
    ASSERT_TRUE(run->startSimulation());
    RecordingExtension& extension = *made.at(0);
    const double step = QKIGetSimulationStepTime();
    extension.setTimes(step, 8 * 3600.0, 0.0);
    // Run until two vehicles are inside: a departure every 15 s, a crossing of some 30 s.
    for (int steps = 0; vehiclesOnLanes().size() < 2; ++steps) {
        ASSERT_LT(steps * step, 900.0);
        ASSERT_TRUE(run->simulationStep());
    }

    std::vector<int> offered;
    int marked = -1;
    const GKMobileAgent* type = nullptr;
    bool mirrored = false;
    double speedSeen = -2.0;
    double accelerationWithoutCycle = -2.0;
    RecordingExtension noTimes(calls, {});
    extension.onProcess = [&](veh* vehicle, bool& remove) {
        offered.push_back(vehicle->idVeh);
        if (marked == -1) {
            // Asked once; the later calls leave the flag alone.
            marked = vehicle->idVeh;
            remove = true;
            const GKVemoraExtensionVehicle view(&extension, vehicle);
            type = view.getVehicleType();
            mirrored = run->getMirror(vehicle) != nullptr;
            speedSeen = view.getSpeed() - vehicle->speed;
            accelerationWithoutCycle = GKVemoraExtensionVehicle(&noTimes, vehicle).getAcceleration();
        }
    };
    ASSERT_TRUE(run->simulationStep());
    extension.onProcess = nullptr;
    ASSERT_GE(offered.size(), 2u);
    const std::set<int> after = vehiclesOnLanes();
    EXPECT_EQ(after.count(marked), 0u);
    for (size_t i = 1; i < offered.size(); ++i)
        EXPECT_EQ(after.count(offered[i]), 1u) << offered[i];
    EXPECT_EQ(extension.left.count(marked), 1u) << "the removal is told to the leaving list";
    EXPECT_EQ(speedSeen, 0.0);
    EXPECT_EQ(accelerationWithoutCycle, 0.0) << "no cycle set: no rate, never a division by zero";
    EXPECT_TRUE(mirrored) << "vehicles in batch runs were asked for";
    EXPECT_NE(dynamic_cast<const GKVehicle*>(type), nullptr) << "the mirror's vehicle type";

    const GKVemoraExtensionVehicle none(&extension, nullptr);
    EXPECT_EQ(none.getSpeed(), -1.0);
    EXPECT_EQ(none.getAcceleration(), -1.0);
    EXPECT_EQ(none.getVehicleType(), nullptr);
    EXPECT_EQ(none.getNBParts(), 1u);
    EXPECT_EQ(none.getFrontPosition(0).x, 0.0);
    run->cancelSimulation();
    run->postSimulate();
}

TEST_F(SimulationExtensionsTest, OrderOneFromAnExtensionEndsABatchRunAfterThatStep)
{
    replication->setSimulationStatus(0);
    useRecording({});
    run->setSimulationData(model, replication, 2);
    ASSERT_TRUE(run->startSimulation());
    made.at(0)->onPostManage = [](double time) {
        if (time >= 30.0)
            VRXSetSimulationOrder(1, 0);
    };
    run->simulationLoop();
    const double step = QKIGetSimulationStepTime();
    EXPECT_TRUE(run->simulationCancelled());
    // The first step whose post-step time reaches 30 s is the last.
    EXPECT_GE(run->getStepCount() * step, 30.0 - 1e-9);
    EXPECT_LT((run->getStepCount() - 1) * step, 30.0 - 1e-9);
    EXPECT_EQ(run->getSimulationOrderFromAPI(nullptr), 1);
    EXPECT_EQ(named("finish").size(), 1u) << "the cancel finishes the extensions once";
    run->postSimulate();
    EXPECT_EQ(replication->getSimulationStatus(), 0);
}
