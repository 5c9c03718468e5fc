#include "kernel/commands/network/GKCenConnectionNewCmd.h"
#include "kernel/commands/network/GKCentroidNewCmd.h"
#include "kernel/commands/network/GKNodeNewCmd.h"
#include "kernel/commands/network/GKPolylineToGKSectionCmd.h"
#include "kernel/commands/network/GKSectionNewCmd.h"
#include "kernel/commands/scenario/GKReplicationNewCmd.h"
#include "kernel/commands/scenario/GKScenarioChangeNewCmd.h"
#include "kernel/commands/scenario/GKScenarioNewCmd.h"
#include "kernel/commands/shapes/GKBezierCurveNewVertexCmd.h"
#include "kernel/commands/shapes/GKBezierCurveTranslateVertexCmd.h"
#include "kernel/commands/shapes/GKCutMultipleCmd.h"
#include "kernel/commands/shapes/GKGeoObjectCutCmd.h"
#include "kernel/commands/shapes/GKGroupCmd.h"
#include "kernel/commands/shapes/GKPolylineNewVertexCmd.h"
#include "kernel/control/GKControlPlan.h"
#include "kernel/control/GKControlPlanSignal.h"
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
#include "kernel/demand/GKVehicleClass.h"
#include "kernel/geometry/GKGeoObjectGroup.h"
#include "kernel/geometry/GKPolygon.h"
#include "kernel/network/GKCentroid.h"
#include "kernel/network/GKProblemNet.h"
#include "kernel/network/GKStatStream.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKForceTurning.h"
#include "kernel/scenario/GKLaneClosingChange.h"
#include "kernel/scenario/GKPolicy.h"
#include "kernel/scenario/GKRealDataSet.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKScenario.h"
#include "kernel/scenario/GKScenarioChange.h"
#include "kernel/scenario/GKStrategy.h"
#include "kernel/scenario/GKTrafficCondition.h"
#include "kernel/scenario/GKTrafficState.h"
#include "kernel/scenario/GKTrigger.h"
#include "kernel/scenario/GKTurningClosingChange.h"
#include "kernel/tests/commands/CommandTestSupport.h"

// Every undoable command of the network editing, the deletions and the scenario, replication and
// demand-object families: do gives D1, undo D0, redo D1 with the same ids.
class GKCommandTableTest : public CommandModelTest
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

    GKGeoObjectGroup* group(std::initializer_list<GKGeoObject*> members)
    {
        auto* command = new GKGroupCmd();
        command->setData(QList<GKObject*>(members.begin(), members.end()));
        run(command);
        return command->getGroup();
    }

    /// A cubic curve in the layer from (x, 0) to (x + 30, 10).
    GKBezierCurve* curve(double x)
    {
        auto* made = placed<GKBezierCurve>("GKBezierCurve");
        made->setFromPoints(polyline({ GKPoint(x, 0, 0), GKPoint(x + 10, 0, 0), GKPoint(x + 20, 10, 0),
                                GKPoint(x + 30, 10, 0) }),
            GKBezierCurve::eCubic);
        return made;
    }

    GKScenarioChange* newAction(GKPolicy* policy, GKScenarioChangeNewCmd::GKScenarioChangeNewCmdType kind)
    {
        auto* command = new GKScenarioChangeNewCmd();
        command->setPolicy(policy, kind);
        run(command);
        return command->createdObject();
    }

    GKPolicy* newPolicy()
    {
        auto* policy = create<GKPolicy>("GKPolicy");
        policy->getCreateRootFolder();
        return policy;
    }

    /// Sections a from the west into a node, b and c out of it, with a signal of both turnings in a plan's
    /// junction; y places the three apart from other rows.
    struct Junction
    {
        GKSection *a, *b, *c;
        GKTurning *ab, *ac;
        GKNode* node;
    };
    Junction junction(double y)
    {
        Junction j;
        j.a = section({ GKPoint(0, y, 0), GKPoint(100, y, 0) });
        j.b = section({ GKPoint(110, y, 0), GKPoint(200, y, 0) });
        j.c = section({ GKPoint(110, y + 5, 0), GKPoint(110, y + 60, 0) });
        j.ab = connect(j.a, j.b);
        j.ac = connect(j.a, j.c);
        j.node = j.ab->getNode();
        create<GKControlPlan>("GKControlPlan")->createControlJunction(j.node->getId());
        auto* signal = dynamic_cast<GKControlPlanSignal*>(
            GKSystem::newObject(QStringLiteral("GKControlPlanSignal"), model, -1, false));
        signal->addTurning(j.ab);
        signal->addTurning(j.ac);
        j.node->addSignal(signal);
        return j;
    }

    /// "Delete Selection" of the objects; the points of a polyline are picked after the object.
    std::function<void()> selectionStep(std::vector<GKGeoObject*> objects, GKPolyline* withPoints = nullptr,
        QVector<unsigned int> points = {})
    {
        return [this, objects, withPoints, points] {
            GKSelection& selection = model->getGeoModel().getSelection();
            for (GKGeoObject* object : objects)
                selection.select(object);
            for (unsigned int index : points)
                withPoints->selectedPoint(index, true);
            selection.remove();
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

TEST_F(GKCommandTableTest, EveryCommandUndoesAndRedoesToTheSameModel)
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
        { "group two shapes",
            [&] {
                GKPolyline* a = line(1000);
                GKPolyline* b = line(1030);
                return [this, a, b] { EXPECT_NE(group({ a, b }), nullptr); };
            } },
        { "ungroup",
            [&] {
                GKGeoObjectGroup* made = group({ line(1060), line(1090) });
                return [this, made] {
                    auto* command = new GKUnGroupCmd();
                    command->setData(QList<GKObject*> { made });
                    run(command);
                };
            } },
        { "delete one member of a group of two",
            [&] {
                GKPolyline* a = line(1120);
                GKGeoObjectGroup* made = group({ a, line(1150) });
                return [this, a, made] {
                    deleteObjects({ a });
                    EXPECT_FALSE(alive(made));
                };
            } },
        { "delete a group object, which goes back to its place in the layer",
            [&] {
                GKGeoObjectGroup* made = group({ line(1160), line(1170) });
                line(1180);
                return [this, made] {
                    deleteObjects({ made });
                    EXPECT_FALSE(alive(made));
                };
            } },
        { "delete a folder with its contents",
            [&] {
                GKFolder* folder = GKSystem::getSystem().createFolder(
                    model->getCreateRootFolder(), QStringLiteral("user folder"), false, nullptr);
                auto* content = create<GKFunctionCost>("GKFunctionCost");
                folder->append(content);
                GKFolder* inner
                    = GKSystem::getSystem().createFolder(folder, QStringLiteral("inner"), false, nullptr);
                inner->append(create<GKFunctionCost>("GKFunctionCost"));
                return [this, folder, content] {
                    deleteObjects({ folder });
                    EXPECT_FALSE(alive(content));
                };
            } },
        { "delete vertices of a polyline, and a shape all of whose vertices are selected",
            [&] {
                GKPolyline* shape = line(1200);
                shape->setPoints(polyline(
                    { GKPoint(1200, 0, 0), GKPoint(1210, 0, 0), GKPoint(1220, 5, 0), GKPoint(1230, 0, 0) }));
                GKPolyline* whole = line(1250);
                return [this, shape, whole] {
                    GKSelection& selection = model->getGeoModel().getSelection();
                    selection.select(shape);
                    selection.select(whole);
                    shape->selectedPoint(1, true);
                    for (unsigned int i = 0; i < whole->nbPoints(); ++i)
                        whole->selectedPoint(i, true);
                    selection.remove();
                    EXPECT_EQ(shape->nbPoints(), 3u);
                    EXPECT_FALSE(alive(whole));
                };
            } },
        { "delete a vertex of a curve and of a section",
            [&] {
                auto* bent = placed<GKBezierCurve>("GKBezierCurve");
                bent->setFromPoints(polyline({ GKPoint(1260, 0, 0), GKPoint(1270, 0, 0), GKPoint(1280, 10, 0),
                                        GKPoint(1290, 10, 0), GKPoint(1295, 20, 0) }),
                    GKBezierCurve::eCubic);
                GKSection* road = section({ GKPoint(1260, 40, 0), GKPoint(1280, 40, 0), GKPoint(1300, 45, 0),
                    GKPoint(1320, 40, 0) });
                return [this, bent, road] {
                    GKSelection& selection = model->getGeoModel().getSelection();
                    selection.select(bent);
                    selection.select(road);
                    bent->selectedPoint(3, true);
                    road->selectedPoint(1, true);
                    selection.remove();
                    EXPECT_TRUE(alive(bent));
                    EXPECT_TRUE(alive(road));
                    EXPECT_EQ(road->nbPoints(), 3u);
                };
            } },
        { "new vertex of a polyline",
            [&] {
                GKPolyline* shape = line(1300);
                return [this, shape] {
                    auto* command = new GKPolylineNewVertexCmd();
                    command->setPol(shape, GKPoint(1305, 3, 0), 1);
                    run(command);
                };
            } },
        { "new points of two curves",
            [&] {
                GKBezierCurve* bent = curve(1400);
                GKBezierCurve* other = curve(1400);
                return [this, bent, other] {
                    auto* command = new GKBezierCurveNewVertexCmd();
                    command->addPol(bent, GKPoint(1415, 5, 0), 2, true);
                    command->addPol(other, GKPoint(1425, 10, 0), 3, false);
                    run(command);
                };
            } },
        { "move vertices of a curve",
            [&] {
                GKBezierCurve* bent = curve(1500);
                return [this, bent] {
                    auto* command = new GKBezierCurveTranslateVertexCmd();
                    command->setData(bent, { 1, 2 }, GKPoint(2, 1, 0));
                    run(command);
                };
            } },
        { "cut a polyline, a polygon and a curve in one step",
            [&] {
                auto* shape = placed<GKPolyline>("GKPolyline");
                shape->setPoints(polyline({ GKPoint(1600, 0, 0), GKPoint(1610, 0, 0), GKPoint(1620, 0, 0) }));
                auto* square = placed<GKPolygon>("GKPolygon");
                square->setPoints(polyline({ GKPoint(1600, -5, 0), GKPoint(1630, -5, 0), GKPoint(1630, 5, 0),
                    GKPoint(1600, 5, 0) }));
                auto* bent = placed<GKBezierCurve>("GKBezierCurve");
                bent->setFromPoints(
                    polyline({ GKPoint(1600, 2, 0), GKPoint(1640, 2, 0) }), GKBezierCurve::eSegment);
                return [this, shape, square, bent] {
                    const GKPoint p1(1615, -10, 0);
                    const GKPoint p2(1615, 10, 0);
                    auto* command = new GKCutMultipleCmd();
                    command->add(shape->getCutCmd(p1, p2, true));
                    command->add(square->getCutCmd(p1, p2, true));
                    command->add(bent->getCutCmd(p1, p2, true));
                    EXPECT_EQ(command->size(), 3);
                    run(command);
                };
            } },
        { "new section",
            [&] {
                create<GKRoadType>("GKRoadType");
                return [this] {
                    auto* command = new GKSectionNewCmd();
                    command->setPoints(2, 3.5f,
                        polyline({ GKPoint(1700, 0, 0), GKPoint(1750, 0, 0), GKPoint(1780, 30, 0) }), layer);
                    run(command);
                    ASSERT_NE(command->createdObject(), nullptr);
                };
            } },
        { "convert a polyline with a selected vertex to a section",
            [&] {
                GKPolyline* converted = line(1800);
                converted->selectedPoint(1, true);
                return [this, converted] {
                    auto* command = new GKPolylineToGKSectionCmd();
                    command->setPoints(converted, 2, 3.0f, converted->getPoints());
                    run(command);
                    EXPECT_FALSE(alive(converted));
                };
            } },
        { "new node",
            [&] {
                return [this] {
                    auto* command = new GKNodeNewCmd();
                    command->setPosition(GKPoint(1900, 5, 0));
                    run(command);
                };
            } },
        { "new turning between free sections",
            [&] {
                GKSection* d = section({ GKPoint(2000, 0, 0), GKPoint(2050, 0, 0) });
                GKSection* e = section({ GKPoint(2060, 0, 0), GKPoint(2100, 0, 0) });
                return [this, d, e] { EXPECT_NE(connect(d, e), nullptr); };
            } },
        { "delete a turning of a signal",
            [&] {
                const Junction j = junction(2200);
                return selectionStep({ j.ac });
            } },
        { "delete a section with one of its turnings",
            [&] {
                const Junction j = junction(2400);
                return selectionStep({ j.ab, j.b });
            } },
        { "delete a turning with selected points, and its section",
            [&] {
                const Junction j = junction(2600);
                return selectionStep({ j.ab, j.b }, j.ab, { 1 });
            } },
        { "delete a node with a selected turning",
            [&] {
                const Junction j = junction(2800);
                return selectionStep({ j.node, j.ab });
            } },
        { "delete the sections of a node",
            [&] {
                const Junction j = junction(3000);
                return selectionStep({ j.b, j.c, j.a });
            } },
        { "delete a section that actions of each kind name",
            [&] {
                const Junction j = junction(3200);
                GKPolicy* policy = newPolicy();
                auto* closure = dynamic_cast<GKLaneClosingChange*>(
                    newAction(policy, GKScenarioChangeNewCmd::eLaneClosing));
                closure->setSection(j.a);
                auto* from = dynamic_cast<GKTurningClosingChange*>(
                    newAction(policy, GKScenarioChangeNewCmd::eTurningClosing));
                from->setFromSection(j.a);
                from->setToSection(j.b);
                from->setSpecificLanes({ 1 });
                auto* into = dynamic_cast<GKTurningClosingChange*>(
                    newAction(policy, GKScenarioChangeNewCmd::eTurningClosing));
                into->setFromSection(j.b);
                into->setToSection(j.a);
                auto* elsewhere = dynamic_cast<GKTurningClosingChange*>(
                    newAction(policy, GKScenarioChangeNewCmd::eTurningClosing));
                elsewhere->setFromSection(j.b);
                elsewhere->setToSection(j.c);
                return [this, j, policy, closure, from, into, elsewhere] {
                    deleteObjects({ j.a });
                    for (GKScenarioChange* gone :
                        std::initializer_list<GKScenarioChange*> { closure, from, into })
                        EXPECT_FALSE(alive(gone));
                    EXPECT_TRUE(alive(elsewhere));
                    model->getCommander().undoCommand();
                    EXPECT_EQ(from->getFromSection(), j.a);
                    EXPECT_EQ(from->getSpecificLanes(), QVector<quint32> { 1 });
                    EXPECT_EQ(policy->getChanges()->getContents().size(), 4);
                    model->getCommander().doCommand();
                };
            } },
        { "cut a section with a node at its far end",
            [&] {
                const Junction j = junction(3400);
                return [this, j] {
                    auto* step = new GKCutMultipleCmd();
                    step->add(j.a->getCutCmd(GKPoint(50, 3380, 0), GKPoint(50, 3420, 0), true));
                    ASSERT_EQ(step->size(), 1);
                    run(step);
                };
            } },
        { "connect a centroid to a section",
            [&] {
                auto* centroid = placed<GKCentroid>("GKCentroid");
                centroid->setFromPosition(GKPoint(3500, 20, 0));
                GKSection* target = section({ GKPoint(3500, 0, 0), GKPoint(3550, 0, 0) });
                return [this, centroid, target] {
                    auto* command = new GKCenConnectionNewCmd();
                    command->setData(centroid, target);
                    run(command);
                    EXPECT_NE(centroid->getConnections(), nullptr);
                };
            } },
        { "delete a centroid that matrices, routes and actions name",
            [&] {
                auto* configuration = create<GKCentroidConfiguration>("GKCentroidConfiguration");
                auto* matrix = create<GKODMatrix>("GKODMatrix");
                configuration->addODMatrix(matrix);
                GKCentroid* ends[3];
                for (GKCentroid*& end : ends) {
                    end = placed<GKCentroid>("GKCentroid");
                    configuration->addCentroid(end);
                }
                matrix->setTrips(ends[0], ends[1], 12.5);
                matrix->setTrips(ends[2], ends[0], 3);
                auto* route = create<GKODRoute>("GKODRoute");
                configuration->addRoute(route);
                route->setCentroids(ends[0], ends[1]);
                GKPolicy* policy = newPolicy();
                auto* closing = dynamic_cast<GKTurningClosingChange*>(
                    newAction(policy, GKScenarioChangeNewCmd::eTurningClosing));
                closing->setOriginCentroid(ends[0]);
                closing->setDestinationCentroid(ends[0]);
                return [this, ends, closing] {
                    deleteObjects({ ends[0] });
                    EXPECT_EQ(closing->getOriginCentroid(), nullptr);
                    EXPECT_EQ(closing->getDestinationCentroid(), nullptr);
                    model->getCommander().undoCommand();
                    EXPECT_EQ(closing->getOriginCentroid(), ends[0]);
                    EXPECT_EQ(closing->getDestinationCentroid(), ends[0]);
                    model->getCommander().doCommand();
                };
            } },
        { "delete a centroid configuration with its matrix",
            [&] {
                auto* configuration = create<GKCentroidConfiguration>("GKCentroidConfiguration");
                auto* matrix = create<GKODMatrix>("GKODMatrix");
                configuration->addODMatrix(matrix);
                auto* centroid = create<GKCentroid>("GKCentroid");
                configuration->addCentroid(centroid);
                matrix->setTrips(centroid, centroid, 4);
                return [this, configuration] { deleteObjects({ configuration }); };
            } },
        { "delete a matrix a demand schedules and the vehicle it carries",
            [&] {
                auto* vehicle = create<GKVehicle>("GKVehicle");
                auto* matrix = create<GKODMatrix>("GKODMatrix");
                matrix->setVehicle(vehicle);
                auto* demand = create<GKTrafficDemand>("GKTrafficDemand");
                GKScheduleDemandItem entry;
                entry.setTrafficDemandItem(matrix);
                demand->addToSchedule(entry);
                return [this, matrix, vehicle] { deleteObjects({ matrix, vehicle }); };
            } },
        { "delete a traffic demand a scenario uses, and a traffic state",
            [&] {
                auto* demand = create<GKTrafficDemand>("GKTrafficDemand");
                newScenario()->setDemand(demand);
                auto* state = create<GKTrafficState>("GKTrafficState");
                return [this, demand, state] { deleteObjects({ demand, state }); };
            } },
        { "delete a vehicle class a vehicle and an action name",
            [&] {
                auto* heavy = create<GKVehicleClass>("GKVehicleClass");
                create<GKVehicle>("GKVehicle")->addVehicleClass(heavy);
                newAction(newPolicy(), GKScenarioChangeNewCmd::eSpeedChange)->setVehicleClass(heavy);
                return [this, heavy] { deleteObjects({ heavy }); };
            } },
        { "delete a policy of a strategy with its actions, and a trigger it starts on",
            [&] {
                auto* strategy = filed<GKStrategy>("GKStrategy", "GKModel::strategies");
                GKPolicy* policy = newPolicy();
                strategy->addPolicy(policy);
                newAction(policy, GKScenarioChangeNewCmd::eTurningClosing);
                newAction(policy, GKScenarioChangeNewCmd::eDemandModification);
                auto* trigger = create<GKTrigger>("GKTrigger");
                policy->setStartTrigger(trigger);
                return [this, policy, trigger] { deleteObjects({ trigger, policy }); };
            } },
        { "delete one action of a policy",
            [&] {
                GKPolicy* policy = newPolicy();
                newAction(policy, GKScenarioChangeNewCmd::eSpeedChange);
                GKScenarioChange* middle = newAction(policy, GKScenarioChangeNewCmd::eTurningClosing);
                newAction(policy, GKScenarioChangeNewCmd::eControlPlanChange);
                return [this, middle] { deleteObjects({ middle }); };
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
        // Grouping leaves its group selected: no row deletes what an earlier one selected.
        model->getGeoModel().getSelection().deselectAll();
        const std::function<void()> step = row.prepare();
        model->getCommander().addCommand(nullptr);
        // Storing makes folders some objects create on first use; let the first digest make them.
        digest();
        expectUndoRedo(step);
    }
}

TEST_F(GKCommandTableTest, AnAverageGivenFromOutsideStaysInTheModel)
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
