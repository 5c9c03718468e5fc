#pragma once
// Signal group of a node: the turnings and pedestrian crossings that get green together. Owned by its node.

#include "kernel/core/GKObject.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

class GKNode;
class GKPedestrianCrossing;
class GKTurning;

class VRXKERNEL_EXPORT GKControlPlanSignal : public GKObject
{
public:
    GKControlPlanSignal();
    ~GKControlPlanSignal() override;

    /// The object part, then the turnings and the crossings, each list closed by the end mark.
    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    /// Same name, node, turnings and crossings.
    GKObject* clone() const override;
    GKObjectDelCmd* getDelCmd() override;

    /// Set by the node that owns the group; not stored by the group.
    GKNode* getNode() const { return node; }
    void setNode(GKNode* value) { node = value; }

    const QVector<GKTurning*>& getTurnings() const { return turnings; }
    /// Appends a turning not yet listed.
    void addTurning(GKTurning* turning);
    void removeTurning(GKTurning* turning);
    void removeAllTurnings() { turnings.clear(); }
    bool usedTurning(const GKTurning* turning) const;

    const QVector<GKPedestrianCrossing*>& getPedestrianCrossings() const { return crossings; }
    /// Appends a crossing not yet listed.
    void addPedestrianCrossing(GKPedestrianCrossing* crossing);
    void removePedestrianCrossing(GKPedestrianCrossing* crossing);
    void removeAllPedestrianCrossings() { crossings.clear(); }
    bool usedPedestrianCrossing(const GKPedestrianCrossing* crossing) const;

private:
    GKNode* node;
    QVector<GKTurning*> turnings;
    QVector<GKPedestrianCrossing*> crossings;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKControlPlanSignalFactory(GKModel* model, GKType* type);
