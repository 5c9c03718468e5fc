#pragma once
// Undoable deletion of an extruded polygon.

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKExtrudedPolygonDelCmd : public GKObjectDelCmd
{
public:
    GKExtrudedPolygonDelCmd();
    ~GKExtrudedPolygonDelCmd() override;
};
