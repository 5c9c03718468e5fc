#include "gui/networkeditors/GKPolylineTranslateVertexCmd.h"

#include "kernel/geometry/GKPolyline.h"

GKPolylineTranslateVertexCmd::GKPolylineTranslateVertexCmd()
    : polyline(nullptr)
{
    setName(tr("Translate Vertex"));
}

GKPolylineTranslateVertexCmd::~GKPolylineTranslateVertexCmd() = default;

void GKPolylineTranslateVertexCmd::setData(GKPolyline* value, const QVector<int>& which, const GKPoint& by)
{
    polyline = value;
    indexes = which;
    offset = by;
}

bool GKPolylineTranslateVertexCmd::isEqual(GKCommand* other) const
{
    auto* translate = dynamic_cast<GKPolylineTranslateVertexCmd*>(other);
    return translate && translate->polyline == polyline && translate->indexes == indexes;
}

void GKPolylineTranslateVertexCmd::merge(GKCommand* other)
{
    if (auto* translate = dynamic_cast<GKPolylineTranslateVertexCmd*>(other))
        offset = GKPoint(
            offset.x + translate->offset.x, offset.y + translate->offset.y, offset.z + translate->offset.z);
}

void GKPolylineTranslateVertexCmd::move(double sign)
{
    if (!polyline)
        return;
    for (int index : indexes) {
        // A vertex removed since the move is skipped rather than written past the end.
        if (index < 0 || unsigned(index) >= polyline->nbPoints())
            continue;
        const GKPoint at = polyline->getPoint(unsigned(index));
        polyline->setPoint(
            index, GKPoint(at.x + sign * offset.x, at.y + sign * offset.y, at.z + sign * offset.z));
    }
}

void GKPolylineTranslateVertexCmd::doit()
{
    move(1.0);
}

void GKPolylineTranslateVertexCmd::undoit()
{
    move(-1.0);
}
