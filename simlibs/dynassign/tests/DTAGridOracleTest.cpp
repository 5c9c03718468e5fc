// The shortest-path trees of a generated grid against an independent Dijkstra (Boost.Graph) run
// on the same turn graph with the same turning costs: every section's label must match.
#include "simlibs/dynassign/costs/DTATurningCost.h"
#include "simlibs/dynassign/tests/DTAGridNetwork.h"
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
        grid.build(model, kGrid, kSpacing);
    }

    void TearDown() override
    {
        DTAManager& manager = DTAManager::getManager();
        manager.setFinishSimulation();
        DTAManager::clearManager();
        NetworkModelTest::TearDown();
    }

    std::unique_ptr<TestDTASimulator> start(int threads)
    {
        auto simulator = std::make_unique<TestDTASimulator>();
        DTAManager& manager = DTAManager::getManager();
        simulator->setDTAManager(&manager);
        simulator->setReplication(grid.source(model));
        DTADescription& description = manager.getDescription();
        description.cycleTime = 600;
        description.nbThreadsPaths = threads;
        description.configure();
        manager.setSimulator(simulator.get());
        simulator->initOneShotDTASimulation();
        return simulator;
    }

    DTAGridNetwork grid;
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
        EXPECT_EQ(compared,
            static_cast<int>(
                sections.size() * grid.exits.size() - grid.exits.size() * (grid.exits.size() - 1)))
            << threads;
        DTAManager::getManager().setFinishSimulation();
        DTAManager::clearManager();
    }
}
