// The micro kernel on a generated 10 × 10 grid of priority junctions: 2 lanes per direction,
// 200 m links, turnings from every lane, built through the input records; an O/D matrix of about
// 14,000 trips in one hour between the 36 boundary centroids, routed by the assignment; the
// 1.0 s reaction row, a fixed seed. Serial and 2, 4, 8 threads at 1 s and 0.5 s steps; prints
// vehicle updates per wall second, the real-time factor, the peak memory and the parallel share,
// with the ratio against the reference: the best open simulator's 88,000 updates/s at 1 s and
// 77,000 at 0.5 s on this grid on this machine.
#include "kernel/tests/support/VemoraTestEnvironment.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/run/AMTBlock.h"
#include "microkernel/tests/NetworkBuilder.h"
#include "microkernel/tests/PriorityGrid.h"
#include "microkernel/tests/TrafficRun.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <map>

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

} // namespace

BENCHMARK(BM_MicroGrid)
    ->ArgsProduct({ { 1000, 500 }, { 1, 2, 4, 8 } })
    ->ArgNames({ "step_ms", "threads" })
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
