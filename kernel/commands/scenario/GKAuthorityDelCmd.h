#pragma once
// Undoable deletion of an authority.

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKAuthorityDelCmd : public GKObjectDelCmd
{
public:
    GKAuthorityDelCmd();
    ~GKAuthorityDelCmd() override;
};
