#pragma once
// Undoable deletion of a detector.

#include "kernel/commands/network/GKSectionObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKDetectorDelCmd : public GKSectionObjectDelCmd
{
public:
    GKDetectorDelCmd();
    ~GKDetectorDelCmd() override;
};
