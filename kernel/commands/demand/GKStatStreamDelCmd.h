#pragma once
// Undoable deletion of a statistics stream.

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKStatStreamDelCmd : public GKObjectDelCmd
{
public:
    GKStatStreamDelCmd();
    ~GKStatStreamDelCmd() override;
};
