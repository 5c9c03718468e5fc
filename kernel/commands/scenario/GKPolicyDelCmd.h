#pragma once
// Undoable deletion of a policy: it leaves its strategy and comes back to it on undo.

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

class GKStrategy;

class VRXKERNEL_EXPORT GKPolicyDelCmd : public GKObjectDelCmd
{
public:
    GKPolicyDelCmd();
    ~GKPolicyDelCmd() override;

    bool init(GKObject* object) override;
    using GKObjectDelCmd::init;
    void doit() override;
    void undoit() override;

private:
    GKStrategy* strategy = nullptr;
};
