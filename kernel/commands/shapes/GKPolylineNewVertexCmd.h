#pragma once
// Undoable insertion of one vertex into a polyline ("New Vertex").

#include "kernel/core/GKCommand.h"
#include "kernel/geometry/GKPoint.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>

class GKPolyline;

class VRXKERNEL_EXPORT GKPolylineNewVertexCmd : public GKCommand
{
    Q_DECLARE_TR_FUNCTIONS(GKPolylineNewVertexCmd)
public:
    GKPolylineNewVertexCmd();
    ~GKPolylineNewVertexCmd() override;

    void setPol(GKPolyline* polyline, const GKPoint& point, int index);
    void doit() override;
    void undoit() override;

private:
    GKPolyline* polyline;
    GKPoint point;
    int index;
};
