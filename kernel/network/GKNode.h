#pragma once
// Node: the junction point where sections end and begin, holding the turnings between them, its signal
// groups, the give-way relations between its turnings, a yellow-box flag and a roundabout role.

#include "kernel/core/GKTransportationDetailLevel.h"
#include "kernel/geometry/GKDPoint.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>
#include <QMap>
#include <QVector>

#include <map>
#include <utility>

class GKControlPlanSignal;
class GKPedestrianCrossing;
class GKSection;
class GKTurning;

class VRXKERNEL_EXPORT GKNode : public GKDPoint
{
    Q_DECLARE_TR_FUNCTIONS(GKNode)
public:
    /// Stored simulation type: not set, a junction, a join.
    enum GKNodeSimType : qint32 { eNodeSimTypeNotSet = 0, eNodeSimTypeJunction = 1, eNodeSimTypeJoin = 2 };
    /// Whether several movements share a lane of the node.
    enum GKNodeType : qint32 { eNodeTypeSeparateLanes = 0, eNodeTypeSharedLanes = 1 };

    GKNode();
    ~GKNode() override;

    // GKObject overrides.
    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    /// Drops the turnings the load found invalid; a node without turnings is invalid.
    bool checkForValidity(GKDataStream& stream) override;
    /// Removes repeated movements, places the node and orders its turnings.
    void postRestore(GKDataStream& stream) override;
    void setDataValue(const GKColumn* column, const QVariant& value) override;
    bool getDataValueBool(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    /// Null while any of its turnings is selected.
    GKObjectDelCmd* getDelCmd() override;
    void storeXML(GKTextStream& stream) override;
    void restoreXML(GKTextStream& stream, QDomNode& node) override;

    // GKGeoObject overrides.
    /// Deselecting the node deselects its turnings.
    void selected(bool value) override;
    /// The turnings move to the layer with the node.
    void setLayer(GKLayer* value) override;
    /// Without turnings the point moves; otherwise the turnings move, only when every section they join is
    /// selected.
    void translate(const GKPoint& offset) override;
    /// The box of the ends of the sections the turnings join; undefined without turnings.
    GKBBox getBBox() const override;

    // Plain members.
    bool isYellowBox() const { return yellowBox; }
    void setYellowBox(bool value) { yellowBox = value; }
    const GKTransportationDetailLevel& getDetailLevel() const { return detailLevel; }
    void setDetailLevel(const GKTransportationDetailLevel& value) { detailLevel = value; }
    GKNodeSimType getNodeSimulationType() const { return simulationType; }
    void setNodeSimulationType(GKNodeSimType value) { simulationType = value; }
    /// The node standing for the roundabout this node belongs to (itself for that node), or null.
    GKNode* getRoundaboutRole() const { return roundaboutRole; }
    void setRoundaboutRole(GKNode* value) { roundaboutRole = value; }

    // Turnings.
    const QVector<GKTurning*>& getTurnings() const { return turnings; }
    /// Appends a turning not yet on the node and makes the node its node, the destination of its origin
    /// section and the origin of its destination section; then curves it or sets its automatic speed.
    void addTurning(GKTurning* turning, bool curve = false, bool orderById = false);
    /// Appends without any check; for code that rebuilds the list from the turnings' side.
    void addTurningFromRestore(GKTurning* turning);
    /// False when the turning is not on the node. Sections no longer reached lose this node as their end.
    bool removeTurning(GKTurning* turning);
    void orderTurningsById();
    bool contains(const GKTurning* turning) const
    {
        return turnings.contains(const_cast<GKTurning*>(turning));
    }
    GKTurning* getTurning(const GKSection* origin, const GKSection* destination) const;
    bool existTurning(const GKSection* origin, const GKSection* destination) const;
    QVector<GKTurning*> getFromTurnings(const GKSection* section) const;
    QVector<GKTurning*> getToTurnings(const GKSection* section) const;
    bool anyFromTurnings(const GKSection* section) const;
    bool anyToTurnings(const GKSection* section) const;
    QVector<GKTurning*> getFromTurningsOrderedFromLeftToRight(const GKSection* section) const;
    QVector<GKTurning*> getFromTurningsOrderedFromRightToLeft(const GKSection* section) const;
    QVector<GKTurning*> getToTurningsOrderedFromLeftToRight(const GKSection* section) const;
    QVector<GKTurning*> getToTurningsOrderedFromRightToLeft(const GKSection* section) const;
    /// The distinct origin (destination) sections, in the order they first appear.
    QVector<GKSection*> getEntranceSections() const;
    QVector<GKSection*> getExitSections() const;
    int getNumEntranceSections() const { return getEntranceSections().size(); }
    int getNumExitSections() const { return getExitSections().size(); }
    void changeTurningsOriginToAnotherSection(GKSection* oldSection, GKSection* newSection);
    /// Whether every turning starts or ends at the section.
    bool neededSection(const GKSection* section) const;
    /// The position becomes the mean of the ends of the sections the turnings join.
    void updatePosition();

    // Signal groups.
    /// Makes this node the signal's node, then appends it unless it is listed already.
    void addSignal(GKControlPlanSignal* signal);
    /// Takes the signal out of the list; it is neither deleted nor detached.
    void removeSignal(GKControlPlanSignal* signal);
    bool usesSignal(GKControlPlanSignal* signal) const;
    /// In order: a signal's position, counted from 1, is its number in phases and plans.
    const QVector<GKControlPlanSignal*>& getSignals() const { return signalGroups; }
    GKControlPlanSignal* getSignal(unsigned int id) const;
    /// 1-based position of the signal with that id; 0 when there is none.
    unsigned int getSignalPos(unsigned int id) const;
    GKControlPlanSignal* getFirstSignal(const GKTurning* turning) const;
    int getNumberSignals(const GKTurning* turning) const;
    QVector<GKControlPlanSignal*> getSignalsUsingPedestrianCrossing(GKPedestrianCrossing* crossing) const;

    // Junction analysis.
    /// 1 when two different turnings overlap at their origin or at their destination lanes.
    GKNodeType getNodeType() const;
    /// Whether some turning uses the lane of the section, judged on its origin side when asOrigin is set and
    /// it starts there, else on its destination side when asDestination is set and it ends there.
    bool laneUsed(const GKSection* section, unsigned int lane, bool asOrigin, bool asDestination) const;
    /// Turnings leaving (entering) the section whose origin (destination) band holds the lane.
    unsigned int getNumberDestinationLinks(GKSection* section, unsigned int lane) const;
    unsigned int getNumberOriginLinks(GKSection* section, unsigned int lane) const;
    /// A join when every turning is short and one section continues another with as many lanes; else a
    /// junction. The stored simulation type is not consulted.
    GKNodeSimType evaluateNodeSimulationType(bool warn) const;
    /// Puts the turnings' lanes back into the simple pattern: straight-on over all lanes, turnings to its
    /// left (right) on the leftmost (rightmost) lanes, unreached entry lanes filled.
    void fixTurningConflicts(const QVector<GKTurning*>& turnings, const QVector<GKTurning*>& excluded);
    void fixTurningConflicts(const QVector<GKSection*>& origins, const QVector<GKSection*>& destinations,
        const QVector<GKTurning*>& turnings, const QVector<GKTurning*>& excluded);

    // Area of the junction.
    /// The edge across the used lanes of one section end, from its first to its second point.
    struct VRXKERNEL_EXPORT PointsInfo
    {
        GKPoint first;
        GKPoint second;
        GKSection* section = nullptr;
    };
    /// One convex outline around every section end of the turnings.
    GKPoints getPolygon() const;
    /// Tight polygons over the lanes the turnings use, one per group of touching turnings; without all,
    /// turnings between sections not drawn as roads are left out.
    QVector<GKPoints> getMinimalPolygons(bool all) const;

    // Give-way relations between turnings.
    /// Orders the (gives way, to) pairs by the turnings' ids, so that the same model writes the same bytes.
    struct VRXKERNEL_EXPORT PriorityOrder
    {
        bool operator()(
            const std::pair<GKTurning*, GKTurning*>& a, const std::pair<GKTurning*, GKTurning*>& b) const;
    };
    /// (A, B) → true: turning A gives way to turning B.
    typedef std::map<std::pair<GKTurning*, GKTurning*>, bool, PriorityOrder> Priorities;

    /// Enters (a, b) when value is true and the pair is new; never clears an entry.
    void setPriority(GKTurning* a, GKTurning* b, bool value);
    /// True when a gives way to b.
    bool hasPriority(GKTurning* a, GKTurning* b) const;
    void discardAllPriorities() { priorities.clear(); }
    const Priorities& getAllPriorities() const { return priorities; }
    bool userDefinedPriorities() const { return userPriorities; }
    void setUserDefinedPriorities(bool value) { userPriorities = value; }

    static GKColumn* yellowBoxAtt;

protected:
    /// Whether the inclusive ranges [a, b] and [c, d] share a value.
    static bool rangeOverlap(int a, int b, int c, int d);
    static bool overlapsTurningsOrigin(const GKTurning* t1, const GKTurning* t2);
    static bool overlapsTurningsDestination(const GKTurning* t1, const GKTurning* t2);
    /// Drops every relation in which the turning gives way or is given way to; for turning removal.
    void removePriorities(const GKTurning* turning);

private:
    QVector<GKPoints> getMinimalPolygonsNormalSections(bool all) const;
    QVector<GKPoints> getMinimalPolygonsBidirectionalSections(bool all) const;
    /// Enters the pair (a, b) on the section, merged with the pairs it overlaps.
    static void addNewPairFromTo(
        QVector<PointsInfo>& pairs, const GKPoint& a, const GKPoint& b, GKSection* section);
    /// Whether a turning of the node runs across the section's area; the turning found goes to found.
    bool sectionIntersectsWithAnyTurning(GKSection* section, GKTurning*& found) const;
    /// The turnings with the pedestrian crossings that lie over them.
    QMap<GKTurning*, QVector<const GKPedestrianCrossing*>> getPedestrianCrossingsTurnings() const;
    QVector<GKPoints> getPedCrossingPolygonsForTurning(
        GKTurning* turning, QVector<const GKPedestrianCrossing*> crossings) const;

    enum Family { eFrom, eTo };
    QVector<GKTurning*> orderedTurnings(const GKSection* section, Family family, bool leftToRight) const;
    void removeRepeatedTurnings();
    /// Lists a turning read from a record, once, on the node's layer.
    void listRestoredTurning(GKTurning* turning);
    GKSection* getPreviousOrigin(GKSection* section) const;
    GKSection* getNextDestination(GKSection* section) const;
    GKTurning* getPreviousTurn(const GKSection* section) const;
    GKTurning* getNextTurn(const GKSection* section) const;
    /// The signal groups' part of the record; the groups join the node with the control objects.
    void storeSignals(GKDataStream& stream);
    void restoreSignals(GKDataStream& stream);

    QVector<GKTurning*> turnings;
    // Owned: deleted with the node.
    QVector<GKControlPlanSignal*> signalGroups;
    bool yellowBox;
    bool userPriorities;
    GKTransportationDetailLevel detailLevel;
    Priorities priorities;
    GKNodeSimType simulationType;
    GKNode* roundaboutRole;
};

extern "C" VRXKERNEL_EXPORT void GKNodeInitType(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT GKObject* GKNodeFactory(GKModel* model, GKType* type);
