#pragma once
// Undoable creation of a free camera at a point, looking along x and level with the floor.

#include "kernel/core/GKCommand.h"
#include "kernel/geometry/GKPoint.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>

class GKCamera;
class GKLayer;

class VRXKERNEL_EXPORT GKCameraNewCmd : public GKCommand
{
    Q_DECLARE_TR_FUNCTIONS(GKCameraNewCmd)
public:
    GKCameraNewCmd();
    /// Deletes the camera while the creation is undone.
    ~GKCameraNewCmd() override;

    void setData(const GKPoint& point) { position = point; }
    GKCamera* createdObject() const { return camera; }
    /// Creates the camera on the first run; a redo puts the same camera back.
    void doit() override;
    void undoit() override;

private:
    GKCamera* camera = nullptr;
    GKLayer* layer = nullptr;
    GKPoint position;
    bool inModel = false;
};
