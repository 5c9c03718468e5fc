#pragma once
// Undoable deletion of a road section with its end nodes, or its turnings where the nodes serve other
// sections too.

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/scenario/GKTrafficState.h"
#include "kernel/vrxkernel_export.h"

#include <QMap>
#include <QPair>
#include <QVector>

class GKProblemNet;
class GKRoute;
class GKSection;

class VRXKERNEL_EXPORT GKSectionDelCmd : public GKObjectDelCmd
{
public:
    GKSectionDelCmd();
    ~GKSectionDelCmd() override;

    bool init(GKObject* object) override;
    using GKObjectDelCmd::init;
    void doit() override;
    void undoit() override;
    /// The node and turning deletions own what they took while the section deletion is done.
    void setDone(bool value) override;

    /// Forgets the node and turning deletions without running or deleting them, for a caller that re-links
    /// the section's nodes itself.
    void discardConnectionCommands();

private:
    GKObjectDelCmd* originNodeDeletion;
    GKObjectDelCmd* destinationNodeDeletion;
    QVector<GKObjectDelCmd*> turningDeletions;
    // Deletions of the traffic-management actions on the section, then of the forced turnings towards it,
    // then of the turning closures from or to it.
    QVector<GKObjectDelCmd*> changeDeletions;
    // Per traffic state, the whole entries that involve the section, and the section's input-turnings flag
    // where it was set.
    QMap<GKTrafficState*, GKTrafficState::Sections> trafficStates;
    QVector<GKTrafficState*> inputTurnings;
    // Sub-networks whose hand-picked list held the section while the deletion is done.
    QVector<GKProblemNet*> subNetworks;
    // Each route that used the section with its whole list before the deletion, so that undo puts every
    // occurrence back in its place (a first section at the front).
    QVector<QPair<GKRoute*, QVector<GKSection*>>> routes;
};
