#pragma once
// Undoable deletion of a centroid: it also leaves its configuration and rejoins it on undo.

#include "kernel/commands/GKObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

class GKCentroid;
class GKCentroidConfiguration;

class VRXKERNEL_EXPORT GKCentroidDelCmd : public GKObjectDelCmd
{
public:
    GKCentroidDelCmd();
    ~GKCentroidDelCmd() override;

    bool init(GKObject* object) override;
    using GKObjectDelCmd::init;
    void doit() override;
    void undoit() override;

private:
    GKCentroid* centroid;
    GKCentroidConfiguration* configuration;
};
