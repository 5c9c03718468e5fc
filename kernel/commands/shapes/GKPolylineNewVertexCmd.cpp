#include "kernel/commands/shapes/GKPolylineNewVertexCmd.h"

#include "kernel/geometry/GKPolyline.h"

GKPolylineNewVertexCmd::GKPolylineNewVertexCmd()
    : polyline(nullptr)
    , index(0)
{
    setName(tr("New Vertex"));
}

GKPolylineNewVertexCmd::~GKPolylineNewVertexCmd() = default;

void GKPolylineNewVertexCmd::setPol(GKPolyline* value, const GKPoint& vertex, int position)
{
    polyline = value;
    point = vertex;
    index = position;
}

void GKPolylineNewVertexCmd::doit()
{
    if (polyline)
        polyline->addPointAt(index, point);
}

void GKPolylineNewVertexCmd::undoit()
{
    if (polyline && index >= 0)
        polyline->removePoint(unsigned(index));
}
