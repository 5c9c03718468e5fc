// One-to-all turn-aware searches of the engine on grid networks, against a plain Dijkstra of
// Boost.Graph on the same graphs (vertices = sections, edges = usable turnings, reversed).
#include "pathforest/NSPMTree.h"
#include "pathforest/NSPManager.h"

#include <benchmark/benchmark.h>

#include <boost/graph/compressed_sparse_row_graph.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

struct Turn
{
    int fromId;
    int toId;
    double cost; // negative: forbidden
};

struct Grid
{
    std::vector<int> sectionIds; // in the order the sections are added
    std::vector<double> sectionCosts;
    std::vector<Turn> turns;
};

// A rows x cols grid of nodes joined by two-way sections; at every node each entering section
// turns into every leaving one except its own reverse. Costs are travel times in seconds: the
// turning carries the from-section's time plus a turn penalty, as the kernel builds them.
Grid makeGrid(int rows, int cols, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> length(50.0, 500.0);
    std::uniform_real_distribution<double> speed(8.0, 25.0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);

    struct Section
    {
        int fromNode, toNode;
    };
    std::vector<Section> sections;
    auto node = [cols](int r, int c) { return r * cols + c; };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (c + 1 < cols) {
                sections.push_back({node(r, c), node(r, c + 1)});
                sections.push_back({node(r, c + 1), node(r, c)});
            }
            if (r + 1 < rows) {
                sections.push_back({node(r, c), node(r + 1, c)});
                sections.push_back({node(r + 1, c), node(r, c)});
            }
        }
    }
    const int n = static_cast<int>(sections.size());

    // Model ids are neither dense nor in order.
    std::vector<int> ids(n);
    std::iota(ids.begin(), ids.end(), 0);
    std::shuffle(ids.begin(), ids.end(), random);
    Grid grid;
    grid.sectionIds.resize(n);
    grid.sectionCosts.resize(n);
    for (int s = 0; s < n; ++s) {
        grid.sectionIds[s] = 100 + 3 * ids[s];
        grid.sectionCosts[s] = length(random) / speed(random);
    }

    std::vector<std::vector<int>> leaving(rows * cols);
    for (int s = 0; s < n; ++s)
        leaving[sections[s].fromNode].push_back(s);
    for (int s = 0; s < n; ++s) {
        for (int t : leaving[sections[s].toNode]) {
            if (sections[t].toNode == sections[s].fromNode)
                continue; // no U-turns
            double cost = grid.sectionCosts[s] + 2.0 + 8.0 * unit(random);
            if (unit(random) < 0.02)
                cost = -1.0; // a forbidden turn
            grid.turns.push_back({grid.sectionIds[s], grid.sectionIds[t], cost});
        }
    }
    return grid;
}

// Bytes held by malloc, large blocks (served by mmap) included.
size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

using Graph = boost::compressed_sparse_row_graph<boost::directedS, boost::no_property,
                                                 boost::property<boost::edge_weight_t, double>>;
using Vertex = boost::graph_traits<Graph>::vertex_descriptor;

// boost::dijkstra_shortest_paths with its queue made a binary heap: the same steps as the
// library's own dijkstra_shortest_paths_no_init, which hard-wires a 4-ary heap.
void dijkstraBinaryHeap(const Graph& g, Vertex root, std::vector<Vertex>& pred, std::vector<double>& dist)
{
    const auto index = boost::get(boost::vertex_index, g);
    const auto weight = boost::get(boost::edge_weight, g);
    auto predMap = boost::make_iterator_property_map(pred.begin(), index);
    auto distMap = boost::make_iterator_property_map(dist.begin(), index);
    const std::size_t n = boost::num_vertices(g);
    for (std::size_t v = 0; v < n; ++v) {
        dist[v] = std::numeric_limits<double>::max();
        pred[v] = v;
    }
    dist[root] = 0.0;

    boost::two_bit_color_map<decltype(index)> color(n, index);
    std::vector<std::size_t> indexInHeap(n);
    auto indexInHeapMap = boost::make_iterator_property_map(indexInHeap.begin(), index);
    using Compare = std::less<double>;
    using Queue = boost::d_ary_heap_indirect<Vertex, 2, decltype(indexInHeapMap), decltype(distMap), Compare>;
    Queue queue(distMap, indexInHeapMap, Compare());
    boost::detail::dijkstra_bfs_visitor<boost::default_dijkstra_visitor, Queue, decltype(weight),
                                        decltype(predMap), decltype(distMap),
                                        boost::closed_plus<double>, Compare>
        visitor(boost::default_dijkstra_visitor(), queue, weight, predMap, distMap,
                boost::closed_plus<double>(), Compare(), 0.0);
    Vertex source = root;
    boost::breadth_first_visit(g, &source, &source + 1, queue, visitor, color);
}

// One network at one size: the engine, the Boost graph and the roots searched from.
struct Case
{
    std::unique_ptr<NSPManager> manager;
    Graph graph;
    long arcs = 0;
    long turnings = 0;
    std::vector<int> rootIds;
    double engineBytesPerArc = 0;
    double boostBytesPerArc = 0;
};

std::map<int, std::unique_ptr<Case>>& cases()
{
    static std::map<int, std::unique_ptr<Case>> all;
    return all;
}

Case& caseFor(int side)
{
    std::unique_ptr<Case>& slot = cases()[side];
    if (slot)
        return *slot;
    slot = std::make_unique<Case>();
    Case& c = *slot;
    const Grid grid = makeGrid(side, side, 1234u + side);

    NSPMTree tree;
    const size_t before = heapInUse();
    c.manager = std::make_unique<NSPManager>();
    for (size_t s = 0; s < grid.sectionIds.size(); ++s)
        c.manager->AddSection(grid.sectionIds[s], grid.sectionCosts[s]);
    for (const Turn& t : grid.turns)
        c.manager->AddArc(t.fromId, t.toId, t.cost);
    c.manager->CompleteConstruction();
    int firstRoot = grid.sectionIds[0];
    c.manager->Calculate(1, &firstRoot, &tree); // the marks and a result tree exist from here
    c.arcs = c.manager->GetSPNetNbSections();
    c.turnings = static_cast<long>(grid.turns.size());
    c.engineBytesPerArc = double(heapInUse() - before) / double(c.arcs);

    // Same vertex numbering as the engine's arc indices; each usable turning is an edge from
    // the section entered to the section left, which is how the engine searches.
    std::vector<std::pair<std::size_t, std::size_t>> edges;
    std::vector<double> weights;
    for (const Turn& t : grid.turns) {
        if (!(t.cost >= 0.0))
            continue;
        edges.emplace_back(c.manager->InternIndexArc(t.toId), c.manager->InternIndexArc(t.fromId));
        weights.push_back(t.cost);
    }
    const size_t beforeBoost = heapInUse();
    {
        Graph g(boost::edges_are_unsorted_multi_pass, edges.begin(), edges.end(), weights.begin(),
                static_cast<std::size_t>(c.arcs));
        c.graph = std::move(g);
    }
    std::vector<Vertex> pred(c.arcs);
    std::vector<double> dist(c.arcs);
    c.boostBytesPerArc = double(heapInUse() - beforeBoost) / double(c.arcs);

    std::mt19937 random(99);
    std::uniform_int_distribution<size_t> pick(0, grid.sectionIds.size() - 1);
    for (int i = 0; i < 64; ++i)
        c.rootIds.push_back(grid.sectionIds[pick(random)]);

    // Both must find the same costs (the engine adds the root's own cost).
    for (int i = 0; i < 4; ++i) {
        int root = c.rootIds[i];
        c.manager->Calculate(1, &root, &tree);
        dijkstraBinaryHeap(c.graph, c.manager->InternIndexArc(root), pred, dist);
        const double rootCost = c.manager->GetCostSection(c.manager->InternIndexArc(root));
        for (long a = 0; a < c.arcs; ++a) {
            const NSPMTreeItem* item = tree.GetSPTreeItem(a);
            const bool reached = dist[a] != std::numeric_limits<double>::max();
            const bool engineReached = item->predecessor != -1;
            if (reached != engineReached ||
                (reached && std::abs(item->cost - rootCost - dist[a]) > 1e-6 * (1.0 + dist[a]))) {
                std::fprintf(stderr, "Mismatch at arc %ld from root %d\n", a, root);
                std::abort();
            }
        }
    }
    return c;
}

void labelCase(benchmark::State& state, const Case& c)
{
    state.counters["arcs"] = double(c.arcs);
    state.counters["turnings"] = double(c.turnings);
    state.SetItemsProcessed(state.iterations() * c.arcs);
}

void BM_Engine(benchmark::State& state)
{
    Case& c = caseFor(static_cast<int>(state.range(0)));
    NSPMTree tree;
    size_t i = 0;
    for (auto _ : state) {
        int root = c.rootIds[i++ % c.rootIds.size()];
        c.manager->Calculate(1, &root, &tree);
        benchmark::DoNotOptimize(tree.GetSPTreeItem(0));
    }
    labelCase(state, c);
    state.counters["bytes_per_arc"] = c.engineBytesPerArc;
}

void BM_BoostBinaryHeap(benchmark::State& state)
{
    Case& c = caseFor(static_cast<int>(state.range(0)));
    std::vector<Vertex> pred(c.arcs);
    std::vector<double> dist(c.arcs);
    size_t i = 0;
    for (auto _ : state) {
        int root = c.rootIds[i++ % c.rootIds.size()];
        dijkstraBinaryHeap(c.graph, c.manager->InternIndexArc(root), pred, dist);
        benchmark::DoNotOptimize(dist.data());
    }
    labelCase(state, c);
    state.counters["bytes_per_arc"] = c.boostBytesPerArc;
}

void BM_BoostDefault4aryHeap(benchmark::State& state)
{
    Case& c = caseFor(static_cast<int>(state.range(0)));
    std::vector<Vertex> pred(c.arcs);
    std::vector<double> dist(c.arcs);
    size_t i = 0;
    for (auto _ : state) {
        const Vertex root = c.manager->InternIndexArc(c.rootIds[i++ % c.rootIds.size()]);
        const auto index = boost::get(boost::vertex_index, c.graph);
        boost::dijkstra_shortest_paths(
            c.graph, root,
            boost::predecessor_map(boost::make_iterator_property_map(pred.begin(), index))
                .distance_map(boost::make_iterator_property_map(dist.begin(), index)));
        benchmark::DoNotOptimize(dist.data());
    }
    labelCase(state, c);
    state.counters["bytes_per_arc"] = c.boostBytesPerArc;
}

// Grid sides: 50 x 50 nodes give 9,800 sections, 158 x 158 give 99,224. The machine is shared,
// so every figure is repeated, the repetitions are interleaved, and the fastest one is compared.
void gridSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(50)->Arg(158)->Unit(benchmark::kMicrosecond)->Repetitions(9)->DisplayAggregatesOnly(true);
    b->ComputeStatistics("min", [](const std::vector<double>& v) {
        return *std::min_element(v.begin(), v.end());
    });
}
BENCHMARK(BM_Engine)->Apply(gridSizes);
BENCHMARK(BM_BoostBinaryHeap)->Apply(gridSizes);
BENCHMARK(BM_BoostDefault4aryHeap)->Apply(gridSizes);

// Prints as usual, then the engine's time against each reference per grid.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Aggregate)
                continue;
            const bool minimum = run.aggregate_name == "min";
            if (!minimum && run.aggregate_name != "median")
                continue;
            const std::string name = run.run_name.str();
            const auto slash = name.find('/');
            const std::string size = name.substr(slash + 1, name.find('/', slash + 1) - slash - 1);
            const std::string family = name.substr(0, slash);
            (minimum ? times : medians)[size][family] = run.GetAdjustedRealTime();
            if (!minimum)
                continue;
            arcs[size] = run.counters.at("arcs").value;
            bytes[size][family] = run.counters.at("bytes_per_arc").value;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-6s %8s %-7s %11s %11s %11s %10s %10s\n", "side", "arcs", "time",
                    "engine us", "boost2 us", "boost4 us", "vs boost2", "vs boost4");
        for (const auto& entry : times) {
            for (int pass = 0; pass < 2; ++pass) {
                const auto& t = pass == 0 ? entry.second : medians[entry.first];
                auto value = [&t](const char* key) {
                    const auto it = t.find(key);
                    return it == t.end() ? NAN : it->second;
                };
                const double engine = value("BM_Engine");
                const double binary = value("BM_BoostBinaryHeap");
                const double quad = value("BM_BoostDefault4aryHeap");
                std::printf("%-6s %8.0f %-7s %11.1f %11.1f %11.1f %10.3f %10.3f\n", entry.first.c_str(),
                            arcs[entry.first], pass == 0 ? "min" : "median", engine, binary, quad,
                            engine / binary, engine / quad);
            }
            std::printf("%-6s memory per arc: engine %.1f bytes, Boost graph and result %.1f bytes\n",
                        entry.first.c_str(), bytes[entry.first]["BM_Engine"],
                        bytes[entry.first]["BM_BoostBinaryHeap"]);
        }
        std::printf("(ratio = engine time / reference time; target: at most 1.2 against the binary heap)\n");
    }

private:
    std::map<std::string, std::map<std::string, double>> times;
    std::map<std::string, std::map<std::string, double>> medians;
    std::map<std::string, std::map<std::string, double>> bytes;
    std::map<std::string, double> arcs;
};

} // namespace

int main(int argc, char** argv)
{
    // Interleave the repetitions unless the command line decides.
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    argc = static_cast<int>(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
