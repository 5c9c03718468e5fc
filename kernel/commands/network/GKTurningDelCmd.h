#pragma once
// Undoable deletion of a turning: it leaves its node, and the node goes with its last turning unless told
// otherwise.

#include "kernel/commands/GKObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

class GKNode;

class VRXKERNEL_EXPORT GKTurningDelCmd : public GKObjectDelCmd
{
public:
    GKTurningDelCmd();
    /// Deletes the node too while a done deletion removed it.
    ~GKTurningDelCmd() override;

    bool init(GKObject* object) override;
    using GKObjectDelCmd::init;
    void doit() override;
    void undoit() override;

    /// The deletion will not delete the node when the turning is its last one.
    void dontRemoveNode() { removeNode = false; }

private:
    GKNode* node;
    bool removeNode;
    bool nodeRemoved;
    // The turning had already left the model (its node's deletion took it): nothing to do or to own.
    bool skipped;
};
