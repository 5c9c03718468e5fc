// The micro kernel on a generated 10 × 10 grid of priority junctions: 2 lanes per direction,
// 200 m links, turnings from every lane, built through the input records; an O/D matrix of about
// 14,000 trips in one hour between the 36 boundary centroids, routed by the assignment; the
// 1.0 s reaction row, a fixed seed. Serial and 2, 4, 8 threads at 1 s and 0.5 s steps; prints
// vehicle updates per wall second, the real-time factor, the peak memory and the parallel share,
// with the ratio against the reference: the best open simulator's 88,000 updates/s at 1 s and
// 77,000 at 0.5 s on this grid on this machine.
// The same grid, serial at 1 s, with statistics off (the reference), gathered and kept in the
// kernel, and also stored in an SQLite results database: prints each run's wall and CPU time
// (the figures use the simulating thread's CPU time, which a busy machine disturbs less than
// wall time) and the shares
// of gathering, interval closing and database writes in the run without statistics. Runs are
// deterministic, so step i is the same traffic in each: the closing steps' extra time against
// the reference is the closing, the other steps' extra time the gathering, and the stored run's
// extra time against the kept one the writes.
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/demand/GKTrafficDemand.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKScenario.h"
#include "kernel/tests/support/VemoraTestEnvironment.h"
#include "microkernel/api/QKIApi.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/run/AMTBlock.h"
#include "microkernel/run/QKIRun.h"
#include "microkernel/statistics/EstadManager.h"
#include "microkernel/tests/NetworkBuilder.h"
#include "microkernel/tests/PriorityGrid.h"
#include "microkernel/tests/TrafficRun.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kSize = 10;
/// Node centres 224 m apart, lanes ending 12 m before them: 200 m links.
constexpr double kSpacing = 224.0;
constexpr double kTrips = 14000.0;

double simulatedSeconds()
{
    const char* text = std::getenv("MICRO_BENCH_SECONDS");
    return text ? std::atof(text) : 3600.0;
}

/// MICRO_BENCH_YELLOW_BOX=1 marks every junction of the grid as a yellow box.
bool yellowBoxes()
{
    const char* text = std::getenv("MICRO_BENCH_YELLOW_BOX");
    return text && std::atoi(text) != 0;
}

/// The reference's vehicle updates per wall second at the step (in ms).
double reference(int stepMs)
{
    return stepMs >= 1000 ? 88000.0 : 77000.0;
}

/// The grid and a uniform O/D matrix between its boundary centroids (exponential arrivals).
void odGrid(NetworkBuilder& net, TrafficRun& run)
{
    PriorityGrid grid;
    grid.build(net, kSize, kSpacing);
    for (auto& node : net.nodes)
        node.second->yellowBox = yellowBoxes();
    const int n = static_cast<int>(grid.entries.size());
    for (int c = 0; c < n; ++c)
        run.centroid(
            c + 1, { grid.entries[static_cast<size_t>(c)] }, { grid.exits[static_cast<size_t>(c)] }, 0);
    const double perPair = kTrips / (n * (n - 1)) * simulatedSeconds() / 3600.0;
    for (int o = 1; o <= n; ++o)
        for (int d = 1; d <= n; ++d)
            if (o != d)
                run.odPair(o, d, { perPair });
}

long peakMemoryKb()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

std::map<double, double> serialRate;

void BM_MicroGrid(benchmark::State& state)
{
    const int stepMs = static_cast<int>(state.range(0));
    const double step = stepMs / 1000.0;
    const int threads = static_cast<int>(state.range(1));
    for (auto _ : state) {
        NetworkBuilder net;
        TrafficRun run(net);
        odGrid(net, run);
        VehicleParameters vehicle;
        vehicle.maxDesiredSpeedKmh = 50.0;
        vehicle.reactionTime = 1.0;
        vehicle.giveWayTime = 10.0;
        if (run.start(vehicle, step, simulatedSeconds(), 1234, threads) != 0) {
            state.SkipWithError("the grid did not start");
            return;
        }
        AMTResetParallelTicks();
        double updates = 0.0;
        const auto started = std::chrono::steady_clock::now();
        while (run.step())
            updates += run.inside();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        const double rate = updates / wall;
        if (threads <= 1)
            serialRate[step] = rate;
        state.counters["updates_per_s"] = rate;
        state.counters["vs_reference"] = rate / reference(stepMs);
        state.counters["vs_serial"] = serialRate.count(step) ? rate / serialRate[step] : 1.0;
        state.counters["real_time_factor"] = simulatedSeconds() / wall;
        state.counters["peak_MB"] = peakMemoryKb() / 1024.0;
        state.counters["parallel_share"] = AMTGetParallelTicks() / 1e9 / wall;
        state.counters["entered"] = run.entered();
        state.counters["exited"] = run.exited();
        state.counters["lost"] = run.lost();
        state.counters["inside"] = run.inside();
        state.counters["yellow_box"] = yellowBoxes() ? 1 : 0;
        state.SetIterationTime(wall);
    }
}

enum StatisticsMode { eStatisticsOff = 0, eStatisticsKept = 1, eStatisticsStored = 2 };

/// Every statistic of a run, per interval of five minutes, with deviations and per vehicle type.
void gatherEverything()
{
    ParamReport report {};
    report.active = 1;
    std::strcpy(report.interval, "00:05:00");
    report.system = report.sections = report.turnings = report.streams = 1;
    report.lanes = 1;
    report.allSections = 1;
    report.vehicleTypes = 1;
    report.deviation = 1;
    QKIParamReport(&report);
    ParamODReport od {};
    od.odStatistics = 1;
    od.origins = od.allOrigins = od.destinations = od.allDestinations = od.pairs = od.allPairs = 1;
    QKIParamODReport(&od);
}

/// A replication whose scenario stores its statistics in an SQLite database in the folder.
class StoredReplication
{
public:
    explicit StoredReplication(const QString& folder)
        : objects(dynamic_cast<GKModel*>(GKSystem::newObject(QStringLiteral("GKModel"), nullptr, -1, false)))
    {
        if (!objects)
            return;
        objects->setType(objects->getType(QStringLiteral("GKModel")));
        auto* scenario = make<GKScenario>("GKScenario");
        auto* experiment = make<GKExperiment>("GKExperiment");
        auto* demand = make<GKTrafficDemand>("GKTrafficDemand");
        replication = make<GKReplication>("GKReplication");
        if (!scenario || !experiment || !demand || !replication) {
            replication = nullptr;
            return;
        }
        experiment->setScenario(scenario);
        scenario->setDemand(demand);
        replication->setExperiment(experiment);
        replication->setDBId(1);
        GKScenarioInputData& data = scenario->getInputData();
        data.setActivateStatistics(true);
        data.setStoreStatistics(true);
        data.setStatisticalInterval(GKTimeDuration(0, 5, 0, 0));
        GKDataBaseInfo info;
        info.setDriverName(QStringLiteral("QSQLITE"));
        info.setAutomatic(true);
        info.setDatabaseName(folder + QStringLiteral("/results.sqlite"));
        data.setDB(info);
    }
    ~StoredReplication()
    {
        VRXConnSetReplication(nullptr);
        delete objects;
    }

    GKReplication* replication = nullptr;

private:
    template <class T> T* make(const char* typeName)
    {
        return dynamic_cast<T*>(GKSystem::newObject(QString::fromLatin1(typeName), objects, -1, true));
    }

    GKModel* objects = nullptr;
};

/// CPU seconds of the calling thread: a serial run's own time, whatever else the machine runs.
double threadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec * 1e-9;
}

/// CPU seconds of each step of the reference and of the kept run, by step index.
std::map<int, std::vector<double>> stepTimes;

void BM_StatisticsGrid(benchmark::State& state)
{
    const auto mode = static_cast<StatisticsMode>(state.range(0));
    for (auto _ : state) {
        QTemporaryDir folder;
        std::unique_ptr<StoredReplication> stored;
        if (mode == eStatisticsStored) {
            stored = std::make_unique<StoredReplication>(folder.path());
            if (!stored->replication) {
                state.SkipWithError("the replication could not be made");
                return;
            }
            VRXConnSetReplication(stored->replication);
        }
        NetworkBuilder net;
        TrafficRun run(net);
        odGrid(net, run);
        VehicleParameters vehicle;
        vehicle.maxDesiredSpeedKmh = 50.0;
        vehicle.reactionTime = 1.0;
        vehicle.giveWayTime = 10.0;
        // The network build gives the model new statistics settings: they are set after it and
        // the run initialised again.
        if (run.start(vehicle, 1.0, simulatedSeconds(), 1234, 1) != 0) {
            state.SkipWithError("the grid did not start");
            return;
        }
        if (mode != eStatisticsOff)
            gatherEverything();
        if (run.restart(1234) != 0) {
            state.SkipWithError("the grid did not start again");
            return;
        }
        const EstadManager& statistics = *YXKModel::getModel()->GetEstadManager();
        if ((mode != eStatisticsOff) != statistics.IsGatheringEst()) {
            state.SkipWithError("statistics are not in the state asked for");
            return;
        }
        std::vector<double> times;
        std::vector<bool> closing;
        const auto started = std::chrono::steady_clock::now();
        for (bool going = true; going;) {
            const double before = threadSeconds();
            const int result = QKISingleStepSimulation();
            if (result == 0)
                QKIEndStepSimulation();
            // The last step also ends the run: the whole-run values and the database's close.
            going = result == 0;
            times.push_back(threadSeconds() - before);
            closing.push_back(statistics.intervalJustClosed || !going);
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        double cpu = 0.0;
        for (double t : times)
            cpu += t;
        stepTimes[mode] = times;
        const std::vector<double>& off = stepTimes[eStatisticsOff];
        const std::vector<double>& kept = stepTimes[eStatisticsKept];
        double gathering = 0.0;
        double closingTime = 0.0;
        double writes = 0.0;
        double reference = 0.0;
        for (double t : off)
            reference += t;
        const size_t n = std::min(times.size(), off.size());
        if (mode == eStatisticsKept)
            for (size_t i = 0; i < n; ++i)
                (closing[i] ? closingTime : gathering) += times[i] - off[i];
        if (mode == eStatisticsStored)
            for (size_t i = 0; i < std::min(n, kept.size()); ++i)
                writes += times[i] - kept[i];
        state.counters["wall_s"] = wall;
        state.counters["cpu_s"] = cpu;
        state.counters["vs_statistics_off"] = reference > 0.0 ? cpu / reference : 1.0;
        if (reference > 0.0 && mode == eStatisticsKept) {
            state.counters["gathering_share"] = gathering / reference;
            state.counters["closing_share"] = closingTime / reference;
        }
        if (reference > 0.0 && mode == eStatisticsStored)
            state.counters["db_write_share"] = writes / reference;
        state.counters["intervals_closed"] = static_cast<double>(std::count(closing.begin(), closing.end(), true));
        state.counters["entered"] = run.entered();
        state.SetIterationTime(wall);
    }
}

} // namespace

BENCHMARK(BM_MicroGrid)
    ->ArgsProduct({ { 1000, 500 }, { 1, 2, 4, 8 } })
    ->ArgNames({ "step_ms", "threads" })
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// In this order: each run's shares are taken against the runs before it. The first run without
// statistics only warms the process up (the allocator's first pages); the second is the reference.
BENCHMARK(BM_StatisticsGrid)
    ->Arg(eStatisticsOff)
    ->Arg(eStatisticsOff)
    ->Arg(eStatisticsKept)
    ->Arg(eStatisticsStored)
    ->ArgName("statistics")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    // The kernel headless, as the tests bring it up: the assignment builds on its object model.
    VemoraTestEnvironment environment(argc, argv);
    environment.SetUp();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    environment.TearDown();
    return 0;
}
