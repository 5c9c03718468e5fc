#include "kernel/commands/shapes/GKBezierCurveTranslateVertexCmd.h"

#include "kernel/geometry/GKBezierCurve.h"

GKBezierCurveTranslateVertexCmd::GKBezierCurveTranslateVertexCmd()
    : curve(nullptr)
{
    setName(tr("Translate Curve Point"));
}

GKBezierCurveTranslateVertexCmd::~GKBezierCurveTranslateVertexCmd() = default;

void GKBezierCurveTranslateVertexCmd::setData(
    GKBezierCurve* value, const QVector<int>& which, const GKPoint& by)
{
    curve = value;
    indices = which;
    offset = by;
}

bool GKBezierCurveTranslateVertexCmd::isEqual(GKCommand* other) const
{
    auto* translate = dynamic_cast<GKBezierCurveTranslateVertexCmd*>(other);
    return translate && translate->curve == curve && translate->indices == indices;
}

void GKBezierCurveTranslateVertexCmd::merge(GKCommand* other)
{
    if (auto* translate = dynamic_cast<GKBezierCurveTranslateVertexCmd*>(other))
        offset = GKPoint(
            offset.x + translate->offset.x, offset.y + translate->offset.y, offset.z + translate->offset.z);
}

void GKBezierCurveTranslateVertexCmd::move(double sign)
{
    if (!curve)
        return;
    for (int index : indices) {
        if (index < 0 || unsigned(index) >= curve->nbPoints())
            continue;
        const GKPoint& at = curve->getPoint(unsigned(index));
        curve->setPoint(
            index, GKPoint(at.x + sign * offset.x, at.y + sign * offset.y, at.z + sign * offset.z));
    }
}

void GKBezierCurveTranslateVertexCmd::doit()
{
    move(1.0);
}

void GKBezierCurveTranslateVertexCmd::undoit()
{
    move(-1.0);
}
