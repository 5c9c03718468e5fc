#pragma once
// Undoable deletion of a node with its turnings; its signals leave it and its junctions leave the control
// plans, all of them coming back on undo.

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

#include <QMap>
#include <QVector>

class GKControlJunction;
class GKControlPlan;
class GKControlPlanSignal;
class GKTurningDelCmd;

class VRXKERNEL_EXPORT GKNodeDelCmd : public GKObjectDelCmd
{
public:
    GKNodeDelCmd();
    /// Deletes the turning deletions; while done also the junctions and signals taken off the model.
    ~GKNodeDelCmd() override;

    bool init(GKObject* object) override;
    using GKObjectDelCmd::init;
    void doit() override;
    void undoit() override;
    /// The turning deletions own the turnings they took while the node deletion is done.
    void setDone(bool value) override;
    /// The control plans keep the node's junctions: a read's clean-up of an invalid node loses no timings.
    void keepControlJunctions() { junctions.clear(); }

private:
    QMap<GKControlPlan*, GKControlJunction*> junctions;
    QVector<GKTurningDelCmd*> turningDeletions;
    QVector<GKControlPlanSignal*> nodeSignals;
};
