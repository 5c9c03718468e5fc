// Shortest-path trees per second of the assignment engine on generated grids at 1, 2 and 4 path
// threads, against Boost.Graph's Dijkstra over the same turn graph with the same costs; and
// route-choice decisions per second (logit, C-logit; 3 and 5 alternatives) against a plain logit
// over the same costs.
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/tests/support/VemoraTestEnvironment.h"
#include "simlibs/dynassign/DTARandom.h"
#include "simlibs/dynassign/costs/DTATurningCost.h"
#include "simlibs/dynassign/manager/DTAManager.h"
#include "simlibs/dynassign/network/DTASection.h"
#include "simlibs/dynassign/network/DTATurning.h"
#include "simlibs/dynassign/routechoice/DTARouteChoiceFunction.h"
#include "simlibs/dynassign/shortestpath/DTASPManager.h"
#include "simlibs/dynassign/simulator/DTASimulator.h"
#include "simlibs/dynassign/tests/DTAGridNetwork.h"

#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

/// Attaches the manager and keeps the clock at 0: the benchmark only asks for trees.
class BenchSimulator : public DTASimulator
{
public:
    void configureDTAObjects() override { }
    void configureIteration(int) override { }
    void postIter() override { }
    double getTime() const override { return 0.0; }
    bool isStationary() const override { return false; }
    double getTimeSta() const override { return 0.0; }
    bool canFinishNetworkLoadingDTA() const override { return true; }
    void dynamicalRouteChange() override { }
    int getNumberVehicles() const override { return 0; }
    void simulateStepOneShot() override { }
};

/// A grid model with the assignment started on it.
struct GridRun
{
    GKModel* model = nullptr;
    DTAGridNetwork grid;
    BenchSimulator simulator;

    GridRun(int n, int threads)
    {
        model = dynamic_cast<GKModel*>(GKSystem::newObject(QStringLiteral("GKModel"), nullptr, -1, false));
        model->setType(model->getType(QStringLiteral("GKModel")));
        for (GKType* t : model->getTypes())
            t->setStoreObjectsOnModel(true);
        grid.build(model, n, 200.0);
        DTAManager::clearManager();
        DTAManager& manager = DTAManager::getManager();
        simulator.setDTAManager(&manager);
        simulator.setReplication(grid.source(model));
        DTADescription& description = manager.getDescription();
        description.cycleTime = 600;
        // Fixed by travel time: every route-choice instant computes new trees.
        description.routeChoiceType = 1;
        description.maxRoutes = 1;
        description.maxRoutesToKeep = 1;
        description.nbThreadsPaths = threads;
        description.configure();
        manager.setSimulator(&simulator);
        simulator.initOneShotDTASimulation();
    }

    ~GridRun()
    {
        DTAManager::getManager().setFinishSimulation();
        DTAManager::clearManager();
        delete model;
    }
};

typedef boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
    boost::property<boost::edge_weight_t, double>>
    TurnGraph;

/// Units done per second: trees or decisions.
void record(benchmark::State& state, double unitsPerIteration)
{
    state.counters["per_s"]
        = benchmark::Counter(unitsPerIteration, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_AssignmentTrees(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    GridRun run(n, static_cast<int>(state.range(1)));
    DTASPManager* engine = DTAManager::getManager().getSPManager();
    for (auto _ : state)
        engine->calculateSP(true, false, 0);
    state.SetLabel("trees");
    record(state, run.grid.exits.size());
}

void BM_BoostDijkstraTrees(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    GridRun run(n, 1);
    const DTANetwork& network = DTAManager::getManager().getNetwork();
    std::map<DTASection*, int> vertex;
    for (const auto& entry : network.getSections())
        vertex.emplace(entry.second, static_cast<int>(vertex.size()));
    const int sink = static_cast<int>(vertex.size());
    // The reversed turn graph of the same costs; each destination adds its exit edge.
    TurnGraph base(vertex.size() + 1);
    for (const auto& entry : vertex)
        for (DTATurning* turning : entry.first->getTurnings())
            if (DTASection* next = turning->getDestination())
                boost::add_edge(vertex[next], entry.second, turning->getConsideredCost()->getCost(0), base);
    std::vector<double> labels(vertex.size() + 1);
    for (auto _ : state) {
        for (GKSection* exit : run.grid.exits) {
            DTASection* section = network.getSection(exit->getId());
            boost::add_edge(sink, vertex[section], section->length3D() / section->getSpeed(), base);
            boost::dijkstra_shortest_paths(base, sink,
                boost::distance_map(boost::make_iterator_property_map(
                    labels.begin(), boost::get(boost::vertex_index, base))));
            boost::remove_edge(sink, vertex[section], base);
            benchmark::DoNotOptimize(labels.data());
        }
    }
    state.SetLabel("trees");
    record(state, run.grid.exits.size());
}

/// Costs of k alternatives around 600 s.
std::vector<double> costsOf(int k, int* seed)
{
    std::vector<double> costs;
    for (int i = 0; i < k; ++i)
        costs.push_back(500.0 + 200.0 * randomUniform(seed));
    return costs;
}

void BM_LogitDecisions(benchmark::State& state)
{
    const int k = static_cast<int>(state.range(0));
    int seed = 7;
    for (auto _ : state) {
        std::vector<double> utilities;
        for (double cost : costsOf(k, &seed))
            utilities.push_back(-cost / 3600.0);
        const std::vector<double> p = DTARouteChoiceFunctionLogit::getLogitChoiceProbability(utilities, 60.0);
        benchmark::DoNotOptimize(randomPickIndex(&seed, static_cast<int>(p.size())));
    }
    record(state, 1.0);
}

void BM_CLogitDecisions(benchmark::State& state)
{
    const int k = static_cast<int>(state.range(0));
    int seed = 7;
    for (auto _ : state) {
        std::vector<double> utilities;
        for (double cost : costsOf(k, &seed))
            utilities.push_back(-cost / 3600.0);
        // Each pair of alternatives shares a fifth of the shorter one.
        std::vector<std::vector<double>> overlap(
            static_cast<size_t>(k), std::vector<double>(static_cast<size_t>(k)));
        for (int i = 0; i < k; ++i)
            for (int j = 0; j < k; ++j)
                overlap[i][j] = i == j ? -utilities[i] : -0.2 * std::max(utilities[i], utilities[j]);
        const std::vector<double> p
            = DTARouteChoiceFunctionCLogit::getCLogitChoiceProbability(utilities, overlap, 60.0, 1.0, 1.0);
        benchmark::DoNotOptimize(randomPickIndex(&seed, static_cast<int>(p.size())));
    }
    record(state, 1.0);
}

void BM_PlainLogit(benchmark::State& state)
{
    const int k = static_cast<int>(state.range(0));
    int seed = 7;
    std::vector<double> weights(static_cast<size_t>(k));
    for (auto _ : state) {
        const std::vector<double> costs = costsOf(k, &seed);
        double sum = 0.0;
        for (int i = 0; i < k; ++i)
            sum += weights[static_cast<size_t>(i)] = std::exp(-60.0 * costs[static_cast<size_t>(i)] / 3600.0);
        double u = randomUniform(&seed) * sum;
        int chosen = 0;
        while (chosen + 1 < k && (u -= weights[static_cast<size_t>(chosen)]) > 0.0)
            ++chosen;
        benchmark::DoNotOptimize(chosen);
    }
    record(state, 1.0);
}

/// Prints each run's rate against its named reference once all have run.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        benchmark::ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            auto counter = run.counters.find("per_s");
            if (counter == run.counters.end())
                continue;
            std::string name = run.benchmark_name();
            const std::size_t suffix = name.find("/real_time");
            if (suffix != std::string::npos)
                name.erase(suffix);
            rates[name] = counter->second;
        }
    }

    void Finalize() override
    {
        benchmark::ConsoleReporter::Finalize();
        std::printf("\nRates against their references:\n");
        for (const auto& entry : rates) {
            const std::string& name = entry.first;
            std::string reference;
            if (name.rfind("BM_AssignmentTrees/", 0) == 0)
                reference = "BM_BoostDijkstraTrees/" + name.substr(19, name.find('/', 19) - 19);
            else if (name.rfind("BM_LogitDecisions/", 0) == 0 || name.rfind("BM_CLogitDecisions/", 0) == 0)
                reference = "BM_PlainLogit/" + name.substr(name.rfind('/') + 1);
            auto found = rates.find(reference);
            if (found != rates.end())
                std::printf("  %-26s %12.0f /s  x%.2f the time of %s\n", name.c_str(), entry.second,
                    found->second / entry.second, reference.c_str());
        }
    }

private:
    std::map<std::string, double> rates;
};

} // namespace

BENCHMARK(BM_AssignmentTrees)
    ->ArgsProduct({ { 6, 10, 20 }, { 1, 2, 4 } })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_BoostDijkstraTrees)->Arg(6)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogitDecisions)->Arg(3)->Arg(5);
BENCHMARK(BM_CLogitDecisions)->Arg(3)->Arg(5);
BENCHMARK(BM_PlainLogit)->Arg(3)->Arg(5);

int main(int argc, char** argv)
{
    // The kernel headless, as the tests bring it up.
    VemoraTestEnvironment environment(argc, argv);
    environment.SetUp();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    environment.TearDown();
    return 0;
}
