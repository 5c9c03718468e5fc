#pragma once
// Undoable deletion of an object filed in a folder of the project tree: it leaves its folder and comes back
// to it on undo.

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKFiledObjectDelCmd : public GKObjectDelCmd
{
public:
    GKFiledObjectDelCmd();
    ~GKFiledObjectDelCmd() override;

    /// Also finds the folder that holds the object.
    bool init(GKObject* object) override;
    using GKObjectDelCmd::init;
};
