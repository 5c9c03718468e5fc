#pragma once
// Undoable deletion of a traffic demand: the scenarios that use it lose it and get it back on undo.

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

class GKGenericScenario;

class VRXKERNEL_EXPORT GKTrafficDemandDelCmd : public GKObjectDelCmd
{
public:
    GKTrafficDemandDelCmd();
    ~GKTrafficDemandDelCmd() override;

    /// Collects the scenarios whose demand it is.
    bool init(GKObject* object) override;
    using GKObjectDelCmd::init;
    void doit() override;
    void undoit() override;

private:
    QVector<GKGenericScenario*> scenarios;
};
