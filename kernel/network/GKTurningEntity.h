#pragma once
// One lane-to-lane connection of a turning: its own polyline shifted from the turning's curve onto the two
// lanes, its width, and where along it vehicles stop, give way or cross pedestrians. Built on demand, never
// stored.

#include "kernel/network/GKSimEntity.h"
#include "kernel/network/GKTurningGiveWayInf.h"
#include "kernel/vrxkernel_export.h"

#include <QList>
#include <QVector>

class GKNodeConflict;
class GKTurning;

class VRXKERNEL_EXPORT GKTurningEntity : public GKSimEntity
{
public:
    GKTurningEntity();
    /// The only way an entity gets its geometry: polyline, end distance and width.
    GKTurningEntity(const GKTurning* turning, unsigned int originLane, unsigned int destinationLane);
    GKTurningEntity(const GKTurningEntity& other);
    ~GKTurningEntity() override;
    /// Copies the base fields, the turning and the lanes; the records and crossing lengths stay.
    GKTurningEntity& operator=(const GKTurningEntity& other);
    using GKSimEntity::operator=;

    /// The same turning and lanes; the geometry is not compared.
    bool operator==(const GKTurningEntity& other) const;

    /// Rebuilds the polyline and the crossing lengths and clears the give-way records.
    void iniPoints() override;
    void iniXIniXEnd() override;
    void calcWidth();
    /// Appends the stop, give-way and crossing records, sized by the node's conflicts.
    void calcStopLinesInformation(QList<GKNodeConflict>& conflicts);
    /// Whether the two polylines cross in the plan; the crossing point goes to crossing.
    bool hasConflictWith(const GKTurningEntity* other, GKPoint* crossing) const;
    void print() const;

    const GKTurning* getTurning() const { return turning; }
    unsigned int getOriginLane() const { return originLane; }
    unsigned int getDestinationLane() const { return destinationLane; }
    const QVector<GKTurningGiveWayInf>& getGiveWayInfo() const { return giveWayInfo; }
    double getOriginCrossingLength() const { return originCrossingLength; }
    double getDestinationCrossingLength() const { return destinationCrossingLength; }

private:
    /// The control points of the connection's curve, segment by segment as the turning's.
    bool buildCurve(GKPoints& control, QVector<int>& kinds) const;
    /// The largest conflict end on this entity below x, or 0.
    double lastConflictEndBefore(const QList<GKNodeConflict>& conflicts, double x) const;

    const GKTurning* turning;
    unsigned int originLane;
    unsigned int destinationLane;
    QVector<GKTurningGiveWayInf> giveWayInfo;
    double originCrossingLength;
    double destinationCrossingLength;
};
