#pragma once
// Undoable deletion of a node with its turnings; its sections lose it as their end.

#include "kernel/commands/GKObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

class GKTurning;

class VRXKERNEL_EXPORT GKNodeDelCmd : public GKObjectDelCmd
{
public:
    GKNodeDelCmd();
    /// Deletes the turnings too while the deletion is done.
    ~GKNodeDelCmd() override;

    void doit() override;
    void undoit() override;

private:
    /// The turnings the deletion took out of the model with the node.
    QVector<GKTurning*> turnings;
};
