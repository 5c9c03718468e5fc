#include "kernel/commands/view/GKCameraNewCmd.h"
#include "kernel/commands/view/GKCameraPoseCmds.h"
#include "kernel/core/GKCommandReport.h"
#include "kernel/core/GKCommander.h"
#include "kernel/tests/scene/CameraTestSupport.h"

#include <memory>

class GKCameraCmdTest : public CameraTest
{
protected:
    void run(GKCommand* command)
    {
        std::unique_ptr<GKCommandReport> report(model->getCommander().addCommand(command));
        ASSERT_EQ(report, nullptr);
    }

    void move(GKCamera* cam, const GKPoint& position, const GKPoint& centre)
    {
        auto* movement = new GKCameraMovementCmd();
        movement->setData(cam, position, centre, GKVector(0, 0, 1));
        run(movement);
    }

    GKCommander& commander() { return model->getCommander(); }
};

TEST_F(GKCameraCmdTest, ANewCameraLooksAlongXFromWhereItIsPut)
{
    auto* creation = new GKCameraNewCmd();
    creation->setData(GKPoint(100, 200, 15));
    run(creation);
    GKCamera* cam = creation->createdObject();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(creation->getName(), "");
    EXPECT_EQ(cam->getName(), QString("Camera %1").arg(cam->getId()));
    expectNear(cam->getPosition(), GKPoint(100, 200, 15), "position");
    expectNear(cam->getCenter(), GKPoint(101, 200, 15), "centre");
    expectNear(cam->getVUp(), GKVector(0, 0, 1), "up");
    EXPECT_EQ(cam->getCameraType(), GKCamera::eFreeCamera);
    GKLayer* active = geo().getActiveLayer(true);
    ASSERT_NE(active, nullptr);
    EXPECT_TRUE(active->contains(cam));
    const unsigned int id = cam->getId();

    commander().undoCommand();
    EXPECT_FALSE(active->contains(cam));
    EXPECT_EQ(model->getCatalog().find(id), nullptr);
    commander().doCommand();
    EXPECT_TRUE(active->contains(cam));
    EXPECT_EQ(model->getCatalog().find(id), cam);
    EXPECT_EQ(creation->createdObject(), cam);
}

TEST_F(GKCameraCmdTest, ARunOfMovesOfOneCameraIsOneUndoStep)
{
    GKCamera* cam = camera(GKPoint(0, 0, 10), GKPoint(10, 0, 10));
    GKCamera* other = camera(GKPoint(0, 0, 20), GKPoint(10, 0, 20));
    commander().clear();
    move(cam, GKPoint(1, 0, 10), GKPoint(11, 0, 10));
    move(cam, GKPoint(2, 0, 10), GKPoint(12, 0, 10));
    move(cam, GKPoint(3, 0, 10), GKPoint(13, 5, 10));
    EXPECT_EQ(commander().undoName(), "Camera Movement");

    commander().undoCommand();
    expectNear(cam->getPosition(), GKPoint(0, 0, 10), "undone position");
    expectNear(cam->getCenter(), GKPoint(10, 0, 10), "undone centre");
    expectNear(cam->getVUp(), GKVector(0, 0, 1), "undone up");
    EXPECT_EQ(commander().undoName(), "");

    commander().doCommand();
    expectNear(cam->getPosition(), GKPoint(3, 0, 10), "redone position");
    expectNear(cam->getCenter(), GKPoint(13, 5, 10), "redone centre");

    // Moves of two cameras in turn stay apart.
    move(other, GKPoint(0, 1, 20), GKPoint(10, 1, 20));
    move(cam, GKPoint(4, 0, 10), GKPoint(14, 0, 10));
    commander().undoCommand();
    expectNear(cam->getPosition(), GKPoint(3, 0, 10), "cam back one step");
    expectNear(other->getPosition(), GKPoint(0, 1, 20), "other untouched");
    commander().undoCommand();
    expectNear(other->getPosition(), GKPoint(0, 0, 20), "other back");

    // A movement of no camera does nothing.
    auto* none = new GKCameraMovementCmd();
    none->setData(nullptr, GKPoint(9, 9, 9), GKPoint(9, 9, 0), GKVector(0, 0, 1));
    run(none);
    commander().undoCommand();
}

TEST_F(GKCameraCmdTest, ParallelAndPerpendicularWithUndo)
{
    GKCamera* cam = camera(GKPoint(0, 0, 50), GKPoint(10, 0, 0));
    // A moved camera's up vector is vertical; only initialisation may leave it tilted.
    cam->setParameters(GKPoint(0, 0, 50), GKPoint(10, 0, 0), GKVector(0, 0, 1));
    const GKVector upBefore = cam->getVUp();

    auto* parallel = new GKCameraSetParallelCmd();
    parallel->setData(cam);
    run(parallel);
    EXPECT_EQ(parallel->getName(), "Set Camera Parallel to Floor");
    expectNear(cam->getCenter(), GKPoint(10, 0, 50), "parallel");
    expectNear(cam->getVUp(), GKVector(0, 0, 1), "parallel up");
    commander().undoCommand();
    expectNear(cam->getCenter(), GKPoint(10, 0, 0), "parallel undone");
    expectNear(cam->getVUp(), upBefore, "parallel undone up");

    auto* perpendicular = new GKCameraSetPerpendicularCmd();
    perpendicular->setData(cam);
    run(perpendicular);
    expectNear(cam->getCenter(), GKPoint(0, 0, 49), "perpendicular");
    expectNear(cam->getVUp(), GKVector(0, 1, 0), "perpendicular up");
    commander().undoCommand();
    expectNear(cam->getCenter(), GKPoint(10, 0, 0), "perpendicular undone");
}

TEST_F(GKCameraCmdTest, AVerticalCameraIsLeftAlone)
{
    GKCamera* cam = camera(GKPoint(0, 0, 50), GKPoint(10, 0, 0));
    auto* saved = new GKCameraSetPerpendicularCmd();
    saved->setData(cam); // keeps centre (10, 0, 0), built before the camera turns down
    cam->setPerpendicularToFloor();
    cam->setVUp(GKVector(1, 0, 0));

    for (GKCommand* command : { static_cast<GKCommand*>(new GKCameraSetParallelCmd()),
             static_cast<GKCommand*>(new GKCameraSetPerpendicularCmd()) }) {
        if (auto* parallel = dynamic_cast<GKCameraSetParallelCmd*>(command))
            parallel->setData(cam);
        else
            dynamic_cast<GKCameraSetPerpendicularCmd*>(command)->setData(cam);
        run(command);
        expectNear(cam->getCenter(), GKPoint(0, 0, 49), "done");
        expectNear(cam->getVUp(), GKVector(1, 0, 0), "done up");
        commander().undoCommand();
        expectNear(cam->getCenter(), GKPoint(0, 0, 49), "undone");
        expectNear(cam->getVUp(), GKVector(1, 0, 0), "undone up");
    }

    // Undoing set perpendicular puts back what it saved, whatever the camera's state.
    run(saved);
    commander().undoCommand();
    expectNear(cam->getCenter(), GKPoint(10, 0, 0), "saved centre");

    // Off by 1e-12 in x is not vertical.
    cam->setParameters(GKPoint(0, 0, 50), GKPoint(1e-12, 0, 0), GKVector(0, 0, 1));
    auto* parallel = new GKCameraSetParallelCmd();
    parallel->setData(cam);
    run(parallel);
    expectNear(cam->getCenter(), GKPoint(1e-12, 0, 50), "slanted by 1e-12");
}

TEST_F(GKCameraCmdTest, ResetIsUndone)
{
    GKCamera* cam = camera(GKPoint(0, 0, 10), GKPoint(10, 0, 10));
    cam->setParameters(GKPoint(5, 5, 5), GKPoint(5, 15, 5), GKVector(0, 0, 1));
    cam->setFieldOfView(30);
    auto* reset = new GKCameraResetCmd();
    reset->setData(cam);
    run(reset);
    EXPECT_EQ(reset->getName(), "Reset Camera Changes");
    expectNear(cam->getPosition(), GKPoint(0, 0, 10), "reset");
    EXPECT_EQ(cam->getFieldOfView(), 60.0f);
    commander().undoCommand();
    expectNear(cam->getPosition(), GKPoint(5, 5, 5), "reset undone");
    expectNear(cam->getCenter(), GKPoint(5, 15, 5), "reset undone centre");
}
