#pragma once
// Undoable deletion of an extruded polyline.

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKExtrudedPolylineDelCmd : public GKObjectDelCmd
{
public:
    GKExtrudedPolylineDelCmd();
    ~GKExtrudedPolylineDelCmd() override;
};
