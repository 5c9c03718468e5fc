#pragma once
// Undoable deletion of a centroid with what names it: its trips and percentages in the matrices of its
// configuration, the O/D routes that start or end at it and the scenarios' statistics lists.

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

#include <QPair>
#include <QVector>

class GKCentroid;
class GKCentroidConfiguration;
class GKODMatrix;
class GKODRoute;
class GKScenario;

class VRXKERNEL_EXPORT GKCentroidDelCmd : public GKObjectDelCmd
{
public:
    GKCentroidDelCmd();
    ~GKCentroidDelCmd() override;

    /// The generic preparation, then what the centroid drags along; the records are made even when the
    /// generic preparation refuses.
    bool init(GKObject* object) override;
    using GKObjectDelCmd::init;
    void doit() override;
    void undoit() override;

private:
    /// One value of a matrix between the centroid and another one.
    struct Cell
    {
        GKODMatrix* matrix;
        GKCentroid* other;
        float value;
    };
    /// Which ends of a route are the centroid: 0 origin, 1 destination, 2 both.
    struct RouteEnd
    {
        GKODRoute* route;
        int kind;
    };
    struct RoutePercentage
    {
        GKODMatrix* matrix;
        GKODRoute* route;
        float percentage;
    };
    /// An action's reference that is the centroid: which one depends on the action's class.
    struct ActionEnd
    {
        GKObject* action;
        int kind;
    };
    struct PathPairs
    {
        GKScenario* scenario;
        QVector<QPair<unsigned int, unsigned int>> pairs;
    };

    void recordMatrices();
    void recordOthers();
    /// Sets the action's reference of that kind to the centroid given.
    static void setActionEnd(const ActionEnd& end, GKCentroid* value);

    GKCentroid* centroid;
    GKCentroidConfiguration* configuration;
    // Where the centroid stood in the configuration's list and in each matrix's storage.
    int listPosition;
    QVector<QPair<GKODMatrix*, int>> matrixPositions;
    QVector<Cell> tripsTo;
    QVector<Cell> tripsFrom;
    QVector<Cell> percentagesTo;
    QVector<Cell> percentagesFrom;
    QVector<RoutePercentage> matrixRoutes;
    QVector<RouteEnd> routes;
    QVector<ActionEnd> actions;
    QVector<GKScenario*> originStatistics;
    QVector<GKScenario*> destinationStatistics;
    QVector<PathPairs> pathPairs;
};
