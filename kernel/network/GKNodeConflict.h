#pragma once
// A crossing of two lane connections inside a node: where their centre lines cross, at which angle, and the
// stretch of each that lies within the other's band.

#include "kernel/geometry/GKPoint.h"
#include "kernel/vrxkernel_export.h"

#include <QList>
#include <QMap>

class GKTurning;
class GKTurningEntity;
class QDomDocument;
class QDomElement;

class VRXKERNEL_EXPORT GKNodeConflict
{
public:
    GKNodeConflict();
    /// Takes the position of the first entity's node, brought up to date.
    GKNodeConflict(GKTurningEntity* e1, GKTurningEntity* e2);

    /// The same two entities, in either order.
    bool operator==(const GKNodeConflict& other) const;
    bool operator!=(const GKNodeConflict& other) const { return !(*this == other); }

    GKTurningEntity* getEntity1() const { return entity1; }
    GKTurningEntity* getEntity2() const { return entity2; }
    double getAngle() const { return angle; }
    void setAngle(double value) { angle = value; }
    const GKPoint& getIntersection() const { return intersection; }
    void setIntersection(const GKPoint& value) { intersection = value; }
    const GKPoint& getNodePosition() const { return nodePosition; }

    // Absolute distances along each entity, kept within the entity's own stretch.
    double getXIni1() const;
    double getXEnd1() const;
    double getXIni2() const;
    double getXEnd2() const;
    void setXIni1(double x);
    void setXEnd1(double x);
    void setXIni2(double x);
    void setXEnd2(double x);

    // Relative to the crossing point's position along each entity.
    double getDist11() const { return dist11; }
    double getDist12() const { return dist12; }
    double getDist21() const { return dist21; }
    double getDist22() const { return dist22; }

    /// The crossing point, the angle there and each entity's stretch inside the other's band.
    void calculate(const GKPoint& crossing);
    /// Appends one "nodeConflict" element to the parent.
    void store(QDomDocument& document, QDomElement& parent) const;
    /// Takes a stored element when both entities exist and still cross; changed is set when the crossing
    /// moved other than with the node.
    bool restore(
        const QDomElement& element, const QMap<GKTurning*, QList<GKTurningEntity*>>& entities, bool& changed);

    /// Takes the other's four relative distances, field for field.
    void setDistances(const GKNodeConflict& other);

    void print() const { }

private:
    static GKTurningEntity* getTurningEntity(const QMap<GKTurning*, QList<GKTurningEntity*>>& entities,
        unsigned int turningId, unsigned int originLane, unsigned int destinationLane);

    /// Where the crossing lies along entity 1 (2).
    double crossingOn1() const;
    double crossingOn2() const;

    GKTurningEntity* entity1;
    GKTurningEntity* entity2;
    double dist11;
    double dist12;
    double dist21;
    double dist22;
    double angle;
    GKPoint intersection;
    GKPoint nodePosition;
};
