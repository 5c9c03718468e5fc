#pragma once
// The undoable changes of where a camera stands and looks: moves (a run of moves of one camera is one
// entry), reset, and setting it parallel or perpendicular to the floor. A null camera makes each do nothing.

#include "kernel/core/GKCommand.h"
#include "kernel/geometry/GKPoint.h"
#include "kernel/geometry/GKVector.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>

class GKCamera;

class VRXKERNEL_EXPORT GKCameraMovementCmd : public GKCommand
{
    Q_DECLARE_TR_FUNCTIONS(GKCameraMovementCmd)
public:
    GKCameraMovementCmd();
    ~GKCameraMovementCmd() override;

    /// Keeps the camera's present pose as the old one and the given one as the new one.
    void setData(GKCamera* camera, const GKPoint& position, const GKPoint& centre, const GKVector& up);
    /// True for a movement of the same camera.
    bool isEqual(GKCommand* other) const override;
    /// Takes the other movement's new pose; the old pose stays the one before the first move.
    void merge(GKCommand* other) override;
    void doit() override;
    void undoit() override;

private:
    GKCamera* camera = nullptr;
    GKPoint oldPosition;
    GKPoint oldCentre;
    GKPoint newPosition;
    GKPoint newCentre;
    GKVector oldUp;
    GKVector newUp;
};

class VRXKERNEL_EXPORT GKCameraResetCmd : public GKCommand
{
    Q_DECLARE_TR_FUNCTIONS(GKCameraResetCmd)
public:
    GKCameraResetCmd();
    ~GKCameraResetCmd() override;

    void setData(GKCamera* camera);
    void doit() override;
    void undoit() override;

private:
    GKCamera* camera = nullptr;
    GKPoint position;
    GKPoint centre;
    GKVector up;
};

class VRXKERNEL_EXPORT GKCameraSetParallelCmd : public GKCommand
{
    Q_DECLARE_TR_FUNCTIONS(GKCameraSetParallelCmd)
public:
    GKCameraSetParallelCmd();
    ~GKCameraSetParallelCmd() override;

    void setData(GKCamera* camera);
    /// A camera looking straight down or up is left alone, done or undone.
    void doit() override;
    void undoit() override;

private:
    GKCamera* camera = nullptr;
    GKPoint centre;
    GKVector up;
};

class VRXKERNEL_EXPORT GKCameraSetPerpendicularCmd : public GKCommand
{
    Q_DECLARE_TR_FUNCTIONS(GKCameraSetPerpendicularCmd)
public:
    GKCameraSetPerpendicularCmd();
    ~GKCameraSetPerpendicularCmd() override;

    void setData(GKCamera* camera);
    /// A camera already looking straight down or up is left alone.
    void doit() override;
    /// Sets back the centre and up vector kept by setData, whatever the camera's state.
    void undoit() override;

private:
    GKCamera* camera = nullptr;
    GKPoint centre;
    GKVector up;
};
