#pragma once
// Node: the point where sections meet, holding the turnings between them (least form).

#include "kernel/geometry/GKDPoint.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

class GKTurning;

class VRXKERNEL_EXPORT GKNode : public GKDPoint
{
public:
    GKNode();
    ~GKNode() override;

    /// The box of the ends of the sections the turnings join; undefined without turnings.
    GKBBox getBBox() const override;

    const QVector<GKTurning*>& getTurnings() const { return turnings; }
    /// Appends a turning not yet on the node and makes the node its node, the destination of its origin
    /// section and the origin of its destination section.
    void addTurning(GKTurning* turning);

    /// The roundabout this node belongs to (a node standing for it), or null.
    GKNode* getRoundaboutRole() const { return roundaboutRole; }
    void setRoundaboutRole(GKNode* value) { roundaboutRole = value; }

private:
    QVector<GKTurning*> turnings;
    GKNode* roundaboutRole = nullptr;
};
