#include "kernel/commands/GKBezierCurveDeleteVertexCmd.h"

GKBezierCurveDeleteVertexCmd::GKBezierCurveDeleteVertexCmd() : curve(nullptr) {}

GKBezierCurveDeleteVertexCmd::~GKBezierCurveDeleteVertexCmd() = default;

bool GKBezierCurveDeleteVertexCmd::init(GKObject* object)
{
    curve = dynamic_cast<GKBezierCurve*>(object);
    indices.clear();
    oldPoints.clear();
    oldSegments.clear();
    if (!curve)
        return false;
    for (unsigned int i = 0; i < curve->nbPoints(); ++i) {
        if (curve->isPointSelected(i))
            indices.append(int(i));
    }
    oldPoints = curve->getPoints();
    oldSegments = curve->getSegments();
    return true;
}

void GKBezierCurveDeleteVertexCmd::doit()
{
    if (!curve)
        return;
    // Highest index first, so that the lower ones still name the same vertices.
    for (int i = indices.size() - 1; i >= 0; --i)
        curve->removePoint(unsigned(indices.at(i)));
}

void GKBezierCurveDeleteVertexCmd::undoit()
{
    if (!curve)
        return;
    curve->setSegments(oldSegments);
    curve->setPoints(oldPoints);
    for (int index : indices)
        curve->selectedPoint(unsigned(index), true);
}
