#include "kernel/commands/shapes/GKPolylineDeleteVertexCmd.h"

#include "kernel/geometry/GKPolyline.h"

GKPolylineDeleteVertexCmd::GKPolylineDeleteVertexCmd()
    : polyline(nullptr)
{
}

GKPolylineDeleteVertexCmd::~GKPolylineDeleteVertexCmd() = default;

bool GKPolylineDeleteVertexCmd::init(GKObject* object)
{
    polyline = dynamic_cast<GKPolyline*>(object);
    indices.clear();
    vertices.clear();
    if (!polyline)
        return false;
    for (unsigned int i = 0; i < polyline->nbPoints(); ++i) {
        if (polyline->isPointSelected(i)) {
            indices.append(int(i));
            vertices.append(polyline->getPoint(i));
        }
    }
    return true;
}

bool GKPolylineDeleteVertexCmd::init(GKObject* object, int index)
{
    polyline = dynamic_cast<GKPolyline*>(object);
    indices.clear();
    vertices.clear();
    if (!polyline || index < 0 || unsigned(index) >= polyline->nbPoints())
        return false;
    indices.append(index);
    vertices.append(polyline->getPoint(unsigned(index)));
    return true;
}

void GKPolylineDeleteVertexCmd::doit()
{
    if (!polyline)
        return;
    // Highest index first, so that the lower ones still name the same vertices.
    for (int i = indices.size() - 1; i >= 0; --i)
        polyline->removePoint(unsigned(indices.at(i)));
}

void GKPolylineDeleteVertexCmd::undoit()
{
    if (!polyline)
        return;
    for (int i = 0; i < indices.size(); ++i)
        polyline->addPointAt(indices.at(i), vertices.at(i));
}
