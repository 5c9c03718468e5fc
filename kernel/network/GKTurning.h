#pragma once
// Turning: the permitted movement through a node from a band of lanes of one section to a band of lanes of
// another, drawn as a Bézier curve across the node, with its speed, warning sign and stop lines.

#include "kernel/geometry/GKBezierCurve.h"
#include "kernel/geometry/GKSegment.h"
#include "kernel/network/GKStopLine.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

class GKNode;
class GKSection;
class GKVehicleClass;

/// The turning's own data, copied out and back in one piece by the node editor.
class VRXKERNEL_EXPORT GKTurningData
{
public:
    GKNode* node = nullptr;
    GKSection* origin = nullptr;
    GKSection* destination = nullptr;
    quint16 originFromLane = 0;
    quint16 destinationFromLane = 0;
    quint16 originToLane = 0;
    quint16 destinationToLane = 0;
    quint8 warningIndicator = 0;
    float speed = 55.0f;
    bool autoSpeed = true;
    float yellowBoxSpeed = 14.4f;
    bool yellowBoxAutoSpeed = true;
    QVector<GKStopLine> stopLines;
    /// Editing state, never stored.
    QVector<int> selectedStopLines;
    bool internalRoundaboutTurning = false;
};

class VRXKERNEL_EXPORT GKTurning : public GKBezierCurve, public GKTurningData
{
    Q_DECLARE_TR_FUNCTIONS(GKTurning)
public:
    /// The sign drivers meet; stored in 8 bits.
    enum GKWarningIndicator : quint8 { eNone = 0, eGiveWay = 1, eStop = 2, eTurnOnRed = 3 };

    GKTurning();
    ~GKTurning() override;

    // GKObject overrides.
    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    /// Invalid without node or sections, or when the node is not where its sections meet.
    bool checkForValidity(GKDataStream& stream) override;
    void postRestore(GKDataStream& stream) override;
    /// Ticks the turning and its node.
    void increaseTick() override;
    void setDataValue(const GKColumn* column, const QVariant& value) override;
    void setDataValueObject(const GKColumn* column, const GKObject* object) override;
    int getDataValueInt(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    double getDataValueDouble(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    GKObjectDelCmd* getDelCmd() override;
    /// Turnings are not copied or pasted.
    bool allowClipboardOperations() const override { return false; }
    void storeXML(GKTextStream& stream) override;
    void restoreXML(GKTextStream& stream, QDomNode& node) override;

    // Geometry overrides.
    /// A turning is not moved on its own.
    void translate(const GKPoint& offset) override;
    /// The box of its own points.
    GKBBox getBBox() const override;
    /// No point may follow the last one.
    bool canPointBeAdded(unsigned int index) const override;

    /// Plain stores, no notification.
    virtual void setOrigin(GKSection* value);
    virtual void setDestination(GKSection* value);
    /// Sets both sections and makes the curve a straight line between their bands.
    virtual void setConnection(GKSection* from, GKSection* to);

    /// Orders by the origin's id, then by the destination's id.
    bool operator<(const GKTurning& other) const;
    GKTurningData getData() const { return *this; }
    void setData(const GKTurningData& value);

    GKNode* getNode() const { return node; }
    void setNode(GKNode* value) { node = value; }
    GKSection* getOrigin() const { return origin; }
    GKSection* getDestination() const { return destination; }

    // Lane bands.
    void setOriginLanes(unsigned int a, unsigned int b);
    void setDestinationLanes(unsigned int a, unsigned int b);
    unsigned int getOriginFromLane() const { return originFromLane; }
    unsigned int getOriginToLane() const { return originToLane; }
    unsigned int getDestinationFromLane() const { return destinationFromLane; }
    unsigned int getDestinationToLane() const { return destinationToLane; }
    /// Clamps the bands into the lanes the sections offer at the node.
    void fixLanes();
    bool canUse(GKVehicleClass* vehicleClass) const;

    // Speeds and signs.
    void setSpeed(float value);
    float getSpeed() const { return speed; }
    bool isAutoSpeed() const { return autoSpeed; }
    void setAutoSpeed(bool value) { autoSpeed = value; }
    /// Ignored while the yellow-box speed is automatic.
    void setYellowBoxSpeed(float value);
    float getYellowBoxSpeed() const { return yellowBoxSpeed; }
    bool isYellowBoxAutoSpeed() const { return yellowBoxAutoSpeed; }
    void setYellowBoxAutoSpeed(bool value) { yellowBoxAutoSpeed = value; }
    void setWarningIndicator(GKWarningIndicator value);
    GKWarningIndicator getWarningIndicator() const { return GKWarningIndicator(warningIndicator); }
    bool isInternalRoundaboutTurning() const { return internalRoundaboutTurning; }
    void setInternalRoundaboutTurning(bool value) { internalRoundaboutTurning = value; }
    void setExternallyAdded() { externallyAdded = true; }
    bool isExternallyAdded() const { return externallyAdded; }

    /// The turn-penalty function's value for x; 0 without such a function.
    double getTurnPenaltyValue(double x) const;

    // Stop lines.
    const QVector<GKStopLine>& getStopLines() const { return stopLines; }
    /// Refused when another stop line lies less than 1 m away.
    void addStopLine(const GKStopLine& line);
    /// Erases every stop line less than 0.5 m away.
    void removeStopLine(const GKStopLine& line);
    void removeAllStopLines();
    void setStopLinePosition(int index, float value);
    void setStopLineLength(int index, float value);
    /// The position of the stop line drawn under the point, or −1.
    float getStopLineByPoint(const GKPoint& point) const;
    void selectStopLine(int index);
    void deselectStopLine(int index);
    void deselectAllStopLines() { selectedStopLines.clear(); }
    bool isStopLineSelected(int index) const { return selectedStopLines.contains(index); }
    QVector<int> getSelectedStopLines() const { return selectedStopLines; }

    // Geometry.
    /// Puts the first and last points on the two bands; with updateSpeed an automatic speed follows.
    void updatePath(bool updateSpeed);
    /// Shapes the curve as one cubic piece along the sections' directions, or a straight one when short.
    void curve();
    /// Moves every point by the offset; the node calls it when it is moved.
    void translatedByNode(const GKPoint& offset);
    /// The estimated speed of the movement, or −1 without both sections.
    float calculateSpeed() const;
    float calculateTurningSpeed61() const;
    /// The estimate without the radius cap.
    float calculateTurningSpeed() const;
    /// The speed a turn of that angle (degrees) and length (metres) allows, at most maximum (km/h).
    static float evaluateMaxSpeed(float angle, float length, float maximum);
    static float evaluateMaxSpeedCurved(float radius, float maximum);
    /// Degrees from the origin's curve to the destination's.
    float calcAngleSections() const;
    /// Degrees from the origin band's line to the start of the turning.
    float calcAngleBridge() const;
    /// The outline of the movement over both bands.
    GKPoints getPolygon() const;
    GKPoints getSurroundingPolygonLine(bool left) const;
    GKPoints getSurroundingPolygon() const;
    /// The centre line of the connection from origin lane o to destination lane q.
    GKPoints getEntityPoints(int originLane, int destinationLane) const;
    using GKBezierCurve::getSegment;
    /// The straight segment from the middle of origin lanes a…b to the middle of destination lanes c…d.
    GKSegment getSegment(int a, int b, int c, int d) const;
    unsigned int getClosestOriginLane(unsigned int destinationLane, double* distance = nullptr) const;
    unsigned int getClosestDestinationLane(unsigned int originLane, double* distance = nullptr) const;
    bool isOnLeftFrom(const GKTurning* other) const;
    bool isOnRightFrom(const GKTurning* other) const { return !isOnLeftFrom(other); }
    bool isOnLeftTo(const GKTurning* other) const;
    bool isOnRightTo(const GKTurning* other) const { return !isOnLeftTo(other); }

    static GKColumn* speedAtt;
    static GKColumn* autoSpeedAtt;
    static GKColumn* yellowBoxSpeedAtt;
    static GKColumn* yellowBoxAutoSpeedAtt;
    static GKColumn* stopLineDistanceAtt;
    static GKColumn* warningAtt;
    static GKColumn* initialFunctionAtt;
    static GKColumn* dynamicFunctionAtt;
    static GKColumn* nodeAtt;
    static GKColumn* originSectionAtt;
    static GKColumn* destinationSectionAtt;

private:
    void fixFunctions();
    void fixTurningEntities();
    /// The corners of a lane of a section within its outline.
    static GKPoints laneCorners(const GKSection* section, unsigned int lane);
    /// The middle of the origin band's exit edge and of the destination band's entrance edge.
    GKPoint originBandPoint(bool useFlow) const;
    GKPoint destinationBandPoint(bool useFlow) const;
    /// The turning's curve moved sideways by offset, from a to b.
    GKPoints offsetCurve(double offset, const GKPoint& a, const GKPoint& b) const;
    float estimateSpeed(bool radiusCap) const;

    bool externallyAdded;
};

extern "C" VRXKERNEL_EXPORT void GKTurningInitType(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT GKObject* GKTurningFactory(GKModel* model, GKType* type);
