// The move and rotate commands of the selection: what they move, their merging and their undo.
#include "gui/tests/support/VemoraGuiTest.h"
#include "gui/tools/GRotationCmd.h"
#include "gui/tools/GTranslationCmd.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSelection.h"
#include "kernel/core/GKSystem.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/geometry/GKPolygon.h"
#include "kernel/network/GKNode.h"
#include "kernel/scene/GK3DSystem.h"
#include "kernel/scene/GKFloor.h"

#include <cmath>

class GMoveCommandsTest : public VemoraGuiTest
{
protected:
    template <typename T> T* add(const char* type, GKLayer* into = nullptr)
    {
        auto* object = dynamic_cast<T*>(GKSystem::newObject(QString::fromLatin1(type), model, -1, true));
        if (object)
            model->getGeoModel().add(into ? into : model->getGeoModel().getActiveLayer(true), object);
        return object;
    }
    GKPolygon* square(GKLayer* into = nullptr)
    {
        auto* made = add<GKPolygon>("GKPolygon", into);
        GKPoints points;
        for (const GKPoint& p :
            { GKPoint(0, 0, 0), GKPoint(10, 0, 0), GKPoint(10, 10, 0), GKPoint(0, 10, 0) })
            points.append(p);
        made->setPoints(points);
        return made;
    }
    GKSelection& selection() { return model->getGeoModel().getSelection(); }
    GKCommander& commander() { return model->getCommander(); }
    void translate(const GKPoint& delta)
    {
        auto* command = new GTranslationCmd();
        command->setDelta(delta);
        delete commander().addCommand(command);
    }
};

TEST_F(GMoveCommandsTest, SuccessiveMovesOfOneSelectionAreOneStepAndNodesStay)
{
    GKPolygon* shape = square();
    auto* node = add<GKNode>("GKNode");
    node->setPosition(GKPoint(50, 50, 0));
    selection().select(shape);
    selection().select(node);
    translate(GKPoint(1, 0, 0));
    translate(GKPoint(0, 2, 0.5));
    EXPECT_EQ(commander().undoName(), QStringLiteral("Translation"));
    EXPECT_DOUBLE_EQ(shape->getPoints().first().x, 1.0);
    EXPECT_DOUBLE_EQ(shape->getPoints().first().y, 2.0);
    EXPECT_DOUBLE_EQ(shape->getPoints().first().z, 0.5);
    // Nodes follow their sections; the command leaves them where they are.
    EXPECT_DOUBLE_EQ(node->getPosition().x, 50.0);
    commander().undoCommand();
    EXPECT_TRUE(commander().undoName().isEmpty());
    EXPECT_DOUBLE_EQ(shape->getPoints().first().x, 0.0);
    EXPECT_DOUBLE_EQ(shape->getPoints().first().y, 0.0);
    EXPECT_DOUBLE_EQ(shape->getPoints().first().z, 0.0);

    // Nothing selected: the command is dropped without an entry.
    selection().deselectAll();
    translate(GKPoint(1, 0, 0));
    EXPECT_TRUE(commander().undoName().isEmpty());
}

TEST_F(GMoveCommandsTest, DisplacementsAreInMetresWhateverTheLayersUnits)
{
    GKLayer* feet = model->getGeoModel().getActiveLayer(true);
    feet->setUnits(eGKSizeFeet);
    GKPolygon* shape = square(feet);
    selection().select(shape);
    translate(GKPoint(1, 0, 0));
    EXPECT_NEAR(shape->getPoints().first().x, 1 / 0.3048, 1e-9);

    // Given objects each move by their own displacement and do not merge.
    GKPolygon* other = square(feet);
    auto* each = new GTranslationCmd();
    each->setDelta(other, GKPoint(0.3048, 0, 0));
    delete commander().addCommand(each);
    EXPECT_NEAR(other->getPoints().first().x, 1.0, 1e-9);
    commander().undoCommand();
    EXPECT_NEAR(other->getPoints().first().x, 0.0, 1e-9);
    EXPECT_NEAR(shape->getPoints().first().x, 1 / 0.3048, 1e-9);
}

TEST_F(GMoveCommandsTest, RotationsAboutOneCentreMergeAndUndoTogether)
{
    GKPolygon* shape = square();
    selection().select(shape);
    const double quarter = std::acos(-1.0) / 4;
    for (int i = 0; i < 2; ++i) {
        auto* command = new GRotationCmd();
        command->setData(GKPoint(0, 0, 0), quarter);
        delete commander().addCommand(command);
    }
    EXPECT_EQ(commander().undoName(), QStringLiteral("Rotation"));
    // Half a right angle twice: (10, 0) ends on the y axis, whichever way the kernel turns.
    EXPECT_NEAR(shape->getPoints()[1].x, 0.0, 1e-9);
    EXPECT_NEAR(std::fabs(shape->getPoints()[1].y), 10.0, 1e-9);
    commander().undoCommand();
    EXPECT_TRUE(commander().undoName().isEmpty());
    EXPECT_NEAR(shape->getPoints()[1].x, 10.0, 1e-9);
    EXPECT_NEAR(shape->getPoints()[1].y, 0.0, 1e-9);
}

TEST_F(GMoveCommandsTest, MovesAndTurnsRefreshTheFloor)
{
    auto* floor = dynamic_cast<GKFloor*>(GKSystem::newObject(QStringLiteral("GKFloor"), model, -1, true));
    ASSERT_NE(floor, nullptr);
    ASSERT_EQ(GK3DSystem::get3DSystem().getFloor(model), floor);
    selection().select(square());
    unsigned int tick = floor->getTick();
    translate(GKPoint(1, 0, 0));
    EXPECT_GT(floor->getTick(), tick);
    tick = floor->getTick();
    commander().undoCommand();
    EXPECT_GT(floor->getTick(), tick);
    tick = floor->getTick();
    auto* rotation = new GRotationCmd();
    rotation->setData(GKPoint(0, 0, 0), 0.5);
    delete commander().addCommand(rotation);
    EXPECT_GT(floor->getTick(), tick);
}
