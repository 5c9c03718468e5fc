#pragma once
// Undoable deletion of turnings of one node with what refers to them: the node's priorities and signals; the
// node goes too when it is left without turnings.

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/geometry/GKPoint.h"
#include "kernel/vrxkernel_export.h"

#include <QMap>
#include <QPair>
#include <QVector>

class GKControlPlanSignal;
class GKModel;
class GKNode;
class GKTurning;

class VRXKERNEL_EXPORT GKTurningDelCmd : public GKObjectDelCmd
{
public:
    GKTurningDelCmd();
    /// Deletes the turnings while the deletion is done; always deletes the node's deletion.
    ~GKTurningDelCmd() override;

    /// The deletion of that one turning; false when it is no turning.
    bool init(GKObject* object) override;
    /// The turnings all belong to the first one's node.
    bool init(const QVector<GKTurning*>& turnings);
    using GKObjectDelCmd::init;
    void doit() override;
    void undoit() override;
    void setDone(bool value) override;

    /// The deletion will not delete the node when it removes the node's last turning.
    void dontRemoveNode() { removeNode = false; }
    void setKeepNodeSelectedOnDelete(bool value) { keepNodeSelected = value; }
    const QVector<GKTurning*>& getTurnings() const { return turnings; }

private:
    bool keepNodeSelected;
    bool removeNode;
    GKModel* model;
    QVector<GKTurning*> turnings;
    GKNode* node;
    // Every signal of the node that uses one of the turnings, with its turning list as it was.
    QVector<QPair<GKControlPlanSignal*, QVector<GKTurning*>>> signalTurnings;
    GKObjectDelCmd* nodeDeletion;
    QMap<QPair<GKTurning*, GKTurning*>, bool> priorities;
    // The turnings this run took out of the model; those another deletion had taken are left alone.
    QVector<GKTurning*> removed;
    GKPoint nodePosition;
};
