#include "kernel/commands/shapes/GKBezierCurveNewVertexCmd.h"

GKBezierCurveNewVertexCmd::GKBezierCurveNewVertexCmd()
{
    setName(tr("New Vertex"));
}

GKBezierCurveNewVertexCmd::~GKBezierCurveNewVertexCmd() = default;

void GKBezierCurveNewVertexCmd::addPol(GKBezierCurve* curve, const GKPoint& point, int index, bool curvePoint)
{
    if (!curve)
        return;
    insertions.append(
        Insertion { curve->getPoints(), curve->getSegments(), curve, point, index, curvePoint });
}

void GKBezierCurveNewVertexCmd::doit()
{
    for (const Insertion& insertion : insertions) {
        if (insertion.curvePoint)
            insertion.curve->addCurvePointAt(insertion.index, insertion.point);
        else
            insertion.curve->addPointAt(insertion.index, insertion.point);
        insertion.curve->increaseTick();
    }
}

void GKBezierCurveNewVertexCmd::undoit()
{
    // Every record of a curve holds its outline from before the command: the first one restores it.
    for (int i = insertions.size() - 1; i >= 0; --i) {
        const Insertion& insertion = insertions.at(i);
        insertion.curve->setSegments(insertion.segments);
        insertion.curve->setPoints(insertion.points);
        insertion.curve->increaseTick();
    }
}
