#pragma once
// Undoable deletion of a centroid configuration: its centroids are deleted with it and, when it was the
// active one, the model is left without an active configuration until undo.

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

class GKForceTurning;

class VRXKERNEL_EXPORT GKCentroidConfigurationDelCmd : public GKObjectDelCmd
{
public:
    GKCentroidConfigurationDelCmd();
    /// Frees the centroid deletions, which free their centroids when done.
    ~GKCentroidConfigurationDelCmd() override;

    /// Prepares the deletion of every centroid; false when one of them cannot be deleted.
    bool init(GKObject* object) override;
    using GKObjectDelCmd::init;
    void doit() override;
    void undoit() override;
    void setDone(bool value) override;

private:
    QVector<GKObjectDelCmd*> centroidDeletions;
    // The forced turnings that named the configuration, found again by each doit.
    QVector<GKForceTurning*> forceTurnings;
    bool wasActive = false;
};
