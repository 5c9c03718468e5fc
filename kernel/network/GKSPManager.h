#pragma once
// Shortest paths over a model's sections, the turnings between them being the arcs, for route repair and
// the path tools.

#include "kernel/core/GKContext.h"
#include "kernel/vrxkernel_export.h"

#include <QPair>
#include <QString>
#include <QVector>

#include <memory>

class GKBezierCurve;
class GKColumn;
class GKFunctionCost;
class GKModel;
class GKSection;
class GKTurning;
class GKVehicleClass;
class NSPManager;

class VRXKERNEL_EXPORT GKSPManager
{
public:
    /// 0 lengths, 1 travel times from the speeds, 2 attribute values, 3 a cost function.
    enum GKSPManagerCostType : qint32 { eLength = 0, eTime = 1, eAttribute = 2, eFunction = 3 };

    GKSPManager();
    ~GKSPManager();
    GKSPManager(const GKSPManager&) = delete;
    GKSPManager& operator=(const GKSPManager&) = delete;

    // Settings, used by the next build.
    void setCostType(GKSPManagerCostType value) { costType = value; }
    GKSPManagerCostType getCostType() const { return costType; }
    void setAttributeCost(GKColumn* sectionColumn, GKColumn* turningColumn);
    void setFunctionCost(GKFunctionCost* value) { function = value; }
    void setContext(const GKContext& value) { context = value; }

    /// Builds the graph over every section of the model.
    void build(GKModel* model);
    /// The same over the sections and turnings that at least one of the classes may use.
    void build(GKModel* model, const QVector<GKVehicleClass*>& classes);

    double getSectionCost(const GKSection* section) const;
    double getTurningCost(const GKTurning* turning) const;
    double getSectionAndTurningCost(GKSection* section, GKTurning* turning) const;

    /// True for a section to itself, else whether the graph leads from start to end.
    bool anyPath(GKSection* start, GKSection* end) const;
    /// The sections from start to end and the cost; empty with cost -1 when start cannot reach end, empty
    /// with cost 0 when start is not in the graph.
    QPair<QVector<GKSection*>, double> getPathAndCost(GKSection* start, GKSection* end) const;
    QVector<GKSection*> getPath(GKSection* start, GKSection* end) const;
    /// Cost of the cheapest path between two sections or turnings, -1 without one; message tells the user.
    float calculate(GKBezierCurve* start, GKBezierCurve* end, QString& message) const;

private:
    void buildGraph(GKModel* target, const QVector<GKVehicleClass*>* classes);
    /// Whether the object may be part of the graph at all: under travel times a stopped one is impassable.
    bool passable(const GKSection* section) const;
    bool passable(const GKTurning* turning) const;
    /// Cost of the step from section to next along a path, through the turning between them.
    float stepCost(GKSection* section, GKSection* next) const;

    GKSPManagerCostType costType;
    std::unique_ptr<NSPManager> graph;
    GKModel* model;
    GKContext context;
    GKColumn* sectionColumn;
    GKColumn* turningColumn;
    GKFunctionCost* function;
};
