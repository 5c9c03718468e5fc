// Lane-level data and shortest paths on a generated grid of 2,500 four-arm junctions with three-lane
// sections: lane connections (rule set "61") and node conflicts of every node, against sampling every
// turning's curve once; the kernel's shortest-path manager (graph build plus 1,000 path queries) against
// the path engine fed directly from a prepared arc list.
#include "kernel/bench/BenchFigures.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/core/GKSystem.h"
#include "kernel/network/GKEntityBuilder.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKSPManager.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"
#include "kernel/network/GKTurningEntity.h"
#include "pathforest/NSPMTree.h"
#include "pathforest/NSPManager.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

const int side = 50; // junctions a row
const double spacing = 200.0; // metres between junctions
const double gap = 15.0; // from a junction's centre to the section ends
const int queries = 1000;

struct Arc
{
    int from;
    int to;
    double cost;
};

// The grid, built once in the running system's model.
struct Grid
{
    GKModel* model = nullptr;
    std::vector<GKNode*> nodes;
    std::vector<GKSection*> sections;
    std::vector<GKTurning*> turnings;
    // What the path engine is fed directly: sections with their costs and the turning arcs.
    std::vector<std::pair<int, double>> sectionCosts;
    std::vector<Arc> arcs;
    std::vector<std::pair<GKSection*, GKSection*>> pairs;
};

// The kernel headless, once for the program: the other benchmarks of the program need none.
void startSystem()
{
    static int argc = 1;
    static char name[] = "vrxkernel_bench";
    static char* argv[] = { name, nullptr };
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(argc, argv);
    static QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("plugins"));
    QDir(home.path()).mkpath(QStringLiteral("shared"));
    GKSystem& system = GKSystem::getSystem();
    system.setEnablePython(false);
    const QStringList args
        = { QCoreApplication::applicationFilePath(), QStringLiteral("-home"), home.path() };
    system.init(args.size(), args, argv, false);
}

GKSection* addSection(GKModel* model, const GKPoint& a, const GKPoint& b)
{
    auto* section = dynamic_cast<GKSection*>(model->newObject(QStringLiteral("GKSection")));
    section->setFromSegment(a, b, GKBezierCurve::eSegment);
    section->setDataValue(model->getColumn(QStringLiteral("GKSection::nblanesAtt")), 3);
    section->setLaneWidth(3.5f);
    return section;
}

Grid& grid()
{
    static Grid g;
    if (g.model)
        return g;
    startSystem();
    g.model = dynamic_cast<GKModel*>(GKSystem::newObject(QStringLiteral("GKModel"), nullptr, -1, true));
    GKModel* model = g.model;
    model->initNewModel();
    model->getPreferences().setValue(QStringLiteral("DYNAMIC::Simulation::NumberOfConnections"), "1");
    for (int i = 0; i < side * side; ++i) {
        auto* node = dynamic_cast<GKNode*>(model->newObject(QStringLiteral("GKNode")));
        node->setPosition(GKPoint((i % side) * spacing, (i / side) * spacing, 0));
        g.nodes.push_back(node);
    }
    // Every junction has four arms: a section in and out towards each neighbour, or a stub at the border.
    const int dx[4] = { 1, 0, -1, 0 };
    const int dy[4] = { 0, 1, 0, -1 };
    std::vector<std::array<GKSection*, 4>> in(g.nodes.size()), out(g.nodes.size());
    for (int i = 0; i < side * side; ++i) {
        const int x = i % side;
        const int y = i / side;
        const GKPoint centre = g.nodes[size_t(i)]->getPosition();
        for (int arm = 0; arm < 4; ++arm) {
            const GKPoint direction(dx[arm], dy[arm], 0);
            const GKPoint near = centre + direction * gap;
            const int nx = x + dx[arm];
            const int ny = y + dy[arm];
            const bool inside = nx >= 0 && nx < side && ny >= 0 && ny < side;
            const GKPoint far = centre + direction * (inside ? spacing - gap : spacing / 2.0);
            // Right-hand traffic: the outgoing carriageway lies to the right of the arm's direction.
            const GKPoint right(dy[arm] * 6.0, -dx[arm] * 6.0, 0);
            GKSection* leaving = addSection(model, near + right, far + right);
            leaving->setOrigin(g.nodes[size_t(i)]);
            out[size_t(i)][size_t(arm)] = leaving;
            g.sections.push_back(leaving);
            if (!inside) {
                GKSection* entering = addSection(model, far - right, near - right);
                entering->setDestination(g.nodes[size_t(i)]);
                in[size_t(i)][size_t(arm)] = entering;
                g.sections.push_back(entering);
            }
        }
    }
    // The section leaving a junction towards a neighbour enters the neighbour.
    for (int i = 0; i < side * side; ++i) {
        for (int arm = 0; arm < 4; ++arm) {
            const int nx = i % side + dx[arm];
            const int ny = i / side + dy[arm];
            if (nx < 0 || nx >= side || ny < 0 || ny >= side)
                continue;
            const int j = ny * side + nx;
            GKSection* section = out[size_t(i)][size_t(arm)];
            section->setDestination(g.nodes[size_t(j)]);
            in[size_t(j)][size_t((arm + 2) % 4)] = section;
        }
    }
    for (int i = 0; i < side * side; ++i) {
        GKNode* node = g.nodes[size_t(i)];
        for (int from = 0; from < 4; ++from) {
            // Arms counted anticlockwise from east; one arm on from the entering one is a right turn, two
            // straight on, three a left turn. No U-turns.
            for (int kind = 1; kind < 4; ++kind) {
                const int to = (from + kind) % 4;
                auto* turning = dynamic_cast<GKTurning*>(model->newObject(QStringLiteral("GKTurning")));
                if (kind == 2) {
                    turning->setOriginLanes(0, 2);
                    turning->setDestinationLanes(0, 2);
                } else if (kind == 3) {
                    turning->setOriginLanes(0, 0);
                    turning->setDestinationLanes(0, 1);
                } else {
                    turning->setOriginLanes(2, 2);
                    turning->setDestinationLanes(1, 2);
                }
                turning->setConnection(in[size_t(i)][size_t(from)], out[size_t(i)][size_t(to)]);
                node->addTurning(turning, true);
                turning->updatePath(true);
                g.turnings.push_back(turning);
            }
        }
    }
    GKSPManager lengths;
    for (GKSection* section : g.sections)
        g.sectionCosts.emplace_back(int(section->getId()), lengths.getSectionCost(section));
    for (GKTurning* turning : g.turnings)
        g.arcs.push_back({ int(turning->getOrigin()->getId()), int(turning->getDestination()->getId()),
            lengths.getSectionCost(turning->getOrigin()) + lengths.getTurningCost(turning) });
    std::mt19937 random(7);
    std::uniform_int_distribution<size_t> pick(0, g.sections.size() - 1);
    for (int i = 0; i < queries; ++i)
        g.pairs.emplace_back(g.sections[pick(random)], g.sections[pick(random)]);
    return g;
}

void BM_LaneConnectionsAndConflicts(benchmark::State& state)
{
    Grid& g = grid();
    GKEntityBuilder builder;
    long connections = 0;
    long conflicts = 0;
    for (auto _ : state) {
        connections = 0;
        conflicts = 0;
        for (GKNode* node : g.nodes) {
            QMap<GKTurning*, QList<GKTurningEntity*>> entities;
            for (GKTurning* turning : node->getTurnings()) {
                entities[turning]
                    = builder.getConnectionEntities(turning, false, GKEntityBuilder::eCalculatedValues);
                connections += entities[turning].size();
            }
            conflicts += builder.getConflicts(node, entities).size();
            for (const QList<GKTurningEntity*>& list : entities)
                qDeleteAll(list);
        }
    }
    state.counters["nodes"] = double(g.nodes.size());
    state.counters["connections"] = double(connections);
    state.counters["conflicts"] = double(conflicts);
}

void BM_SampleTurningCurves(benchmark::State& state)
{
    Grid& g = grid();
    long points = 0;
    for (auto _ : state) {
        points = 0;
        for (GKTurning* turning : g.turnings) {
            GKPoints sampled;
            turning->calculatePolyline(sampled);
            points += sampled.size();
        }
        benchmark::DoNotOptimize(points);
    }
    state.counters["turnings"] = double(g.turnings.size());
}

void BM_KernelPaths(benchmark::State& state)
{
    Grid& g = grid();
    long found = 0;
    for (auto _ : state) {
        GKSPManager manager;
        manager.build(g.model);
        found = 0;
        for (const auto& pair : g.pairs)
            found += manager.getPath(pair.first, pair.second).isEmpty() ? 0 : 1;
    }
    state.counters["paths"] = double(found);
}

void BM_EnginePaths(benchmark::State& state)
{
    Grid& g = grid();
    long found = 0;
    for (auto _ : state) {
        NSPManager engine;
        for (const auto& section : g.sectionCosts)
            engine.AddSection(section.first, section.second);
        for (const Arc& arc : g.arcs)
            engine.AddArc(arc.from, arc.to, arc.cost);
        engine.CompleteConstruction();
        found = 0;
        NSPMTree tree;
        for (const auto& pair : g.pairs) {
            // Trees grow from the destination, as the kernel asks them; walk back to the root.
            int root = int(pair.second->getId());
            engine.Calculate(1, &root, &tree);
            const NSPMTreeItem* item
                = tree.GetSPTreeItem(int(engine.InternIndexArc(int(pair.first->getId()))));
            long steps = 0;
            while (item && item->predecessor >= 0 && steps++ < 1000000)
                item = tree.GetSPTreeItem(item->predecessor);
            found += item && item->predecessor == -2 ? 1 : 0;
        }
    }
    state.counters["paths"] = double(found);
}

void repeated(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->Repetitions(3)->Iterations(1)->DisplayAggregatesOnly(true);
    b->ComputeStatistics(
        "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}
BENCHMARK(BM_LaneConnectionsAndConflicts)->Apply(repeated);
BENCHMARK(BM_SampleTurningCurves)->Apply(repeated);
BENCHMARK(BM_KernelPaths)->Apply(repeated);
BENCHMARK(BM_EnginePaths)->Apply(repeated);

} // namespace

void printNetworkFigures(const BenchTimes& milliseconds)
{
    const auto time = [&](const char* name) {
        const auto found = milliseconds.find(name);
        return found == milliseconds.end() ? 0.0 : found->second;
    };
    const auto row = [&](const char* label, const char* name, const char* reference) {
        const double value = time(name);
        const double base = time(reference);
        if (value > 0.0 && base > 0.0)
            std::printf(
                "%-44s %10.1f ms  x%.2f of %s (%.1f ms)\n", label, value, value / base, reference, base);
    };
    if (time("BM_SampleTurningCurves") <= 0.0 && time("BM_EnginePaths") <= 0.0)
        return;
    std::printf("\nGrid of %d four-arm junctions, three-lane sections\n", side * side);
    row("lane connections + conflicts, every node", "BM_LaneConnectionsAndConflicts",
        "BM_SampleTurningCurves");
    row("kernel graph build + 1,000 path queries", "BM_KernelPaths", "BM_EnginePaths");
}
