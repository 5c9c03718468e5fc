#pragma once
// One lane of a section: full, or a side lane at its entrance or exit, with its lane type, reservation
// limits, flow direction and solid lines.

#include "kernel/network/GKSectionLaneSolid.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

class GKLaneType;
class GKSection;
class GKVehicle;
class GKVehicleClass;

class VRXKERNEL_EXPORT GKSectionLane
{
public:
    /// Travels as a plain integer; a section whose lanes disagree answers 2.
    enum GKSectionLaneFlowDirection : qint32 { eFlowDirectionDefault = 0, eFlowDirectionMixed = 2 };

    GKSectionLane();
    virtual ~GKSectionLane();
    /// Writes the children of the lane's element.
    virtual void storeXML(GKTextStream& stream);
    virtual void restoreXML(GKTextStream& stream, QDomNode& node);

    /// Initial offset: negative for an exit side lane (its length back from the exit). Final offset:
    /// positive for an entry side lane (its length from the entrance).
    void setOffsets(float initial, float final);
    float getInitialOffset() const { return initialOffset; }
    float getFinalOffset() const { return finalOffset; }
    bool isFullLane() const { return initialOffset == 0.0f && finalOffset == 0.0f; }
    bool isAnEntryLateral() const { return !isFullLane() && finalOffset > 0.0f; }
    bool isAnExitLateral() const { return !isFullLane() && initialOffset < 0.0f; }
    bool canEnterFlow() const { return initialOffset == 0.0f; }
    bool canExitFlow() const { return finalOffset == 0.0f; }
    /// A side lane's own length (single precision); 0 for a full lane.
    double getLength() const;
    /// The offset that makes the side lane takes the new length with its own sign.
    void setLength(const double& value);

    GKLaneType* getLaneType() const { return laneType; }
    void setLaneType(GKLaneType* value) { laneType = value; }
    /// The lane type's answers; without a lane type every class and vehicle may use the lane.
    bool canUse(GKVehicleClass* vehicleClass) const;
    bool canUseVehicle(GKVehicle* vehicle) const;
    bool isReserved() const;
    bool isReserved(GKVehicle* vehicle) const;
    /// Whether a reserved lane is reserved on the section's first (last) segment: a section of one
    /// segment has no separate first or last segment.
    bool getReserveFirstSegment(const GKSection* section) const;
    bool getReserveLastSegment(const GKSection* section) const;
    void setReserveFirstSegment(bool value) { reserveFirstSegment = value; }
    void setReserveLastSegment(bool value) { reserveLastSegment = value; }

    GKSectionLaneFlowDirection getFlowDirection() const { return flowDirection; }
    void setFlowDirection(GKSectionLaneFlowDirection value) { flowDirection = value; }

    QVector<GKSectionLaneSolid>& getSolidLines() { return solidLines; }
    const QVector<GKSectionLaneSolid>& getSolidLines() const { return solidLines; }
    void addSolidLine(GKSectionLaneSolid& solid);
    void clearSolidLines() { solidLines.clear(); }
    /// Removes the first solid line with exactly the same position, length and line type.
    void removeSolidLine(GKSectionLaneSolid& solid);
    void unselectAllSolidLines();

    void store(GKDataStream& stream) const;
    void restore(GKDataStream& stream);

private:
    bool reservedOnSegment(const GKSection* section, bool flag) const;

    float initialOffset;
    float finalOffset;
    GKSectionLaneFlowDirection flowDirection;
    GKLaneType* laneType;
    bool reserveFirstSegment;
    bool reserveLastSegment;
    QVector<GKSectionLaneSolid> solidLines;
};
