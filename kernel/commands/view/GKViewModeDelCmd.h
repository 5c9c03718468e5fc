#pragma once
// Undoable deletion of a view mode: out of the geo model's modes as well as the catalog.

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

class GKViewMode;

class VRXKERNEL_EXPORT GKViewModeDelCmd : public GKObjectDelCmd
{
public:
    GKViewModeDelCmd();
    ~GKViewModeDelCmd() override;

    void doit() override;
    void undoit() override;
    bool init(GKObject* object) override;
    using GKObjectDelCmd::init;

private:
    GKViewMode* mode;
};
