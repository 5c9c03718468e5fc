#pragma once
// Undoable deletion of a real data set: the scenarios that compare with it lose it and get it back on undo.

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

class GKGenericScenario;

class VRXKERNEL_EXPORT GKRealDataSetDelCmd : public GKObjectDelCmd
{
public:
    GKRealDataSetDelCmd();
    ~GKRealDataSetDelCmd() override;

    bool init(GKObject* object) override;
    using GKObjectDelCmd::init;
    void doit() override;
    void undoit() override;

private:
    QVector<GKGenericScenario*> scenarios;
};
