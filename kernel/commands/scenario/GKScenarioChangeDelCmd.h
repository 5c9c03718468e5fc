#pragma once
// Undoable deletion of a traffic-management action, and the connection deletions that reach an action when
// its vehicle class or one of its message signs is deleted.

#include "kernel/commands/objects/GKObjectConnectionDelCmd.h"
#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

#include <QString>

class GKPolicy;

class VRXKERNEL_EXPORT GKScenarioChangeDelCmd : public GKObjectDelCmd
{
public:
    GKScenarioChangeDelCmd();
    ~GKScenarioChangeDelCmd() override;

    bool init(GKObject* object) override;
    using GKObjectDelCmd::init;
    void doit() override;
    void undoit() override;

private:
    GKPolicy* policy = nullptr;
    // Where the action stood among its policy's actions, so that undo puts it back there.
    int index = -1;
};

/// Clears the action's vehicle class; undo sets it again.
class VRXKERNEL_EXPORT GKScenarioChangeDelVehicleClassConnectionCmd : public GKObjectConnectionDelCmd
{
public:
    void doit() override;
    void undoit() override;
};

/// Removes the sign's message from the action; undo sets it again.
class VRXKERNEL_EXPORT GKScenarioChangeDelVMSConnectionCmd : public GKObjectConnectionDelCmd
{
public:
    void doit() override;
    void undoit() override;

private:
    QString text;
    bool hadMessage = false;
};
