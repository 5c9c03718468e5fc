// The shortest-path trees of a generated grid against an independent Dijkstra (Boost.Graph) run
// on the same turn graph with the same turning costs: every section's label must match.
#include "simlibs/dynassign/costs/DTATurningCost.h"
#include "simlibs/dynassign/tests/DTATestSimulator.h"

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>

#include <limits>
#include <map>
#include <memory>

namespace {

typedef boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
    boost::property<boost::edge_weight_t, double>>
    TurnGraph;

const int kGrid = 4;
const double kSpacing = 200.0;

} // namespace

class DTAGridOracleTest : public NetworkModelTest
{
protected:
    void SetUp() override
    {
        NetworkModelTest::SetUp();
        DTAManager::clearManager();
        car = newVehicle({});
        std::map<std::pair<int, int>, GKNode*> nodes;
        for (int i = 0; i < kGrid; ++i)
            for (int j = 0; j < kGrid; ++j)
                nodes[{ i, j }] = create<GKNode>("GKNode");
        // Two directed links between neighbours, 5 m apart, with speeds varied so that few labels tie.
        int k = 0;
        auto link = [&](double x0, double y0, double x1, double y1) {
            const double dx = (x1 - x0) / std::hypot(x1 - x0, y1 - y0);
            const double dy = (y1 - y0) / std::hypot(x1 - x0, y1 - y0);
            GKSection* s = newSection(polyline({ GKPoint(x0 + 10 * dx + 5 * dy, y0 + 10 * dy - 5 * dx, 0),
                                          GKPoint(x1 - 10 * dx + 5 * dy, y1 - 10 * dy - 5 * dx, 0) }),
                1);
            s->setSpeed(static_cast<float>(30 + (k++ * 7) % 50));
            return s;
        };
        std::map<GKNode*, std::vector<GKSection*>> in;
        std::map<GKNode*, std::vector<GKSection*>> out;
        for (int i = 0; i < kGrid; ++i)
            for (int j = 0; j < kGrid; ++j)
                for (const auto& step : { std::make_pair(1, 0), std::make_pair(0, 1) }) {
                    const int i2 = i + step.first;
                    const int j2 = j + step.second;
                    if (i2 >= kGrid || j2 >= kGrid)
                        continue;
                    GKNode* from = nodes[{ i, j }];
                    GKNode* to = nodes[{ i2, j2 }];
                    GKSection* forward = link(i * kSpacing, j * kSpacing, i2 * kSpacing, j2 * kSpacing);
                    GKSection* backward = link(i2 * kSpacing, j2 * kSpacing, i * kSpacing, j * kSpacing);
                    out[from].push_back(forward);
                    in[to].push_back(forward);
                    out[to].push_back(backward);
                    in[from].push_back(backward);
                    reverse[forward] = backward;
                    reverse[backward] = forward;
                }
        // Entries on the west border, exits on the east border.
        for (int j = 0; j < kGrid; ++j) {
            GKSection* entry = link(-150.0, j * kSpacing, 0.0, j * kSpacing);
            in[nodes[{ 0, j }]].push_back(entry);
            entries.push_back(entry);
            GKSection* exit
                = link((kGrid - 1) * kSpacing, j * kSpacing, (kGrid - 1) * kSpacing + 150.0, j * kSpacing);
            out[nodes[{ kGrid - 1, j }]].push_back(exit);
            exits.push_back(exit);
        }
        for (const auto& node : nodes)
            for (GKSection* from : in[node.second])
                for (GKSection* to : out[node.second])
                    if (reverse.count(from) == 0 || reverse[from] != to)
                        join(node.second, from, to);
    }

    void TearDown() override
    {
        DTAManager& manager = DTAManager::getManager();
        manager.setFinishSimulation();
        DTAManager::clearManager();
        NetworkModelTest::TearDown();
    }

    DTANetworkSource source() const
    {
        DTANetworkSource result;
        result.model = model;
        result.initialTime = 8 * 3600;
        result.replicationId = 3;
        result.randomSeed = 9;
        DTACentroidSource origin;
        origin.id = 9000;
        origin.name = QStringLiteral("W");
        origin.origin = true;
        for (GKSection* entry : entries)
            origin.entrances.append({ entry->getId(), 100.0 / entries.size() });
        result.centroids.append(origin);
        DTADemandItemSource item;
        item.vehicle = car;
        item.from = 8 * 3600;
        item.duration = 3600;
        for (size_t e = 0; e < exits.size(); ++e) {
            DTACentroidSource destination;
            destination.id = 9001 + static_cast<unsigned int>(e);
            destination.name = QStringLiteral("E%1").arg(e);
            destination.destination = true;
            destination.exits = { { exits[e]->getId(), 100.0 } };
            result.centroids.append(destination);
            item.trips[qMakePair(9000u, destination.id)] = 10.0;
        }
        result.schedule = { item };
        return result;
    }

    std::unique_ptr<TestDTASimulator> start(int threads)
    {
        auto simulator = std::make_unique<TestDTASimulator>();
        DTAManager& manager = DTAManager::getManager();
        simulator->setDTAManager(&manager);
        simulator->setReplication(source());
        DTADescription& description = manager.getDescription();
        description.cycleTime = 600;
        description.nbThreadsPaths = threads;
        description.configure();
        manager.setSimulator(simulator.get());
        simulator->initOneShotDTASimulation();
        return simulator;
    }

    GKVehicle* car = nullptr;
    std::vector<GKSection*> entries;
    std::vector<GKSection*> exits;
    std::map<GKSection*, GKSection*> reverse;
};

TEST_F(DTAGridOracleTest, TreeLabelsMatchDijkstraOnTheTurnGraph)
{
    for (int threads : { 1, 4 }) {
        auto simulator = start(threads);
        const DTANetwork& network = DTAManager::getManager().getNetwork();
        // Vertex per section, plus a sink for the destination.
        std::map<DTASection*, int> vertex;
        std::vector<DTASection*> sections;
        for (const auto& entry : network.getSections()) {
            vertex[entry.second] = static_cast<int>(sections.size());
            sections.push_back(entry.second);
        }
        const int sink = static_cast<int>(sections.size());
        int compared = 0;
        for (const auto& entry : network.getDestinationCentroids()) {
            DTAPath* tree = entry.second->getListPathTree(0)->front();
            // The turn graph reversed, so that one run from the sink labels every section.
            TurnGraph graph(sections.size() + 1);
            for (DTASection* section : sections) {
                if (tree->getNextIndexCnxa(0, section, 0) == -1) {
                    // Leaving through the exit costs its free-flow time: the graph's boundary.
                    const double exitCost = tree->getCostFromSection(0, section, 0, -1);
                    EXPECT_NEAR(exitCost, section->length3D() / section->getSpeed(), 1e-3);
                    boost::add_edge(sink, vertex[section], exitCost, graph);
                    continue;
                }
                for (DTATurning* turning : section->getTurnings())
                    if (DTASection* next = turning->getDestination())
                        boost::add_edge(
                            vertex[next], vertex[section], turning->getConsideredCost()->getCost(0), graph);
            }
            std::vector<double> labels(sections.size() + 1);
            boost::dijkstra_shortest_paths(graph, sink,
                boost::distance_map(
                    boost::make_iterator_property_map(labels.begin(), boost::get(boost::vertex_index, graph)))
                    .distance_inf(std::numeric_limits<double>::max()));
            for (DTASection* section : sections) {
                const double label = labels[static_cast<size_t>(vertex[section])];
                const double cost = tree->getCostFromSection(0, section, 0, -1);
                if (label == std::numeric_limits<double>::max()) {
                    EXPECT_EQ(cost, std::numeric_limits<double>::max()) << section->getId();
                } else {
                    EXPECT_NEAR(cost, label, 1e-3 * (1.0 + label)) << section->getId();
                    ++compared;
                }
            }
        }
        // Every section reaches every east exit but the other exits' own sections, which lead nowhere.
        EXPECT_EQ(
            compared, static_cast<int>(sections.size() * exits.size() - exits.size() * (exits.size() - 1)))
            << threads;
        DTAManager::getManager().setFinishSimulation();
        DTAManager::clearManager();
    }
}
