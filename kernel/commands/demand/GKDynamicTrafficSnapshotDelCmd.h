#pragma once
// Undoable deletion of an initial state: the experiments that start from it lose it and get it back on undo.

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

class GKExperiment;

class VRXKERNEL_EXPORT GKDynamicTrafficSnapshotDelCmd : public GKObjectDelCmd
{
public:
    GKDynamicTrafficSnapshotDelCmd();
    ~GKDynamicTrafficSnapshotDelCmd() override;

    bool init(GKObject* object) override;
    using GKObjectDelCmd::init;
    void doit() override;
    void undoit() override;

private:
    QVector<GKExperiment*> experiments;
};
