#include "kernel/commands/shapes/GKPolygonCutCmd.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKPolygon.h"
#include "kernel/geometry/GKSegment.h"

GKPolygonCutCmd::GKPolygonCutCmd()
    : cutObject(nullptr)
    , newPolygon(nullptr)
{
}

GKPolygonCutCmd::~GKPolygonCutCmd()
{
    if (!isDone())
        delete newPolygon;
}

bool GKPolygonCutCmd::init(GKGeoObject* object, const GKPoint& a, const GKPoint& b, bool)
{
    auto* polygon = dynamic_cast<GKPolygon*>(object);
    if (!polygon)
        return false;
    cutObject = polygon;
    p1 = a;
    p2 = b;
    uncutPoints = polygon->getPoints();
    return true;
}

void GKPolygonCutCmd::doit()
{
    if (!cutObject)
        return;
    GKModel* model = cutObject->getModel();
    if (!newPolygon) {
        const int n = uncutPoints.size();
        if (n == 0)
            return;
        newPolygon = dynamic_cast<GKPolygon*>(cutObject->clone());
        if (!newPolygon)
            return;
        const GKSegment line(p1, p2);
        GKPoints other;
        stayingPoints.clear();
        GKPoints* side = &stayingPoints;
        GKPoint crossing;
        for (int i = 0; i + 1 < n; ++i) {
            side->append(uncutPoints.at(i));
            if (line.intersects2D(
                    GKSegment(uncutPoints.at(i), uncutPoints.at(i + 1)), &crossing, true, 0.001)) {
                crossing.z = uncutPoints.at(i).z;
                stayingPoints.append(crossing);
                other.append(crossing);
                side = side == &stayingPoints ? &other : &stayingPoints;
            }
        }
        side->append(uncutPoints.at(n - 1));
        if (line.intersects2D(GKSegment(uncutPoints.at(n - 1), uncutPoints.at(0)), &crossing, true, 0.001)) {
            crossing.z = uncutPoints.at(n - 1).z;
            stayingPoints.append(crossing);
            other.append(crossing);
        }
        newPolygon->setPoints(other);
    } else if (model) {
        model->getCatalog().add(newPolygon);
    }
    if (model)
        model->getGeoModel().add(cutObject->getLayer(), newPolygon);
    cutObject->setPoints(stayingPoints);
}

void GKPolygonCutCmd::undoit()
{
    if (!cutObject || !newPolygon)
        return;
    cutObject->setPoints(uncutPoints);
    if (GKModel* model = cutObject->getModel()) {
        model->getGeoModel().remove(cutObject->getLayer(), newPolygon);
        model->getCatalog().remove(newPolygon);
    }
}
