#include "kernel/commands/GKCutMultipleCmd.h"
#include "kernel/commands/GKReplicationNewCmd.h"
#include "kernel/commands/GKScenarioChangeNewCmd.h"
#include "kernel/commands/GKScenarioNewCmd.h"
#include "kernel/commands/network/GKCentroidNewCmd.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKSystem.h"
#include "kernel/demand/GKCentroidConfiguration.h"
#include "kernel/demand/GKDynamicTrafficSnapshot.h"
#include "kernel/demand/GKFunctionCost.h"
#include "kernel/demand/GKODMatrix.h"
#include "kernel/demand/GKODMatrixValues.h"
#include "kernel/demand/GKODRoute.h"
#include "kernel/demand/GKTrafficDemand.h"
#include "kernel/demand/GKVehicle.h"
#include "kernel/network/GKCentroid.h"
#include "kernel/network/GKProblemNet.h"
#include "kernel/network/GKStatStream.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKForceTurning.h"
#include "kernel/scenario/GKPolicy.h"
#include "kernel/scenario/GKRealDataSet.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKScenario.h"
#include "kernel/scenario/GKScenarioChange.h"
#include "kernel/scenario/GKStrategy.h"
#include "kernel/scenario/GKTrafficCondition.h"
#include "kernel/scenario/GKTrafficState.h"
#include "kernel/tests/commands/CommandTestSupport.h"

// Every command of the scenario, replication and demand-object families: do gives D1, undo D0, redo D1 with
// the same ids.
class GKScenarioCommandTableTest : public CommandModelTest
{
protected:
    void SetUp() override
    {
        CommandModelTest::SetUp();
        model->getCreateRootFolder();
    }

    template <typename T> T* made(GKFolderPlacedNewCmd* command)
    {
        run(command);
        return dynamic_cast<T*>(command->getCreatedObject());
    }

    GKScenario* newScenario() { return made<GKScenario>(new GKScenarioNewCmd()); }

    template <typename T> T* filed(const char* typeName, const char* folderName)
    {
        T* object = create<T>(typeName);
        GKFolder* root = model->getCreateRootFolder();
        GKFolder* folder = root->findFolder(QLatin1String(folderName));
        if (!folder)
            folder = GKSystem::getSystem().createFolder(root, QLatin1String(folderName), false, nullptr);
        folder->append(object);
        return object;
    }

    GKExperiment* newExperiment(GKScenario* scenario)
    {
        auto* experiment = create<GKExperiment>("GKExperiment");
        scenario->addExperiment(experiment);
        return experiment;
    }

    std::function<void()> factoryStep(const char* type)
    {
        return [this, type] {
            typedef GKCommand* (*Factory)(GKModel*, GKType*);
            auto factory = reinterpret_cast<Factory>(
                GKSystem::getSystem().getSymbol(QLatin1String(type) + QStringLiteral("NewCmdFactory")));
            ASSERT_NE(factory, nullptr) << type;
            run(factory(model, model->getType(QLatin1String(type))));
        };
    }

    GKReplicationNewCmd* replications(GKExperiment* experiment, int count, bool result)
    {
        auto* command = new GKReplicationNewCmd();
        command->setExperiment(experiment);
        command->setData(count, result, false, true, 100);
        return command;
    }
};

TEST_F(GKScenarioCommandTableTest, EveryCommandUndoesAndRedoesToTheSameModel)
{
    struct Row
    {
        const char* name;
        // Builds what the command needs (outside the history) and returns the step to run.
        std::function<std::function<void()>()> prepare;
    };
    const Row rows[] = {
        { "new scenario from the factory", [&] { return factoryStep("GKScenario"); } },
        { "new strategy from the factory", [&] { return factoryStep("GKStrategy"); } },
        { "new traffic condition from the factory", [&] { return factoryStep("GKTrafficCondition"); } },
        { "new real data set from the factory", [&] { return factoryStep("GKRealDataSet"); } },
        { "new script from the factory", [&] { return factoryStep("GKScript"); } },
        { "new scenario in a sub-network",
            [&] {
                auto* net = create<GKProblemNet>("GKProblemNet");
                net->getCreateRootFolder();
                return [this, net] {
                    auto* command = new GKScenarioNewCmd();
                    command->setProblemNet(net);
                    run(command);
                    auto* scenario = dynamic_cast<GKScenario*>(command->createdObject());
                    ASSERT_NE(scenario, nullptr);
                    EXPECT_EQ(scenario->getProblemNet(), net);
                    EXPECT_TRUE(net->getRootFolder()
                                    ->findFolder(QStringLiteral("GKProblemNet::top::scenarios"))
                                    ->getContents()
                                    .contains(scenario));
                };
            } },
        { "delete a scenario with an experiment",
            [&] {
                GKScenario* scenario = newScenario();
                newExperiment(scenario);
                return [this, scenario] { deleteObjects({ scenario }); };
            } },
        { "delete a real data set two scenarios use",
            [&] {
                auto* data = filed<GKRealDataSet>("GKRealDataSet", "GKModel::realDataSets");
                for (int i = 0; i < 2; ++i)
                    newScenario()->setRealDataSet(data);
                return [this, data] { deleteObjects({ data }); };
            } },
        { "delete a strategy in the middle of a scenario's list",
            [&] {
                GKScenario* scenario = newScenario();
                auto* first = filed<GKStrategy>("GKStrategy", "GKModel::strategies");
                auto* strategy = filed<GKStrategy>("GKStrategy", "GKModel::strategies");
                auto* condition
                    = filed<GKTrafficCondition>("GKTrafficCondition", "GKModel::trafficConditions");
                scenario->addStrategy(first);
                scenario->addStrategy(strategy);
                scenario->addTrafficCondition(condition);
                return [this, strategy, scenario] {
                    deleteObjects({ strategy });
                    EXPECT_EQ(scenario->getStrategiesAndConditions().size(), 2);
                };
            } },
        { "delete a traffic condition",
            [&] {
                GKScenario* scenario = newScenario();
                auto* condition
                    = filed<GKTrafficCondition>("GKTrafficCondition", "GKModel::trafficConditions");
                scenario->addTrafficCondition(condition);
                scenario->addStrategy(filed<GKStrategy>("GKStrategy", "GKModel::strategies"));
                return [this, condition] { deleteObjects({ condition }); };
            } },
        { "new replications with a new average",
            [&] {
                GKExperiment* experiment = newExperiment(newScenario());
                return [this, experiment] {
                    GKReplicationNewCmd* command = replications(experiment, 3, true);
                    run(command);
                    ASSERT_EQ(command->getReplications().size(), 3);
                    EXPECT_EQ(command->getReplications().at(2)->getDBId(), 102u);
                    ASSERT_NE(command->getResult(), nullptr);
                    EXPECT_EQ(command->getResult()->getReplications(), command->getReplications());
                    EXPECT_EQ(experiment->getRootFolder()->getContents().last(), command->getResult());
                    EXPECT_EQ(experiment->getNbReplications(), 3);
                    EXPECT_EQ(experiment->getNbResults(), 1);
                };
            } },
        { "delete a replication an average combines, and the experiment",
            [&] {
                GKExperiment* experiment = newExperiment(newScenario());
                GKReplicationNewCmd* command = replications(experiment, 3, true);
                run(command);
                GKReplication* middle = command->getReplications().at(1);
                return [this, middle, experiment] { deleteObjects({ middle, experiment }); };
            } },
        { "delete one replication",
            [&] {
                GKExperiment* experiment = newExperiment(newScenario());
                GKReplicationNewCmd* command = replications(experiment, 3, true);
                run(command);
                GKReplication* middle = command->getReplications().at(1);
                GKExperimentResult* result = command->getResult();
                return [this, middle, result] {
                    deleteObjects({ middle });
                    EXPECT_EQ(result->getReplications().size(), 2);
                };
            } },
        { "delete an O/D route used by a matrix",
            [&] {
                auto* configuration = create<GKCentroidConfiguration>("GKCentroidConfiguration");
                auto* matrix = create<GKODMatrix>("GKODMatrix");
                configuration->addODMatrix(matrix);
                GKODRoute* route = nullptr;
                for (int i = 0; i < 3; ++i) {
                    auto* made = create<GKODRoute>("GKODRoute");
                    configuration->addRoute(made);
                    matrix->setRoutePercentage(made, 10.0f * float(i + 1));
                    if (i == 1)
                        route = made;
                }
                return [this, route, matrix] {
                    deleteObjects({ route });
                    EXPECT_EQ(matrix->getRoutes().size(), 2);
                };
            } },
        { "delete a section and a centroid a scenario gathers statistics for",
            [&] {
                GKScenario* scenario = newScenario();
                GKSection* a = newSection(polyline({ GKPoint(0, 0, 0), GKPoint(50, 0, 0) }), 1);
                GKSection* b = newSection(polyline({ GKPoint(0, 10, 0), GKPoint(50, 10, 0) }), 1);
                model->getGeoModel().add(layer, a);
                model->getGeoModel().add(layer, b);
                auto* centroid = placed<GKCentroid>("GKCentroid");
                GKScenarioInputData& in = scenario->getInputData();
                in.setAllSectStatistics(false);
                in.setMatrixStatistics(true);
                in.addSectListStatistics(a);
                in.addSectListStatistics(b);
                GKPairStat pair;
                pair.origin = centroid;
                in.addPairListStatistics(pair);
                return [this, a, centroid, scenario] {
                    deleteObjects({ a, centroid });
                    EXPECT_EQ(scenario->getInputData().getSectListStatistics().size(), 1);
                    EXPECT_TRUE(scenario->getInputData().getPairListStatistics().isEmpty());
                };
            } },
        { "delete a section that starts one route and is twice in another",
            [&] {
                GKSection* a = newSection(polyline({ GKPoint(0, 20, 0), GKPoint(50, 20, 0) }), 1);
                GKSection* b = newSection(polyline({ GKPoint(0, 30, 0), GKPoint(50, 30, 0) }), 1);
                model->getGeoModel().add(layer, a);
                model->getGeoModel().add(layer, b);
                auto* first = filed<GKStatStream>("GKStatStream", "GKModel::statStreams");
                first->setRoute({ a, b });
                auto* twice = filed<GKStatStream>("GKStatStream", "GKModel::statStreams");
                twice->setRoute({ b, a, b, a });
                return [this, a, first, twice, b] {
                    deleteObjects({ a });
                    EXPECT_EQ(first->getRoute(), QVector<GKSection*> { b });
                    EXPECT_EQ(twice->getRoute(), (QVector<GKSection*> { b, b }));
                };
            } },
        { "delete an initial state an experiment starts from",
            [&] {
                GKExperiment* experiment = newExperiment(newScenario());
                auto* snapshot = filed<GKDynamicTrafficSnapshot>(
                    "GKDynamicTrafficSnapshot", "GKModel::trafficSnapshots");
                experiment->setTrafficSnapshot(snapshot);
                return [this, snapshot, experiment] {
                    deleteObjects({ snapshot });
                    EXPECT_EQ(experiment->getTrafficSnapshot(), nullptr);
                };
            } },
        { "cut a section a route and a traffic state use",
            [&] {
                GKSection* a = newSection(polyline({ GKPoint(0, 40, 0), GKPoint(100, 40, 0) }), 2);
                model->getGeoModel().add(layer, a);
                filed<GKStatStream>("GKStatStream", "GKModel::statStreams")->setRoute({ a });
                create<GKTrafficState>("GKTrafficState")->setEntranceFlow(a, nullptr, 100.0f);
                return [this, a] {
                    auto* step = new GKCutMultipleCmd();
                    step->add(a->getCutCmd(GKPoint(50, 20, 0), GKPoint(50, 60, 0), true));
                    ASSERT_EQ(step->size(), 1);
                    run(step);
                };
            } },
        { "delete a section traffic states and actions use",
            [&] {
                GKSection* s = newSection(polyline({ GKPoint(0, 60, 0), GKPoint(50, 60, 0) }), 1);
                GKSection* m = newSection(polyline({ GKPoint(60, 60, 0), GKPoint(100, 60, 0) }), 1);
                model->getGeoModel().add(layer, s);
                model->getGeoModel().add(layer, m);
                auto* onIt = create<GKTrafficState>("GKTrafficState");
                onIt->setEntranceFlow(s, nullptr, 300.0f);
                onIt->setUseInputTurnings(s, true);
                onIt->setEntranceFlow(m, nullptr, 50.0f);
                auto* fromIt = create<GKTrafficState>("GKTrafficState");
                fromIt->setKeepFlowPercentage(m, s, 40.0f);
                auto* towardsIt = create<GKTrafficState>("GKTrafficState");
                towardsIt->setTurningPercentage(m, s, nullptr, 25.0f);
                auto* without = create<GKTrafficState>("GKTrafficState");
                without->setEntranceFlow(m, nullptr, 10.0f);
                auto* policy = create<GKPolicy>("GKPolicy");
                policy->getCreateRootFolder();
                GKSectionChange* onSection = nullptr;
                GKForceTurning* towards = nullptr;
                for (auto kind :
                    { GKScenarioChangeNewCmd::eSpeedChange, GKScenarioChangeNewCmd::eForceTurning }) {
                    auto* command = new GKScenarioChangeNewCmd();
                    command->setPolicy(policy, kind);
                    run(command);
                    if (kind == GKScenarioChangeNewCmd::eSpeedChange)
                        onSection = dynamic_cast<GKSectionChange*>(command->createdObject());
                    else
                        towards = dynamic_cast<GKForceTurning*>(command->createdObject());
                }
                onSection->setSection(s);
                towards->setSection(m);
                towards->setNextSection(s);
                return [this, s, m, onIt, fromIt, towardsIt, without, onSection, towards] {
                    deleteObjects({ s });
                    for (GKTrafficState* state : { onIt, fromIt, towardsIt })
                        EXPECT_FALSE(state->use(s));
                    EXPECT_FALSE(onIt->useInputTurnings(s));
                    EXPECT_FLOAT_EQ(onIt->getEntranceFlow(m, nullptr), 50.0f);
                    EXPECT_FLOAT_EQ(without->getEntranceFlow(m, nullptr), 10.0f);
                    EXPECT_FALSE(alive(onSection));
                    EXPECT_FALSE(alive(towards));
                    model->getCommander().undoCommand();
                    EXPECT_TRUE(onIt->useInputTurnings(s));
                    EXPECT_FLOAT_EQ(fromIt->getKeepFlowPercentage(m, s), 40.0f);
                    EXPECT_FLOAT_EQ(towardsIt->getTurningPercentage(m, s, nullptr), 25.0f);
                    EXPECT_EQ(onSection->getSection(), s);
                    EXPECT_EQ(towards->getNextSection(), s);
                    model->getCommander().doCommand();
                };
            } },
        { "delete what an experiment names",
            [&] {
                GKExperiment* experiment = newExperiment(newScenario());
                auto* vehicle = create<GKVehicle>("GKVehicle");
                auto* policy = create<GKPolicy>("GKPolicy");
                auto* demand = create<GKTrafficDemand>("GKTrafficDemand");
                // Outside the layer: a loose centroid there would leave it when a configuration is switched.
                auto* centroid = create<GKCentroid>("GKCentroid");
                auto* other = create<GKCentroid>("GKCentroid");
                GKSection* section = newSection(polyline({ GKPoint(0, 90, 0), GKPoint(50, 90, 0) }), 1);
                model->getGeoModel().add(layer, section);
                experiment->setDataValue(
                    model->getColumn(QStringLiteral("GKExperiment::reactionTimeTypeAtt")), 1);
                experiment->setDataValue(
                    model->getColumn(QStringLiteral("GKExperiment::routeChoiceTypeAtt")), 2);
                experiment->addPolicy(create<GKPolicy>("GKPolicy"));
                experiment->addPolicy(policy);
                experiment->addPolicy(create<GKPolicy>("GKPolicy"));
                experiment->setWarmupDemand(demand);
                experiment->setArrivalType(centroid, GKExperiment::eUniform);
                experiment->setArrivalType(other, GKExperiment::eNormal);
                experiment->setArrivalType(section, GKExperiment::eConstant);
                experiment->setODRoutesPercentage(vehicle, 30.0f);
                experiment->setEnRouteForODRoutesPercentage(vehicle, 10.0f);
                experiment->setVariableReactionTimes(vehicle, { { 0.8f, 1.0f, 1.2f, 1.0f } });
                auto* function = create<GKFunctionCost>("GKFunctionCost");
                function->setFunctionType(GKFunctionCost::eRouteChoice);
                experiment->setDataValueObject(
                    model->getColumn(QStringLiteral("GKExperiment::userFunctionAtt")), function);
                GKReplication* pastCosts = create<GKReplication>("GKReplication");
                newExperiment(newScenario())->addReplication(pastCosts);
                experiment->setDataValueObject(
                    model->getColumn(QStringLiteral("GKExperiment::pastCostReplicationAtt")), pastCosts);
                experiment->addRouteChoiceODParameter(GKExperimentODParameters(other, centroid));
                experiment->addRouteChoiceODParameter(GKExperimentODParameters(other, other));
                return [this, experiment, vehicle, policy, demand, centroid, section, function, pastCosts] {
                    deleteObjects({ vehicle, policy, demand, centroid, section, function, pastCosts });
                    for (const char* name :
                        { "GKExperiment::userFunctionAtt", "GKExperiment::pastCostReplicationAtt" })
                        EXPECT_EQ(
                            experiment->getDataValueObject(model->getColumn(QLatin1String(name))), nullptr);
                    EXPECT_EQ(experiment->getPolicies().size(), 2);
                    EXPECT_EQ(experiment->getWarmupDemand(), nullptr);
                    EXPECT_EQ(experiment->getArrivalsType().size(), 1);
                    EXPECT_TRUE(experiment->getVariableReactionTimes().isEmpty());
                    for (GKExperiment::Percentages* shares : experiment->getAllPercentages())
                        EXPECT_TRUE(shares->isEmpty());
                    EXPECT_EQ(experiment->getRouteChoiceODParameters().size(), 1);
                    model->getCommander().undoCommand();
                    EXPECT_EQ(experiment->getPolicies().at(1), policy);
                    EXPECT_EQ(experiment->getArrivalType(centroid), GKExperiment::eUniform);
                    EXPECT_FLOAT_EQ(experiment->getODRoutesPercentage(vehicle), 30.0f);
                    EXPECT_EQ(experiment->getRouteChoiceODParameters().size(), 2);
                    model->getCommander().doCommand();
                };
            } },
        { "new centroid with a new configuration",
            [&] {
                return [this] {
                    auto* command = new GKCentroidNewCmd();
                    command->setData(GKPoint(5, 5, 0), nullptr);
                    run(command);
                    ASSERT_NE(command->createdObject(), nullptr);
                    EXPECT_NE(model->getActiveCentroidConfiguration(false), nullptr);
                };
            } },
        { "new centroid in a configuration",
            [&] {
                auto* configuration = create<GKCentroidConfiguration>("GKCentroidConfiguration");
                auto* matrix = create<GKODMatrix>("GKODMatrix");
                configuration->addODMatrix(matrix);
                return [this, configuration, matrix] {
                    auto* command = new GKCentroidNewCmd();
                    command->setData(GKPoint(5, 5, 0), configuration);
                    run(command);
                    EXPECT_EQ(configuration->getCentroids().size(), 1);
                    EXPECT_EQ(matrix->getValues()->getSize(), 1u);
                };
            } },
        { "new policy action",
            [&] {
                auto* policy = create<GKPolicy>("GKPolicy");
                policy->getCreateRootFolder();
                return [this, policy] {
                    auto* command = new GKScenarioChangeNewCmd();
                    command->setPolicy(policy, GKScenarioChangeNewCmd::eSpeedChange);
                    run(command);
                    ASSERT_NE(command->createdObject(), nullptr);
                    EXPECT_TRUE(command->createdObject()->isA(QStringLiteral("GKSpeedChange")));
                };
            } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::function<void()> step = row.prepare();
        model->getCommander().addCommand(nullptr);
        // Storing makes folders some objects create on first use; let the first digest make them.
        digest();
        expectUndoRedo(step);
    }
}

TEST_F(GKScenarioCommandTableTest, AnAverageGivenFromOutsideStaysInTheModel)
{
    GKExperiment* experiment = newExperiment(newScenario());
    auto* result = create<GKExperimentResult>("GKExperimentResult");
    experiment->addReplication(result);
    {
        GKReplicationNewCmd* command = replications(experiment, 2, false);
        command->setData(2, false, true, false, 0);
        command->setResult(result);
        run(command);
        EXPECT_EQ(result->getReplications().size(), 2);
        EXPECT_EQ(command->createdObject()->getDBId(), command->createdObject()->getId());
        EXPECT_TRUE(command->createdObject()->getUseExternalId());
        model->getCommander().undoCommand();
        EXPECT_TRUE(result->getReplications().isEmpty());
        EXPECT_EQ(model->getCatalog().find(result->getId()), result);
        // Forgetting the undone step frees its replications, never the average.
        model->getCommander().addCommand(nullptr);
    }
    EXPECT_EQ(experiment->getNbResults(), 1);
    EXPECT_EQ(experiment->getNbReplications(), 0);
}
