// Signal control step cost: CIManageControl over 1,000 fixed-time junctions run by a minimal
// simulator, against a plain vector of next-change times stepped alike; and the event list against
// std::priority_queue in a steady hold of 1,000 pending events.
#include "simlibs/signalplans/events/ControlEvents.h"
#include "simlibs/signalplans/facade/CInterface.h"
#include "simlibs/signalplans/input/CtrlInput.h"
#include "simlibs/signalplans/plans/CtrlPlanBuilder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <queue>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int junctionCount = 1000;
const double durations[] = { 30, 3, 27 };

// Sections are addresses; arc ids are their positions.
struct MinimalSimulator
{
    std::deque<char> sections;
    std::map<const void*, int> arcs;
    char stop = 0;

    GKSection* section(int arc)
    {
        sections.push_back(0);
        arcs[&sections.back()] = arc;
        return reinterpret_cast<GKSection*>(&sections.back());
    }
    static MinimalSimulator* self(void* context) { return static_cast<MinimalSimulator*>(context); }

    void install(CInterface* ci)
    {
        ci->setSimulator(this);
        ci->setConnection(this);
        ci->setExternalModel(this);
        ci->setGetSimulatorIdCallback(
            [](void* c, GKSection* s, int part) { return self(c)->arcs[s] + part; });
        ci->setGetSectionNbPartsCallback([](void*, GKSection*) { return 1; });
        ci->setGetSectionLaneSimulatorIdCallback([](void*, GKSection*, int lane) { return lane; });
        ci->setGetpArcCallback([](void* c, int) -> void* { return &self(c)->stop; });
        ci->setSetToRedCallback([](void* sim, void*, void*, int, double, int, int, int*, int,
                                    double) -> void* { return &self(sim)->stop; });
        ci->setSetToGreenCallback([](void*, void*, int, int*) {});
        ci->setSetToRedRTORbyTurningCallback([](void*, void*, void*, int, int) {});
        ci->setSetToGreenRTORbyTurningCallback([](void*, void*, int, int) {});
    }
};

// 1,000 crossings of two signal groups each, fixed time 30 / 3 / 27 s with spread offsets.
void loadNetwork(MinimalSimulator& sim, CInterface* ci)
{
    QVector<CtrlNodeInput> nodes;
    CtrlPlanInput plan;
    plan.name = QStringLiteral("bench");
    plan.duration = 86400;
    for (int j = 0; j < junctionCount; ++j) {
        const int base = 10 * (j + 1);
        CtrlNodeInput node;
        node.id = j + 1;
        for (int s = 0; s < 2; ++s) {
            CtrlTurningInput turning;
            turning.origin = sim.section(base + 2 * s);
            turning.destination = sim.section(base + 2 * s + 1);
            turning.originToLane = 1;
            turning.originFromLane = 2;
            turning.signalCount = 1;
            node.turnings.append(turning);
            CtrlSignalInput signal;
            signal.id = static_cast<unsigned int>(100000 + 2 * j + s);
            signal.turnings = { turning };
            node.nodeSignals.append(signal);
        }
        nodes.append(node);
        CtrlJunctionInput junction;
        junction.nodeId = node.id;
        junction.type = 2;
        junction.yellowTime = 3;
        junction.offset = j % 60;
        for (int p = 0; p < 3; ++p) {
            CtrlPhaseInput phase;
            phase.indexInRing = p;
            phase.duration = durations[p];
            phase.interphase = p == 1;
            if (p != 1)
                phase.phaseSignals = { { static_cast<unsigned int>(p == 0 ? 1 : 2), false } };
            junction.phases.append(phase);
        }
        plan.junctions.insert(node.id, junction);
    }
    ci->CISetNetwork(QStringLiteral("bench"), nodes);
    ci->CICreateSetControlPlan();
    BuildControlPlan(ci->getSetControlPlan(), plan);
    ci->CIInitControl(0, 0, 0, 1, 1);
}

void BM_CIManageControl(benchmark::State& state)
{
    MinimalSimulator sim;
    CInterface* ci = CInterface::createCInterface();
    sim.install(ci);
    loadNetwork(sim, ci);
    double t = 0;
    for (auto _ : state) {
        t += 1;
        ci->CIManageControl(t, t, 0, 1);
    }
    state.SetItemsProcessed(state.iterations() * junctionCount);
    CInterface::deleteCInterface();
}
BENCHMARK(BM_CIManageControl)->Unit(benchmark::kMicrosecond);

// The same cycles as next-change times, with the two heads' states switched alike.
void BM_PlainNextChangeVector(benchmark::State& state)
{
    std::vector<double> next(junctionCount);
    std::vector<int> phase(junctionCount, 0);
    std::vector<unsigned char> heads(2 * junctionCount, 0);
    for (int j = 0; j < junctionCount; ++j)
        next[j] = durations[0] - (j % 60) % 30;
    double t = 0;
    for (auto _ : state) {
        t += 1;
        for (int j = 0; j < junctionCount; ++j) {
            while (next[j] <= t + 0.5) {
                phase[j] = (phase[j] + 1) % 3;
                next[j] += durations[phase[j]];
                heads[2 * j] = phase[j] == 0;
                heads[2 * j + 1] = phase[j] == 2;
            }
        }
        benchmark::DoNotOptimize(heads.data());
    }
    state.SetItemsProcessed(state.iterations() * junctionCount);
}
BENCHMARK(BM_PlainNextChangeVector)->Unit(benchmark::kMicrosecond);

// Steady hold: take the earliest of 1,000 pending events and put it back a random time later.
std::vector<double> holdDelays()
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> delay(0.5, 90.0);
    std::vector<double> delays(4096);
    for (double& d : delays)
        d = std::round(delay(random) * 2) / 2; // half seconds: many equal times
    return delays;
}

void BM_CtrlEventList(benchmark::State& state)
{
    const std::vector<double> delays = holdDelays();
    CtrlEventList list;
    std::vector<Controlevent> events;
    events.reserve(junctionCount);
    for (int i = 0; i < junctionCount; ++i)
        events.emplace_back(delays[i % delays.size()], Controlevent::PhaseEnd, nullptr);
    for (Controlevent& event : events)
        list.add(&event);
    size_t k = 0;
    for (auto _ : state) {
        ControlBaseEvent* first = list.pop_first();
        first->SetTCambio(first->GetTCambio() + delays[k++ & 4095]);
        list.add(first);
    }
    list.clear();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CtrlEventList);

void BM_StdPriorityQueue(benchmark::State& state)
{
    const std::vector<double> delays = holdDelays();
    struct Entry
    {
        double time;
        unsigned long long order; // equal times leave in order of arrival
        void* event;
        bool operator<(const Entry& other) const
        {
            return time != other.time ? time > other.time : order > other.order;
        }
    };
    std::priority_queue<Entry> queue;
    unsigned long long order = 0;
    for (int i = 0; i < junctionCount; ++i)
        queue.push({ delays[i % delays.size()], order++, nullptr });
    size_t k = 0;
    for (auto _ : state) {
        Entry first = queue.top();
        queue.pop();
        first.time += delays[k++ & 4095];
        first.order = order++;
        queue.push(first);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StdPriorityQueue);

// Prints as usual, then each subject against its reference.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration)
                times[run.benchmark_name()]
                    = run.real_accumulated_time / static_cast<double>(run.iterations) * 1e9;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        auto ns = [this](const char* name) {
            const auto it = times.find(name);
            return it == times.end() ? NAN : it->second;
        };
        const double control = ns("BM_CIManageControl");
        const double plain = ns("BM_PlainNextChangeVector");
        const double list = ns("BM_CtrlEventList");
        const double queue = ns("BM_StdPriorityQueue");
        std::printf("\nCIManageControl: %.3f us per step per junction; plain next-change vector %.3f us; "
                    "ratio %.2f\n",
            control / junctionCount / 1000, plain / junctionCount / 1000, control / plain);
        std::printf("Event list hold: %.1f ns per event; std::priority_queue %.1f ns; ratio %.2f\n", list,
            queue, list / queue);
        std::printf("(ratio = library time / reference time)\n");
    }

private:
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
