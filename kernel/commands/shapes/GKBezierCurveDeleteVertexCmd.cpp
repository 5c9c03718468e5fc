#include "kernel/commands/shapes/GKBezierCurveDeleteVertexCmd.h"

#include "kernel/core/GKModel.h"
#include "kernel/core/GKSelection.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKTurning.h"

GKBezierCurveDeleteVertexCmd::GKBezierCurveDeleteVertexCmd()
    : curve(nullptr)
{
}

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

bool GKBezierCurveDeleteVertexCmd::init(GKObject* object, int index)
{
    curve = dynamic_cast<GKBezierCurve*>(object);
    indices.clear();
    oldPoints.clear();
    oldSegments.clear();
    if (!curve || index < 0 || unsigned(index) >= curve->nbPoints())
        return false;
    indices.append(index);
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
    // A turning stays selected with its node, in one notification.
    auto* turning = dynamic_cast<GKTurning*>(curve);
    if (turning && turning->getModel()) {
        GKSelection& selection = turning->getModel()->getGeoModel().getSelection();
        selection.selectMultiple(turning);
        if (turning->getNode())
            selection.selectMultiple(turning->getNode());
        selection.endSelectMultiple();
    }
}

void GKBezierCurveDeleteVertexCmd::undoit()
{
    if (!curve)
        return;
    curve->setSegments(oldSegments);
    curve->setPoints(oldPoints);
    curve->increaseTick();
    for (int index : indices)
        curve->selectedPoint(unsigned(index), true);
}
