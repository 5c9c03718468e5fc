#include "kernel/commands/view/GKCameraDelCmd.h"
#include "kernel/geometry/GKBBox.h"
#include "kernel/tests/scene/CameraTestSupport.h"

#include <memory>

namespace {

const double pi = 3.14159265358979323846;

} // namespace

TEST_F(CameraTest, TheUpVectorIsTakenOnlyForAVerticalView)
{
    GKCamera* cam = camera(GKPoint(0, 0, 10), GKPoint(10, 0, 10));
    struct Case
    {
        GKPoint centre;
        GKVector up;
        GKVector expected;
    };
    const Case cases[] = {
        { GKPoint(10, 5, 0), GKVector(1, 0, 0), GKVector(0, 0, 1) },
        { GKPoint(10, 5, 0), GKVector(0, 0.3, 0.9), GKVector(0, 0, 1) },
        { GKPoint(1e-9, 0, 0), GKVector(0, 1, 0), GKVector(0, 0, 1) },
        // Straight down: the given up vector sets the heading of the view.
        { GKPoint(0, 0, 0), GKVector(0, 1, 0), GKVector(0, 1, 0) },
        { GKPoint(0, 0, 20), GKVector(-1, 0, 0), GKVector(-1, 0, 0) },
    };
    for (const Case& c : cases) {
        const unsigned int tick = cam->getTick();
        cam->setParameters(GKPoint(0, 0, 10), c.centre, c.up);
        expectNear(cam->getVUp(), c.expected, "up");
        EXPECT_GT(cam->getTick(), tick);
        GKVector view(cam->getPosition(), c.centre);
        view.normalize();
        expectNear(cam->getViewVector(), view, "view");
        expectNear(cam->getLateralVector(), view.prodVect(c.expected), "lateral");
    }
}

TEST_F(CameraTest, AVerticalCameraSpinsAboutTheVerticalAndTiltsAboutItsLateralAxis)
{
    for (const GKVector& heading : { GKVector(0, 1, 0), GKVector(1, 0, 0), GKVector(0, -1, 0),
             GKVector(-1, 0, 0), GKVector(0.6, 0.8, 0) }) {
        GKCamera* cam = camera(GKPoint(5, 5, 50), GKPoint(20, 5, 50));
        cam->setPerpendicularToFloor();
        cam->setVUp(heading);
        ASSERT_EQ(cam->getVUp().getZ(), 0.0);

        GKPoint position;
        GKPoint centre;
        GKVector up;
        cam->calcLeftTurn(position, centre, up);
        expectNear(position, GKPoint(5, 5, 50), "left turn: position");
        expectNear(centre, GKPoint(5, 5, 49), "left turn: centre");
        EXPECT_NEAR(up.angle(heading), 5.0 * pi / 180.0, 1e-5);
        EXPECT_NEAR(up.getZ(), 0.0, 1e-9);
        // Counter-clockwise seen from above.
        EXPECT_GT(heading.prodVect(up).getZ(), 0.0);

        cam->calcUpTurn(position, centre, up);
        const GKVector before(0, 0, -1);
        const GKVector after(GKPoint(5, 5, 50), centre);
        EXPECT_NEAR(after.getLength(), 1.0, 1e-5);
        EXPECT_NEAR(after.angle(before), 5.0 * pi / 180.0, 1e-4);
        // The view rises towards where the up vector points.
        EXPECT_GT(after.prodEsc(heading), 0.0);
        EXPECT_NEAR(up.angle(after), pi / 2.0, 1e-4);
        expectNear(cam->getCenter(), GKPoint(5, 5, 49), "the camera itself is unchanged");
    }
}

TEST_F(CameraTest, AnOrdinaryCameraTurnsAboutTheVerticalAndRaisesItsCentre)
{
    GKCamera* cam = camera(GKPoint(0, 0, 10), GKPoint(30, 40, 10));
    GKPoint position;
    GKPoint centre;
    GKVector up;
    cam->calcUpTurn(position, centre, up);
    expectNear(centre, GKPoint(30, 40, 10 + 50 * std::tan(5 * pi / 180)), "up turn");
    expectNear(up, GKVector(0, 0, 1), "up turn keeps up");
    cam->calcDownTurn(position, centre, up);
    expectNear(centre, GKPoint(30, 40, 10 - 50 * std::tan(5 * pi / 180)), "down turn");

    cam->calcLeftTurn(position, centre, up);
    const double heading = std::atan2(40.0, 30.0) + 5 * pi / 180;
    expectNear(centre, GKPoint(50 * std::cos(heading), 50 * std::sin(heading), 10), "left turn", 1e-4);
    expectNear(up, GKVector(0, 0, 1), "left turn keeps up");
    cam->calcRightTurn(position, centre, up);
    const double right = std::atan2(40.0, 30.0) - 5 * pi / 180;
    expectNear(centre, GKPoint(50 * std::cos(right), 50 * std::sin(right), 10), "right turn", 1e-4);
}

TEST_F(CameraTest, MovementStepsFollowTheDistanceToObjects)
{
    GKCamera* cam = camera(GKPoint(0, 0, 10), GKPoint(10, 0, 10));
    GKPoint position;
    GKPoint centre;
    GKVector up;
    const struct
    {
        double distance;
        double step;
    } cases[] = { { 1.0, 0.2 }, { 2.0, 0.2 }, { 5.0, 0.5 }, { 100000.0, 10000.0 } };
    for (const auto& c : cases) {
        cam->setDistToObjs(c.distance);
        cam->calcForwardMovement(position, centre, up);
        expectNear(position, GKPoint(c.step, 0, 10), "forward");
        expectNear(centre, GKPoint(10 + c.step, 0, 10), "forward centre");
        cam->calcBackwardsMovement(position, centre, up);
        expectNear(position, GKPoint(-c.step, 0, 10), "backwards");
        // Lateral is view × up: to the right of a camera looking along x is −y.
        cam->calcRightMovement(position, centre, up);
        expectNear(position, GKPoint(0, -c.step, 10), "right");
        cam->calcLeftMovement(position, centre, up);
        expectNear(position, GKPoint(0, c.step, 10), "left");
        cam->calcUpMovement(position, centre, up);
        expectNear(position, GKPoint(0, 0, 10 + c.step), "up");
        cam->calcDownMovement(position, centre, up);
        expectNear(position, GKPoint(0, 0, 10 - c.step), "down");
        expectNear(up, GKVector(0, 0, 1), "up vector");
    }
    cam->clearDistToObjs();
    EXPECT_EQ(cam->getDistToObjs(), 100000.0);
    expectNear(cam->getPosition(), GKPoint(0, 0, 10), "the camera itself does not move");
}

TEST_F(CameraTest, ParallelAndPerpendicularToTheFloor)
{
    GKCamera* cam = camera(GKPoint(0, 0, 50), GKPoint(10, 0, 0));
    cam->setParallelToFloor();
    expectNear(cam->getCenter(), GKPoint(10, 0, 50), "parallel");
    expectNear(cam->getViewVector(), GKVector(1, 0, 0), "parallel view");

    cam->setPerpendicularToFloor();
    expectNear(cam->getCenter(), GKPoint(0, 0, 49), "perpendicular");
    expectNear(cam->getVUp(), GKVector(0, 1, 0), "perpendicular up");

    // Looking straight down there is no level direction to look along.
    cam->setParallelToFloor();
    expectNear(cam->getCenter(), GKPoint(0, 0, 49), "parallel from vertical");
    expectNear(cam->getVUp(), GKVector(0, 1, 0), "parallel from vertical: up");
}

TEST_F(CameraTest, InitialisationMakesTheUpVectorPerpendicularUnlessNearlySo)
{
    // 0.03 radians off perpendicular: kept.
    const GKVector nearly(-std::sin(0.03), 0, std::cos(0.03));
    GKCamera* kept = camera(GKPoint(0, 0, 0), GKPoint(10, 0, 0), nearly);
    expectNear(kept->getVUp(), nearly, "nearly perpendicular");

    GKCamera* adjusted = camera(GKPoint(0, 0, 0), GKPoint(10, 0, 0), GKVector(1, 0, 1));
    expectNear(adjusted->getVUp(), GKVector(0, 0, 1), "adjusted");
    adjusted->setParameters(GKPoint(3, 3, 3), GKPoint(0, 0, 0), GKVector(0, 0, 1));
    adjusted->setFieldOfView(30);
    adjusted->reset();
    expectNear(adjusted->getPosition(), GKPoint(0, 0, 0), "reset position");
    expectNear(adjusted->getCenter(), GKPoint(10, 0, 0), "reset centre");
    expectNear(adjusted->getVUp(), GKVector(0, 0, 1), "reset takes the adjusted up");
    EXPECT_EQ(adjusted->getFieldOfView(), 60.0f);
}

TEST_F(CameraTest, FieldOfViewStaysInsideTheOpenRange)
{
    GKCamera* cam = camera(GKPoint(0, 0, 0), GKPoint(10, 0, 0));
    for (float refused : { 0.0f, -5.0f, 180.0f, 200.0f }) {
        cam->setFieldOfView(refused);
        EXPECT_EQ(cam->getFieldOfView(), 60.0f) << refused;
    }
    cam->zoomIn(59.5f);
    EXPECT_EQ(cam->getFieldOfView(), 0.5f);
    cam->zoomIn(0.5f);
    EXPECT_EQ(cam->getFieldOfView(), 0.5f);
    cam->zoomOut(179.5f);
    EXPECT_EQ(cam->getFieldOfView(), 0.5f);
    cam->zoomOut(10.0f);
    EXPECT_EQ(cam->getFieldOfView(), 10.5f);
}

TEST_F(CameraTest, ClippingDistancesComeFromTheWorldSphere)
{
    GKCamera* cam = camera(GKPoint(50, 50, 100), GKPoint(50, 60, 0));
    // The camera itself widened the world when it joined the layer.
    cam->recalcDAntAndDPos();
    const GKBBox& world = geo().getWorld();
    const double radius = world.radioEsfMinContenedora();
    ASSERT_GT(radius, 70.0);
    const GKPoint centre = world.center();
    EXPECT_FLOAT_EQ(cam->getDAnt(), 1.0f);
    EXPECT_NEAR(cam->getDPos(), (2 * radius + centre.distance3D(cam->getPosition())) * 1.1, 1e-3);
    // Inside the world's sphere the near distance is 1; outside, 95 % of the way to the sphere.
    EXPECT_FLOAT_EQ(cam->getDAntForPos(centre), 1.0f);
    const GKPoint far(centre.x, centre.y, centre.z + radius + 100);
    EXPECT_NEAR(cam->getDAntForPos(far), 100 * 0.95, 1e-3);
}

TEST_F(CameraTest, OnlyAFreeCameraTurnsWithItsObject)
{
    for (GKCamera::GKCameraType kind :
        { GKCamera::eFreeCamera, GKCamera::eFixedCamera, GKCamera::eVehicleCamera }) {
        GKCamera* cam = camera(GKPoint(10, 0, 5), GKPoint(20, 0, 5), GKVector(0, 0, 1), kind);
        cam->rotate(GKPoint(0, 0, 0), pi / 2);
        if (kind == GKCamera::eFreeCamera) {
            expectNear(cam->getPosition(), GKPoint(0, 10, 5), "rotated position");
            expectNear(cam->getCenter(), GKPoint(0, 20, 5), "rotated centre");
            expectNear(cam->getViewVector(), GKVector(0, 1, 0), "rotated view");
        } else {
            expectNear(cam->getPosition(), GKPoint(10, 0, 5), "kept position");
            expectNear(cam->getCenter(), GKPoint(20, 0, 5), "kept centre");
        }
        cam->translate(GKPoint(1, 2, 3));
        expectNear(cam->getCenter() - cam->getPosition(),
            kind == GKCamera::eFreeCamera ? GKPoint(0, 10, 0) : GKPoint(10, 0, 0), "translated");
    }
}

TEST_F(CameraTest, MouseLookStepsAndTurns)
{
    GKCamera* cam = camera(GKPoint(0, 0, 10), GKPoint(10, 0, 10));
    GKPoint position;
    GKPoint centre;
    GKVector up;
    cam->updateFromPosAng(GKVector(0, 0, 0), position, centre, up, true);
    expectNear(position, GKPoint(0.2, 0, 10), "forward");
    expectNear(centre, GKPoint(0.4, 0, 10), "straight on");
    expectNear(up, GKVector(0, 0, 1), "up");

    cam->updateFromPosAng(GKVector(0.1, 0.2, 0), position, centre, up, false);
    expectNear(position, GKPoint(-0.2, 0, 10), "backward");
    const GKVector look(position, centre);
    expectNear(look,
        GKVector(
            0.2 * std::cos(0.1) * std::cos(0.2), -0.2 * std::cos(0.1) * std::sin(0.2), 0.2 * std::sin(0.1)),
        "turned", 1e-6);

    // A steep view is first brought back to 1.3 radians of elevation.
    cam->setParameters(GKPoint(0, 0, 10), GKPoint(0.1, 0, 20), GKVector(0, 0, 1));
    cam->updateFromPosAng(GKVector(0, 0, 0), position, centre, up, true);
    EXPECT_NEAR(std::asin(GKVector(position, centre).getZ() / 0.2), 1.3, 1e-5);

    // A vertical view has no heading: the step still gives a finite pose.
    cam->setPerpendicularToFloor();
    cam->updateFromPosAng(GKVector(0, 0, 0), position, centre, up, true);
    EXPECT_TRUE(std::isfinite(centre.x) && std::isfinite(centre.y) && std::isfinite(centre.z));
}

TEST_F(CameraTest, YawAndPitch)
{
    GKCamera* cam = camera(GKPoint(0, 0, 0), GKPoint(-1, 1, std::sqrt(2.0)));
    double yaw = 0;
    double pitch = 0;
    cam->calcRotations(yaw, pitch);
    EXPECT_NEAR(yaw, 3 * pi / 4, 1e-6);
    EXPECT_NEAR(pitch, pi / 4, 1e-6);

    cam->setPerpendicularToFloor();
    cam->calcRotations(yaw, pitch);
    EXPECT_NEAR(yaw, 0, 1e-9);
    EXPECT_NEAR(pitch, -pi / 2, 1e-9);
}

TEST_F(CameraTest, RestoringInitialisesFromTheStoredPose)
{
    GKCamera* cam = camera(GKPoint(1, 2, 3), GKPoint(11, 2, 3), GKVector(0, 0, 1), GKCamera::eFreeCamera);
    cam->setFieldOfView(20);
    const QByteArray record = write(cam);

    auto* copy = create<GKCamera>("GKCamera");
    GKDataStream in(record);
    read(in, copy);
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_TRUE(in.atEnd());
    expectNear(copy->getPosition(), GKPoint(1, 2, 3), "position");
    expectNear(copy->getCenter(), GKPoint(11, 2, 3), "centre");
    expectNear(copy->getViewVector(), GKVector(1, 0, 0), "view");
    EXPECT_EQ(copy->getCameraType(), GKCamera::eFreeCamera);
    EXPECT_EQ(copy->getFieldOfView(), 60.0f);
    copy->setParameters(GKPoint(0, 0, 0), GKPoint(0, 1, 0), GKVector(0, 0, 1));
    copy->reset();
    expectNear(copy->getPosition(), GKPoint(1, 2, 3), "reset returns to the restored pose");

    // A record cut short leaves the camera as it was.
    auto* other = create<GKCamera>("GKCamera");
    other->initPars(5, 5, 5, 6, 5, 5, 0, 0, 1);
    GKDataStream cut(record.left(record.size() - 6));
    read(cut, other);
    expectNear(other->getCenter(), GKPoint(6, 5, 5), "cut record");
}

TEST_F(CameraTest, TheLastCameraCannotBeDeleted)
{
    GKCamera* first = camera(GKPoint(0, 0, 10), GKPoint(10, 0, 10));
    EXPECT_EQ(first->getDelCmd(), nullptr);

    GKCamera* second = camera(GKPoint(0, 0, 20), GKPoint(10, 0, 20));
    std::unique_ptr<GKObjectDelCmd> deletion(second->getDelCmd());
    ASSERT_NE(deletion, nullptr);
    std::unique_ptr<GKObjectDelCmd> other(first->getDelCmd());
    ASSERT_NE(other, nullptr);
    GKType* cameras = model->getType("GKCamera");

    deletion->doit();
    deletion->setDone(true);
    EXPECT_EQ(model->getCatalog().size(cameras), 1u);
    EXPECT_TRUE(deletion->isDone());

    // Run when one camera is left: nothing happens, and nothing is undone.
    other->doit();
    other->setDone(true);
    EXPECT_FALSE(other->isDone());
    EXPECT_EQ(model->getCatalog().size(cameras), 1u);
    other->undoit();
    EXPECT_EQ(model->getCatalog().size(cameras), 1u);

    deletion->undoit();
    deletion->setDone(false);
    EXPECT_EQ(model->getCatalog().size(cameras), 2u);
    EXPECT_TRUE(layer->contains(second));
}
