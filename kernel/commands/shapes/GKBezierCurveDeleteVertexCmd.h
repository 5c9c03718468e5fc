#pragma once
// Undoable deletion of the selected vertices of a Bézier curve, handed out as the curve's deletion.

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/geometry/GKBezierCurve.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

// Undo puts back the whole outline as it was: removing a vertex also rewrites the segment kinds,
// which re-inserting points alone cannot restore.
class VRXKERNEL_EXPORT GKBezierCurveDeleteVertexCmd : public GKObjectDelCmd
{
public:
    GKBezierCurveDeleteVertexCmd();
    ~GKBezierCurveDeleteVertexCmd() override;

    /// Records the selected vertices of the curve; false when the object is no Bézier curve.
    bool init(GKObject* object) override;
    /// Records exactly the vertex at index, whatever the selection.
    bool init(GKObject* object, int index);
    using GKObjectDelCmd::init;
    void doit() override;
    void undoit() override;

    GKBezierCurve* getCurve() const { return curve; }
    /// The indices of the vertices deleted, ascending.
    const QVector<int>& getIndices() const { return indices; }

private:
    GKBezierCurve* curve;
    QVector<int> indices;
    GKPoints oldPoints;
    QVector<GKBezierCurve::GKBezierCurveType> oldSegments;
};
