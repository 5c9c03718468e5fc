#include "gui/networkeditors/GKPolylineJoinCmd.h"

#include "kernel/geometry/GKPolyline.h"

GKPolylineJoinCmd::GKPolylineJoinCmd()
    : polyline(nullptr)
    , atStart(false)
{
    setName(tr("Join Polylines"));
}

GKPolylineJoinCmd::~GKPolylineJoinCmd() = default;

void GKPolylineJoinCmd::setData(GKPolyline* value, const GKPoints& points, bool start)
{
    polyline = value;
    joined = points;
    atStart = start;
}

void GKPolylineJoinCmd::doit()
{
    if (!polyline)
        return;
    before = polyline->getPoints();
    if (atStart)
        polyline->append(joined);
    else
        polyline->add(joined);
}

void GKPolylineJoinCmd::undoit()
{
    if (!polyline)
        return;
    polyline->setPoints(before);
}
