#pragma once
// Road section: the directed link of the network, a Bézier curve from its origin node to its destination
// node carrying lanes of one common width, a speed, a road type and optional strips along its borders.

#include "kernel/core/GKTransportationDetailLevel.h"
#include "kernel/geometry/GKBezierCurve.h"
#include "kernel/geometry/GKSegment.h"
#include "kernel/network/GKSectionLane.h"
#include "kernel/vrxkernel_export.h"

#include <QColor>
#include <QPair>
#include <QVector>

#include <memory>

class GKFunctionCost;
class GKNode;
class GKPedestrianCrossing;
class GKRoadType;
class GKTurning;
class GKVehicle;
class GKVehicleClass;

/// A speed override for one segment and one lane; −1 stands for every segment or every lane.
struct GKSectionSpeedDetailed
{
    qint32 segment;
    qint32 lane;
    float speed;
};

class VRXKERNEL_EXPORT GKSection : public GKBezierCurve
{
    Q_DECLARE_TR_FUNCTIONS(GKSection)
public:
    /// What runs along a border of the carriageway.
    enum GKSectionExtraType : qint32 { eExtraNone = 0, eExtraParking = 1, eExtraShoulder = 2 };
    /// Compass direction an end points to, relative to the model's north angle.
    enum GKSectionOrientation : qint32 { eNorth = 0, eSouth = 1, eEast = 2, eWest = 3 };

    GKSection();
    ~GKSection() override;

    // GKObject overrides.
    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    /// Invalid without lanes; drops node references the load found invalid.
    bool checkForValidity(GKDataStream& stream) override;
    void postRestore(GKDataStream& stream) override;
    /// Ticks the section and the turnings at both ends.
    void increaseTick() override;
    GKObject* clone() const override;
    void setDataValue(const GKColumn* column, const QVariant& value) override;
    int getDataValueInt(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    double getDataValueDouble(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    bool getDataValueBool(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    GKObject* getDataValueObject(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    void init() override;
    void storeXML(GKTextStream& stream) override;
    void restoreXML(GKTextStream& stream, QDomNode& node) override;
    /// A change of selection also unselects every solid line.
    void selected(bool value) override;
    /// A vertex deletion while some but not all but one of its vertices are selected, else the deletion of the
    /// section with its end nodes or turnings.
    GKObjectDelCmd* getDelCmd() override;
    /// The cut in two where the line from a to b crosses the section; withNode joins the parts by a new node.
    GKGeoObjectCutCmd* getCutCmd(const GKPoint& a, const GKPoint& b, bool withNode) override;

    // Point edits; the detailed speeds follow the Bézier segments they are indexed by.
    void join(GKPolyline* other, bool otherFirst) override;
    void removePoint(unsigned int index) override;
    void removePoints(unsigned int count, bool fromStart) override;
    using GKBezierCurve::removePoints;
    /// Reverses the points and the lane vector, so that every lane keeps its physical place.
    void changeDirection() override;
    /// Ticks the sections of the turnings at both ends, moves, and re-curves those turnings.
    void translate(const GKPoint& offset) override;

    // Ends.
    GKNode* getOrigin() const { return origin; }
    void setOrigin(GKNode* value) { origin = value; }
    GKNode* getDestination() const { return destination; }
    void setDestination(GKNode* value) { destination = value; }

    // Plain members (no change notification).
    float getLaneWidth() const { return laneWidth; }
    void setLaneWidth(float value) { laneWidth = value; }
    float getSpeed() const { return speed; }
    void setSpeed(float value) { speed = value; }
    GKRoadType* getRoadType() const { return roadType; }
    /// A section without road type first copies the road type's attributes when copyAttributes is set.
    void setRoadType(const GKRoadType* road, bool copyAttributes);
    double getEntranceLineAngle() const { return entranceLineAngle; }
    void setEntranceLineAngle(double value);
    double getExitLineAngle() const { return exitLineAngle; }
    void setExitLineAngle(double value);
    const GKTransportationDetailLevel& getDetailLevel() const { return detailLevel; }
    void setDetailLevel(const GKTransportationDetailLevel& value) { detailLevel = value; }
    bool getAutoIntermediateHeight() const { return autoIntermediateHeight; }
    void setAutoIntermediateHeight(bool value) { autoIntermediateHeight = value; }
    double getInherentSpeed() const { return inherentSpeed; }
    void setInherentSpeed(double value) { inherentSpeed = value; }
    void setExternallyAdded() { externallyAdded = true; }
    bool isExternallyAdded() const { return externallyAdded; }

    // Lanes; lane 0 is the leftmost in the direction of travel.
    const QVector<GKSectionLane>& getLanes() const { return lanes; }
    QVector<GKSectionLane>& getLanes() { return lanes; }
    /// No range check: the index is below the lane count.
    const GKSectionLane& getLane(unsigned int index) const { return lanes.at(int(index)); }
    GKSectionLane& getLane(unsigned int index) { return lanes[int(index)]; }
    unsigned int getNbLanes() const { return unsigned(lanes.size()); }
    /// Lane count times lane width; the strips are not included.
    double getWidth() const { return lanes.size() * double(laneWidth); }
    unsigned int getNbFullLanes() const;
    /// 0 without lanes; the lanes' common direction, or 2 when two differ.
    GKSectionLane::GKSectionLaneFlowDirection getFlowDirection() const;
    double getEntranceHeight() const;
    double getExitHeight() const;
    void unselectAllSolidLines();
    /// The geo-object tick of this section alone.
    void increaseTickOnlySection();
    /// A copy of the lane goes in front for 0, at the back for −1 or past the end, else before that index.
    void addLane(const GKSectionLane& lane, int position);
    void removeLane(unsigned int index);
    void removeLastLane();

    // Turnings at the ends: those of the origin node into this section, of the destination node out of it.
    /// Updates the paths of the turnings at both ends; curves them when all is set or when they are curved.
    void autoCurveTurnings(bool all);
    /// Widens the turnings next to each run of entry lanes that no turning reaches over that run.
    void fillEntranceLaneGaps();
    /// The turnings into (out of) this section with the widest band on it, in the node's order.
    void getWidestTurnsAtEntry(QVector<GKTurning*>& out) const;
    void getWidestTurnsAtExit(QVector<GKTurning*>& out) const;
    /// Of turnings ending in this section, the one coming straight on; null without origin node or
    /// candidates.
    GKTurning* getStraightOnTurningFrom(const QVector<GKTurning*>& candidates) const;
    GKTurning* getStraightOnTurningFrom() const;
    /// Of turnings starting in this section, the one going straight on.
    GKTurning* getStraightOnTurningTo(const QVector<GKTurning*>& candidates) const;
    GKTurning* getStraightOnTurningTo() const;
    /// Every lane at the entrance (exit) is served by a turning or takes no flow there.
    bool getAllEntryLanesBusy() const;
    bool getAllExitLanesBusy() const;
    /// The first run of free lanes at the entrance (exit); (−1, −1) without the node, (−1, n − 1) when none.
    QPair<int, int> getNonBusyEntryLanes() const;
    QPair<int, int> getNonBusyExitLanes() const;
    /// The flow lanes no turning reaches at the entrance (exit), and the number of flow lanes.
    QPair<QVector<unsigned int>, unsigned int> getUnconnectedEntryLanes() const;
    QPair<QVector<unsigned int>, unsigned int> getUnconnectedExitLanes() const;
    /// A turning of this section's destination node runs from this section to next.
    bool isConnected(const GKSection* next) const;

    // Strips along the borders.
    GKSectionExtraType getRightExtraType() const { return rightExtraType; }
    GKSectionExtraType getLeftExtraType() const { return leftExtraType; }
    float getRightExtraWidth() const { return rightExtraWidth; }
    float getLeftExtraWidth() const { return leftExtraWidth; }
    float getRightParkingSize() const { return rightParkingSize; }
    float getLeftParkingSize() const { return leftParkingSize; }
    float getRightParkingAngle() const { return rightParkingAngle; }
    float getLeftParkingAngle() const { return leftParkingAngle; }

    // Attributes in one call.
    double getCapacity() const;
    void setCapacity(double value);
    double getAttractiveness() const;
    void setAttractiveness(double value);
    /// The section's own volume-delay function, else its road type's, else null.
    GKFunctionCost* getCostFunction() const;
    /// The volume-delay value for that volume and capacity; 0 without a function.
    double getVDFValue(double volume, double capacity) const;
    /// The capacity the vehicle finds on its lanes.
    double getCapacityForVehicle(const GKVehicle* vehicle) const;
    bool canUse(GKVehicleClass* vehicleClass) const;
    bool canUseVehicle(GKVehicle* vehicle) const;

    // Detailed speeds.
    void setSpeedDetailed(int segment, int lane, float value);
    /// The last matching entry wins; −1 without one.
    float getSpeedDetailed(int segment, int lane) const;
    /// The entries, or null when there never were any.
    const QVector<GKSectionSpeedDetailed>* getAllSpeedDetailed() const { return speedDetailed.get(); }
    void clearSpeedDetailed();

    // Lanes at a position (x along the section from its entrance). Only the border lanes can be absent.
    bool existLaneAtPos(int lane, float x) const;
    /// (first, last) lane present at x; −1 for an index out of the lanes.
    QPair<int, int> getLanesAtPos(float x) const;
    int getNbLanesAtPos(float x) const;
    /// The lanes over Bézier segment i: the smaller first and the larger last of its two ends.
    QPair<int, int> getLanesAtSegment(int segment) const;
    /// The lanes that reach the last segment of the section's own points.
    int getLastSegmentNbLanes() const;
    /// (lowest, highest) lane that can take flow at the entrance (give it at the exit); (−1, −1) for none.
    QPair<int, int> getEntryLanes() const;
    QPair<int, int> getExitLanes() const;
    /// Ascending indices of the lanes whose reservation is reserved, over all lanes or full lanes only.
    QVector<int> getLanePositions(bool reserved, bool allLanes) const;
    /// The same with the reservation on the first (last) segment, indices descending.
    QVector<int> getLanePositionsAtOrigin(bool reserved, bool allLanes) const;
    QVector<int> getLanePositionsAtEnd(bool reserved, bool allLanes) const;

    // Lane polylines and lengths.
    /// The centre line of the lane, with its ends on the turned end lines; 0 points per Bézier segment
    /// takes the default.
    void calculateLanePolyline(
        GKPoints& out, int lane, unsigned int bezierPoints = 0, QVector<int>* segments = nullptr) const;
    double getLaneLength(unsigned int lane) const;
    double getLanesLength() const;
    double getLaneLengthWithoutPedestrianCrossings(unsigned int lane) const;

    // Pedestrian crossings at the ends.
    /// The last crossing on the section at its beginning (at its end), or null.
    GKPedestrianCrossing* getPedestrianCrossingAtBeginning() const;
    GKPedestrianCrossing* getPedestrianCrossingAtEnd() const;
    /// The centre polyline without the stretches the crossings at the ends take.
    void calculatePolylineWithoutPedestrianCrossings(
        GKPoints& out, unsigned int bezierPoints = 0, QVector<int>* segments = nullptr) const;
    void calculateLanePolylineWithoutPedestrianCrossings(
        GKPoints& out, int lane, unsigned int bezierPoints = 0, QVector<int>* segments = nullptr) const;

    // Outline; every four-corner result runs entrance right, entrance left, exit left, exit right.
    /// The corners of the carriageway on the section's own points; empty with fewer than two points.
    GKPoints getExtremePoints() const;
    /// The corners of the band of lanes from first to last on the centre polyline.
    GKPoints getExtremePointsLanes(int firstLane, int lastLane) const;
    /// The same on the centre polyline without the crossing at the beginning (at the end).
    GKPoints getExtremePointsLanesPedestrianCrossingAtBeginning(int firstLane, int lastLane) const;
    GKPoints getExtremePointsLanesPedestrianCrossingAtEnd(int firstLane, int lastLane) const;
    /// The corners of segment i of the points over all lanes, or without the border side lanes.
    GKPoints getExtremePointsWithLaterals(const GKPoints& points, int segment) const;
    GKPoints getExtremePointsNOLaterals(const GKPoints& points, int segment) const;
    /// The corners of one lane inside a four-corner result.
    GKPoints getExtremeLanePoints(unsigned int lane, const GKPoints& corners) const;
    /// The right edge of the last lane (or the left edge of the first lane) present at x.
    GKPoint getExtremePointAtPos(float x, bool right) const;
    /// The outline along the whole section: the left border forward, then the right border back.
    GKPoints getHullWithoutLaterals() const;
    /// The same without the crossings at the ends, on the polyline that keeps the Bézier joints when asked.
    GKPoints getHullWithoutLateralsWithoutPedestrianCrossings(bool keepSegments) const;
    /// An area following the section; k is the number of left-border points.
    QPair<GKPoints, int> getSubArea(
        double from, double to, int firstLane, int lastLane, bool keepLength) const;
    QPair<GKPoints, int> getSubAreaForLane(unsigned int lane, double from, double to) const;
    /// Areas square to an end, with the end line's angle.
    QPair<GKPoints, int> getSubAreaRotatedAtEntrance(
        double from, double to, int firstLane, int lastLane) const;
    QPair<GKPoints, int> getSubAreaRotatedAtExit(double from, double to, int firstLane, int lastLane) const;
    /// Over the last length metres of the section.
    QPair<GKPoints, int> getSubAreaRotatedAtExit(double length, int firstLane, int lastLane) const;
    QPair<GKPoints, int> getSubAreaRotatedAtExitWithoutPedestrianCrossing(
        double length, int firstLane, int lastLane) const;

    // Heights, rotations, angles, box.
    double getHeightAtDistance(double d) const;
    double getHeightAtPoint2D(const GKPoint& p, const GKPoints& points) const;
    double getHeightAtPoint2D(const GKPoint& p, int lane) const;
    /// Heading of the centre polyline where d lies, in [0, 2π) (degrees when asked).
    double getZRotationAtDistance(double d, bool degrees) const;
    /// Slope of the centre polyline where d lies (degrees when asked).
    double getYRotationAtDistance(double d, bool degrees) const;
    /// Intermediate points take the altitude interpolated between the two ends.
    void recalculateAltitudes();
    double getEntranceAngle() const;
    double getExitAngle() const;
    GKSectionOrientation getSectionEntranceOrientation() const;
    GKSectionOrientation getSectionExitOrientation() const;
    /// The box of the points and of the carriageway's corners at both ends.
    GKBBox getBBox() const override;

    static const unsigned int gcMaxNumberOfLanes;
    static const double gcMinSpeed;
    static const double gcMaxSpeed;
    static const double gcMinCapacity;
    static const double gcMaxCapacity;
    static const double gcMinZone;
    static const double gcMaxZone;
    static const double gcMinVisibility;
    static const double gcMaxVisibility;
    static const double gcMinLookAheadDistance;
    static const double gcMaxLookAheadDistance;
    static const double gcMinLaneWidth;
    static const double gcMaxLaneWidth;
    static const double gcMinJamDensity;
    static const double gcMaxJamDensity;
    static const double gcMinLineAngle;
    static const double gcMaxLineAngle;

    static const QColor gkDefaultSectionColor;
    static const QColor gkDefaultSectionHullColor;
    static const QColor gkDefaultSectionReservedColor;
    static const QColor gkDefaultSectionLanesColor;
    static const QColor gkDefaultSectionSignColor;
    static const QColor gkDefaultArrowColor;
    static const QColor gkDefaultTurnColor;
    static const QColor gkDefaultSectionTurnColor;

    static GKColumn* originNodeAtt;
    static GKColumn* destinationNodeAtt;
    static GKColumn* nblanesAtt;
    static GKColumn* nbFullLanesAtt;
    static GKColumn* speedAtt;
    static GKColumn* laneWidthAtt;
    static GKColumn* capacityAtt;
    static GKColumn* distanceZone1Att;
    static GKColumn* distanceZone2Att;
    static GKColumn* distanceOnRampAtt;
    static GKColumn* yellowBoxSpeedAtt;
    static GKColumn* visibilityDistanceAtt;
    static GKColumn* userDefinedCostAtt;
    static GKColumn* userDefinedCost2Att;
    static GKColumn* userDefinedCost3Att;
    static GKColumn* additionalVolumeAtt;
    static GKColumn* maxGivewayTimeVarAtt;
    static GKColumn* vdfAtt;
    static GKColumn* roadTypeAtt;
    static GKColumn* inherentSpeedAtt;
    static GKColumn* reactionTimeVariationAtt;
    static GKColumn* jamDensityAtt;
    static GKColumn* reactionTimeFactorAtt;
    static GKColumn* compulsoryLookaheadAtt;
    static GKColumn* useLocalLookaheadAtt;
    static GKColumn* localLookaheadAtt;
    static GKColumn* rightExtraWidthAtt;
    static GKColumn* leftExtraWidthAtt;
    static GKColumn* rightExtraTypeAtt;
    static GKColumn* leftExtraTypeAtt;
    static GKColumn* rightParkingSizeAtt;
    static GKColumn* leftParkingSizeAtt;
    static GKColumn* rightParkingAngleAtt;
    static GKColumn* leftParkingAngleAtt;
    static GKColumn* hasDetailedSpeedAtt;

private:
    /// The lanes at the entrance (exit) that take no flow there or that a turning serves.
    QVector<bool> busyLanes(bool atEntry) const;
    QPair<QVector<unsigned int>, unsigned int> unconnectedLanes(bool atEntry) const;
    /// The centre polyline: the calculated curve, first point at the entrance.
    GKPoints centrePolyline(unsigned int bezierPoints = 0, QVector<int>* segments = nullptr) const;
    /// The piece of the centre polyline where d lies (the last one beyond the end).
    GKSegment centreSegmentAtDistance(double d) const;
    /// The lane's line on the given centre polyline, with its ends on the turned end lines.
    GKPoints lanePolylineOn(const GKPoints& centre, int lane) const;
    GKPoints hullOn(const GKPoints& centre) const;
    /// The centre polyline (keeping the Bézier joints when asked) less the crossings' stretches.
    GKPoints trimmedCentre(bool atBeginning, bool atEnd, bool keepSegments = false,
        unsigned int bezierPoints = 0, QVector<int>* segments = nullptr) const;
    GKPoints calculateExtremePoints(const GKPoints& points, int firstLane, int lastLane) const;
    /// The distance of the band's left (right) edge from the centre, positive to the left.
    double leftEdgeOffset(int lane) const;
    double rightEdgeOffset(int lane) const;
    QPair<GKPoints, int> rotatedArea(
        const GKPoints& kept, bool atEntrance, double length, int firstLane, int lastLane) const;
    GKSectionOrientation orientation(double angle, const char* operation) const;
    /// The model's column for one of the class-wide pointers.
    GKColumn* column(GKColumn* staticColumn, const char* internalName) const;
    double columnDouble(GKColumn* staticColumn, const char* internalName) const;
    void setColumnValue(GKColumn* staticColumn, const char* internalName, const QVariant& value);
    void setExtras(GKSectionExtraType type, float width, float size, float angle, bool right);

    GKNode* origin;
    GKNode* destination;
    float laneWidth;
    float speed;
    QVector<GKSectionLane> lanes;
    GKRoadType* roadType;
    double entranceLineAngle;
    double exitLineAngle;
    GKTransportationDetailLevel detailLevel;
    std::unique_ptr<QVector<GKSectionSpeedDetailed>> speedDetailed;
    bool autoIntermediateHeight;
    double inherentSpeed;
    GKSectionExtraType rightExtraType;
    GKSectionExtraType leftExtraType;
    float rightExtraWidth;
    float leftExtraWidth;
    float rightParkingSize;
    float rightParkingAngle;
    float leftParkingSize;
    float leftParkingAngle;
    bool externallyAdded;
};

extern "C" VRXKERNEL_EXPORT void GKSectionInitType(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT GKObject* GKSectionFactory(GKModel* model, GKType* type);
