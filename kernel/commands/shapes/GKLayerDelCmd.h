#pragma once
// Undoable deletion of a layer: out of the map, the catalog and its folder.

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

class GKLayer;

class VRXKERNEL_EXPORT GKLayerDelCmd : public GKObjectDelCmd
{
public:
    GKLayerDelCmd();
    ~GKLayerDelCmd() override;

    void doit() override;
    void undoit() override;
    /// False unless the object is a layer.
    bool init(GKObject* object) override;
    using GKObjectDelCmd::init;

private:
    GKLayer* parent;
    bool wasActive;
};
