#pragma once
// Undoable insertion of vertices or curve points into Bézier curves ("New Vertex"); several insertions make
// one step.

#include "kernel/core/GKCommand.h"
#include "kernel/geometry/GKBezierCurve.h"
#include "kernel/geometry/GKPoints.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>
#include <QVector>

class VRXKERNEL_EXPORT GKBezierCurveNewVertexCmd : public GKCommand
{
    Q_DECLARE_TR_FUNCTIONS(GKBezierCurveNewVertexCmd)
public:
    GKBezierCurveNewVertexCmd();
    ~GKBezierCurveNewVertexCmd() override;

    /// One insertion; the curve's outline as it is now is kept for undo.
    void addPol(GKBezierCurve* curve, const GKPoint& point, int index, bool curvePoint);
    void doit() override;
    void undoit() override;

private:
    struct Insertion
    {
        GKPoints points;
        QVector<GKBezierCurve::GKBezierCurveType> segments;
        GKBezierCurve* curve;
        GKPoint point;
        int index;
        bool curvePoint;
    };
    QVector<Insertion> insertions;
};
