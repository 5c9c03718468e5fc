#pragma once
// Cut of a road section in two: the section keeps its id and becomes the upstream part, a new section of the
// same type takes the downstream part with everything that belongs to the old end.

#include "kernel/commands/shapes/GKBezierCurveCutCmd.h"
#include "kernel/geometry/GKPoint.h"
#include "kernel/network/GKSectionLane.h"
#include "kernel/scenario/GKTrafficState.h"
#include "kernel/vrxkernel_export.h"

#include <QMap>
#include <QPair>
#include <QVector>

class GKCentroid;
class GKGeoObject;
class GKLayer;
class GKNode;
class GKRoute;
class GKSection;
class GKSectionObject;
class GKTurning;

class VRXKERNEL_EXPORT GKSectionCutCmd : public GKBezierCurveCutCmd
{
public:
    /// A lane that is not a full lane, as it stood when the cut was prepared.
    struct LateralRecord
    {
        bool spans = false;
        bool spanningEntrance = false;
        bool entrance = false;
        float offsetFromCut = 0.0f;
        GKSectionLane lane;
    };

    GKSectionCutCmd();
    /// While not done, also deletes the connection node with its turning and the turning of a loop.
    ~GKSectionCutCmd() override;

    /// withNode asks for a new node joining the two parts.
    bool init(GKGeoObject* object, const GKPoint& p1, const GKPoint& p2, bool withNode) override;
    void doit() override;
    void undoit() override;

    double getCutPosition() const { return cutPosition; }
    GKSection* getNewSection() const;
    GKNode* getConnectionNode() const { return connectionNode; }

protected:
    /// The new section with the section's attributes and lanes, without nodes.
    GKPolyline* createRightSegment(GKPolyline* section) override;

private:
    GKSection* section() const;
    void copyExternalAttributes(GKSection* from, GKSection* to) const;
    void storeRoutes();
    void storeLaterals();
    void storeTrafficStatesInfo();
    void doSectionLanes(bool firstRun);
    void doLaterals(bool firstRun);
    void doConnections();
    void undoConnections();
    void fixTurnings();
    void undoFixTurnings();
    void doitTrafficStates();
    void doitTrafficStatesAsMainSection(GKTrafficState* state, GKTrafficState::SectionItems& items);
    void undoitTrafficStates();
    GKNode* createConnection();
    bool isLoop() const;
    void moveSectionObjects(GKSection* from, GKSection* to, bool forward);

    double cutPosition;
    int cutSegment;
    int segmentCount;
    double exitAngle;
    QVector<QPair<double, GKSectionObject*>> movedObjects;
    // The section's top objects in their order before the cut, so that undo lists them as they were.
    QVector<GKGeoObject*> sectionTops;
    QVector<GKCentroid*> movedCentroids;
    GKNode* destinationNode;
    GKNode* connectionNode;
    // Made on the first run of a loop cut and reused by every redo.
    GKTurning* loopTurning;
    GKPoint destinationPosition;
    QVector<GKRoute*> routes;
    QMap<unsigned int, LateralRecord> lateralRecords;
    QVector<GKSectionLane> savedLanes;
    QMap<GKTrafficState*, GKTrafficState::Sections> savedTrafficStates;
    // Lane ranges of the turnings that the lane shift at the far ends changed, as they were.
    QVector<QPair<GKTurning*, QPair<unsigned int, unsigned int>>> shiftedOrigins;
    QVector<QPair<GKTurning*, QPair<unsigned int, unsigned int>>> shiftedDestinations;
};
