#include "kernel/commands/network/GKSectionNewCmd.h"
#include "kernel/commands/control/GKControlPlanNewCmd.h"
#include "kernel/commands/network/GKPolylineToGKSectionCmd.h"
#include "kernel/control/GKControlPlan.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKSystem.h"
#include "kernel/tests/commands/CommandTestSupport.h"

class GKSectionNewCmdTest : public CommandModelTest
{
protected:
    GKRoadType* road = nullptr;

    void addRoadType()
    {
        road = create<GKRoadType>("GKRoadType");
        ASSERT_NE(road, nullptr);
    }

    GKPoints bend() const { return polyline({ GKPoint(0, 0, 0), GKPoint(50, 0, 0), GKPoint(80, 30, 0) }); }
};

TEST_F(GKSectionNewCmdTest, ASectionNeedsARoadType)
{
    auto* command = new GKSectionNewCmd();
    command->setPoints(2, 3.5f, bend(), layer);
    EXPECT_EQ(refusal(command), QStringLiteral("No road types available."));
}

TEST_F(GKSectionNewCmdTest, NewSectionGoesIntoTheActiveLayerAndRedoKeepsItsId)
{
    addRoadType();
    GKLayer* other = newLayer();
    model->getGeoModel().setActiveLayer(layer);
    GKSectionNewCmd* command = nullptr;
    expectUndoRedo([&] {
        command = new GKSectionNewCmd();
        command->setPoints(3, 3.25f, bend(), other);
        run(command);
    });
    GKSection* section = command->createdObject();
    ASSERT_NE(section, nullptr);
    EXPECT_TRUE(alive(section));
    EXPECT_EQ(section->getLayer(), layer);
    EXPECT_EQ(section->getNbLanes(), 3);
    EXPECT_FLOAT_EQ(section->getLaneWidth(), 3.25f);
    EXPECT_EQ(section->getRoadType(), road);
    EXPECT_EQ(section->getSegments(),
        (QVector<GKBezierCurve::GKBezierCurveType> { GKBezierCurve::eSegment, GKBezierCurve::eSegment }));
    EXPECT_EQ(section->getOrigin(), nullptr);
    EXPECT_EQ(section->getDestination(), nullptr);
}

TEST_F(GKSectionNewCmdTest, ConvertingAPolylineDeletesItWholeAndUndoPutsItBack)
{
    GKPolyline* before = line(-100);
    GKPolyline* converted = line(0);
    GKPolyline* after = line(100);
    // A selected vertex must not turn the conversion into a vertex deletion.
    converted->selectedPoint(1, true);
    GKPolylineToGKSectionCmd* command = nullptr;
    expectUndoRedo([&] {
        command = new GKPolylineToGKSectionCmd();
        command->setPoints(converted, 2, 3.0f, converted->getPoints());
        run(command);
    });
    EXPECT_FALSE(alive(converted));
    GKSection* section = command->getSectionCommand()->createdObject();
    ASSERT_NE(section, nullptr);
    // Not refused without road types: the section simply has none; it takes the polyline's layer.
    EXPECT_EQ(section->getRoadType(), nullptr);
    EXPECT_EQ(section->getLayer(), converted->getLayer());
    model->getCommander().undoCommand();
    EXPECT_EQ(layer->getObjects().indexOf(converted), layer->getObjects().indexOf(before) + 1);
    EXPECT_EQ(layer->getObjects().indexOf(after), layer->getObjects().indexOf(converted) + 1);
}

TEST_F(GKSectionNewCmdTest, CreationFactoriesAreFoundByTypeNameAndRedoTheSameObjects)
{
    using Factory = GKCommand* (*)(GKModel*, GKType*);
    EXPECT_EQ(GKSystem::getSystem().getSymbol("GKNoSuchTypeNewCmdFactory"), nullptr);
    auto factory = reinterpret_cast<Factory>(GKSystem::getSystem().getSymbol("GKControlPlanNewCmdFactory"));
    ASSERT_NE(factory, nullptr);
    GKFolder* root = model->getCreateRootFolder();
    ASSERT_EQ(root->findFolder(QStringLiteral("GKModel::controlPlans")), nullptr);

    GKControlPlanNewCmd* first = nullptr;
    // The first plan makes its folder; undo takes both away, redo brings the very same ones back.
    expectUndoRedo([&] {
        first = dynamic_cast<GKControlPlanNewCmd*>(factory(model, nullptr));
        run(first);
    });
    GKFolder* folder = root->findFolder(QStringLiteral("GKModel::controlPlans"));
    ASSERT_NE(folder, nullptr);
    model->getCommander().undoCommand();
    EXPECT_EQ(root->findFolder(QStringLiteral("GKModel::controlPlans")), nullptr);
    model->getCommander().doCommand();

    // A second one finds the folder: undo leaves it.
    expectUndoRedo([&] { run(factory(model, nullptr)); });
    model->getCommander().undoCommand();
    EXPECT_EQ(root->findFolder(QStringLiteral("GKModel::controlPlans")), folder);
    EXPECT_EQ(folder->getContents(), (QList<GKObject*> { first->createdObject() }));
}
