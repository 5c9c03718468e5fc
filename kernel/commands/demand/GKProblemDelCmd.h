#pragma once
// Undoable deletion of a problem.

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKProblemDelCmd : public GKObjectDelCmd
{
public:
    GKProblemDelCmd();
    ~GKProblemDelCmd() override;
};
