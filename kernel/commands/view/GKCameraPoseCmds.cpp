#include "kernel/commands/view/GKCameraPoseCmds.h"

#include "kernel/scene/GKCamera.h"

namespace {

// Exact comparison: a centre off by any amount in x or y is a slanted view.
bool isVertical(const GKCamera* camera)
{
    const GKPoint& centre = camera->getCenter();
    const GKPoint& position = camera->getPosition();
    return centre.x == position.x && centre.y == position.y;
}

void setCentreAndUp(GKCamera* camera, const GKPoint& centre, const GKVector& up)
{
    camera->setCenter(centre);
    camera->setVUp(up);
}

} // namespace

// ---- movement ----

GKCameraMovementCmd::GKCameraMovementCmd()
{
    setName(tr("Camera Movement"));
}

GKCameraMovementCmd::~GKCameraMovementCmd() = default;

void GKCameraMovementCmd::setData(
    GKCamera* value, const GKPoint& position, const GKPoint& centre, const GKVector& up)
{
    camera = value;
    if (!camera)
        return;
    oldPosition = camera->getPosition();
    oldCentre = camera->getCenter();
    oldUp = camera->getVUp();
    newPosition = position;
    newCentre = centre;
    newUp = up;
}

bool GKCameraMovementCmd::isEqual(GKCommand* other) const
{
    auto* movement = dynamic_cast<GKCameraMovementCmd*>(other);
    return movement && movement->camera == camera;
}

void GKCameraMovementCmd::merge(GKCommand* other)
{
    if (auto* movement = dynamic_cast<GKCameraMovementCmd*>(other)) {
        newPosition = movement->newPosition;
        newCentre = movement->newCentre;
        newUp = movement->newUp;
    }
}

void GKCameraMovementCmd::doit()
{
    if (camera)
        camera->setParameters(newPosition, newCentre, newUp);
}

void GKCameraMovementCmd::undoit()
{
    if (camera)
        camera->setParameters(oldPosition, oldCentre, oldUp);
}

// ---- reset ----

GKCameraResetCmd::GKCameraResetCmd()
{
    setName(tr("Reset Camera Changes"));
}

GKCameraResetCmd::~GKCameraResetCmd() = default;

void GKCameraResetCmd::setData(GKCamera* value)
{
    camera = value;
    if (!camera)
        return;
    position = camera->getPosition();
    centre = camera->getCenter();
    up = camera->getVUp();
}

void GKCameraResetCmd::doit()
{
    if (camera)
        camera->reset();
}

void GKCameraResetCmd::undoit()
{
    if (camera)
        camera->setParameters(position, centre, up);
}

// ---- parallel ----

GKCameraSetParallelCmd::GKCameraSetParallelCmd()
{
    setName(tr("Set Camera Parallel to Floor"));
}

GKCameraSetParallelCmd::~GKCameraSetParallelCmd() = default;

void GKCameraSetParallelCmd::setData(GKCamera* value)
{
    camera = value;
    if (!camera)
        return;
    centre = camera->getCenter();
    up = camera->getVUp();
}

void GKCameraSetParallelCmd::doit()
{
    if (!camera || isVertical(camera))
        return;
    const GKPoint& current = camera->getCenter();
    setCentreAndUp(camera, GKPoint(current.x, current.y, camera->getPosition().z), GKVector(0.0, 0.0, 1.0));
}

void GKCameraSetParallelCmd::undoit()
{
    if (!camera || isVertical(camera))
        return;
    setCentreAndUp(camera, centre, up);
}

// ---- perpendicular ----

GKCameraSetPerpendicularCmd::GKCameraSetPerpendicularCmd()
{
    setName(tr("Set Camera Perpendicular to Floor"));
}

GKCameraSetPerpendicularCmd::~GKCameraSetPerpendicularCmd() = default;

void GKCameraSetPerpendicularCmd::setData(GKCamera* value)
{
    camera = value;
    if (!camera)
        return;
    centre = camera->getCenter();
    up = camera->getVUp();
}

void GKCameraSetPerpendicularCmd::doit()
{
    if (!camera || isVertical(camera))
        return;
    const GKPoint& position = camera->getPosition();
    setCentreAndUp(camera, GKPoint(position.x, position.y, position.z - 1.0), GKVector(0.0, 1.0, 0.0));
}

void GKCameraSetPerpendicularCmd::undoit()
{
    if (camera)
        setCentreAndUp(camera, centre, up);
}
