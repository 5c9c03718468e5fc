#pragma once
// Undoable deletion of the selected vertices of a polyline, handed out as the polyline's deletion.

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/geometry/GKPoint.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

class GKPolyline;

// Uses none of the object deletion's machinery: the base never holds an object, so it deletes nothing.
class VRXKERNEL_EXPORT GKPolylineDeleteVertexCmd : public GKObjectDelCmd
{
public:
    GKPolylineDeleteVertexCmd();
    ~GKPolylineDeleteVertexCmd() override;

    /// Records every selected vertex of the polyline; false when the object is no polyline.
    bool init(GKObject* object) override;
    /// Records exactly the vertex at index, whatever the selection.
    bool init(GKObject* object, int index);
    using GKObjectDelCmd::init;
    void doit() override;
    void undoit() override;

    GKPolyline* getPolyline() const { return polyline; }
    const QVector<int>& getIndices() const { return indices; }

private:
    GKPolyline* polyline;
    QVector<int> indices;
    QVector<GKPoint> vertices;
};
