#pragma once
// Undoable move of vertices of a Bézier curve ("Translate Curve Point"); successive moves of the same
// vertices merge into one step.

#include "kernel/core/GKCommand.h"
#include "kernel/geometry/GKPoint.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>
#include <QVector>

class GKBezierCurve;

class VRXKERNEL_EXPORT GKBezierCurveTranslateVertexCmd : public GKCommand
{
    Q_DECLARE_TR_FUNCTIONS(GKBezierCurveTranslateVertexCmd)
public:
    GKBezierCurveTranslateVertexCmd();
    ~GKBezierCurveTranslateVertexCmd() override;

    void setData(GKBezierCurve* curve, const QVector<int>& indices, const GKPoint& offset);
    /// The same curve and the same vertices in the same order.
    bool isEqual(GKCommand* other) const override;
    /// Adds the other's offset to this one.
    void merge(GKCommand* other) override;
    void doit() override;
    void undoit() override;

    GKBezierCurve* getCurve() const { return curve; }
    const QVector<int>& getIndices() const { return indices; }
    const GKPoint& getOffset() const { return offset; }

private:
    void move(double sign);

    GKBezierCurve* curve;
    QVector<int> indices;
    GKPoint offset;
};
