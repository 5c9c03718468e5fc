// The micro kernel on a generated 10 × 10 grid: 2 lanes per direction, 200 m links, junctions
// with turnings from every lane, about 14,000 veh/h entering at the boundary (traffic states:
// 0.2 right, 0.6 straight, 0.2 left), the 1.0 s reaction row, a fixed seed. Serial and 2, 4, 8
// threads at 1 s and 0.5 s steps; prints vehicle updates per wall second, the real-time factor,
// the peak memory and the parallel share, against the serial run of the same step.
#include "microkernel/behaviour/veh.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"
#include "microkernel/run/AMTBlock.h"
#include "microkernel/tests/NetworkBuilder.h"
#include "microkernel/tests/TrafficRun.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QCoreApplication>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

constexpr int kSize = 10;
constexpr double kSpacing = 210.0;
constexpr double kTotalFlow = 14000.0;

double simulatedSeconds()
{
    const char* text = std::getenv("MICRO_BENCH_SECONDS");
    return text ? std::atof(text) : 3600.0;
}

/// Sections between neighbouring nodes both ways, entries and exits at the boundary.
void grid(NetworkBuilder& net, TrafficRun& run)
{
    auto nodeId = [](int i, int j) { return 1000 + i * kSize + j; };
    auto at = [](int i) { return i * kSpacing; };
    int next = 1;
    std::map<int, std::vector<int>> incoming;
    std::map<int, std::vector<int>> outgoing;
    // A section from one point to another, 5 m short of both ends, its right edge 7 m to the
    // right of the centre line.
    auto link = [&](double x0, double y0, double x1, double y1, int from, int to) {
        const double dx = x1 - x0;
        const double dy = y1 - y0;
        const double length = std::hypot(dx, dy);
        const double ux = dx / length;
        const double uy = dy / length;
        const double rx = uy * 7.0;
        const double ry = -ux * 7.0;
        const int id = next++;
        net.section(
            id, x0 + ux * 5 + rx, y0 + uy * 5 + ry, x1 - ux * 5 + rx, y1 - uy * 5 + ry, 2, 50, from, to);
        if (from)
            outgoing[from].push_back(id);
        if (to)
            incoming[to].push_back(id);
        return id;
    };
    std::vector<int> entries;
    for (int i = 0; i < kSize; ++i)
        for (int j = 0; j < kSize; ++j) {
            const int here = nodeId(i, j);
            if (i + 1 < kSize) {
                link(at(i), at(j), at(i + 1), at(j), here, nodeId(i + 1, j));
                link(at(i + 1), at(j), at(i), at(j), nodeId(i + 1, j), here);
            }
            if (j + 1 < kSize) {
                link(at(i), at(j), at(i), at(j + 1), here, nodeId(i, j + 1));
                link(at(i), at(j + 1), at(i), at(j), nodeId(i, j + 1), here);
            }
            // Boundary nodes get an entry and an exit pointing outwards.
            double ox = 0.0;
            double oy = 0.0;
            if (i == 0)
                ox = -1;
            else if (i == kSize - 1)
                ox = 1;
            else if (j == 0)
                oy = -1;
            else if (j == kSize - 1)
                oy = 1;
            if (ox != 0.0 || oy != 0.0) {
                const double fx = at(i) + ox * 200.0;
                const double fy = at(j) + oy * 200.0;
                entries.push_back(link(fx, fy, at(i), at(j), 0, here));
                link(at(i), at(j), fx, fy, here, 0);
            }
        }
    for (const auto& entry : incoming) {
        const int node = entry.first;
        for (int in : entry.second)
            for (int out : outgoing[node]) {
                const QKASection& a = *net.sections[in];
                const QKASection& b = *net.sections[out];
                // No U-turns: the destination does not lead straight back.
                const double ax = a.geometry.borderA[1].x - a.geometry.borderA[0].x;
                const double ay = a.geometry.borderA[1].y - a.geometry.borderA[0].y;
                const double bx = b.geometry.borderA[1].x - b.geometry.borderA[0].x;
                const double by = b.geometry.borderA[1].y - b.geometry.borderA[0].y;
                if (ax * bx + ay * by < -0.5 * std::hypot(ax, ay) * std::hypot(bx, by))
                    continue;
                net.turning(node, in, out, 1, 2, 1, 2, 40.0);
            }
        net.node(node);
    }
    for (int id : entries)
        run.flow(id, kTotalFlow / entries.size());
    for (const auto& entry : net.sections) {
        int exits = 0;
        for (const auto& turning : net.turnings)
            exits += turning->origin == entry.first ? 1 : 0;
        if (exits == 3)
            run.shares(entry.first, { 0.2, 0.6, 0.2 });
    }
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
    const double step = state.range(0) / 1000.0;
    const int threads = static_cast<int>(state.range(1));
    for (auto _ : state) {
        NetworkBuilder net;
        TrafficRun run(net);
        grid(net, run);
        VehicleParameters vehicle;
        vehicle.maxDesiredSpeedKmh = 50.0;
        vehicle.reactionTime = 1.0;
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
        if (threads <= 1)
            serialRate[step] = updates / wall;
        state.counters["updates_per_s"] = updates / wall;
        state.counters["real_time_factor"] = simulatedSeconds() / wall;
        state.counters["peak_MB"] = peakMemoryKb() / 1024.0;
        state.counters["parallel_share"] = AMTGetParallelTicks() / 1e9 / wall;
        state.counters["vs_serial"] = serialRate.count(step) ? updates / wall / serialRate[step] : 1.0;
        state.counters["entered"] = run.entered();
        state.counters["exited"] = run.exited();
        state.counters["lost"] = run.lost();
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
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
