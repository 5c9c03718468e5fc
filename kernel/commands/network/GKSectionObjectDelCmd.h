#pragma once
// Undoable deletion of an object placed on a section: it leaves the section's top objects and comes back to
// its place among them on undo.

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

class GKGeoObject;

class VRXKERNEL_EXPORT GKSectionObjectDelCmd : public GKObjectDelCmd
{
public:
    GKSectionObjectDelCmd();
    ~GKSectionObjectDelCmd() override;

    void doit() override;
    void undoit() override;

private:
    GKGeoObject* section;
    /// The top object that followed the deleted one, to put it back in front of.
    GKGeoObject* next;
};
