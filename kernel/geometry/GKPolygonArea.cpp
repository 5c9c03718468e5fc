// The polygon's area questions: which objects lie in it, and where traffic enters and leaves it.
#include "kernel/geometry/GKPolygon.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObjectConnection.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"

#include <QDebug>

#include <algorithm>

namespace {
const double containmentTolerance = 0.01;

bool withinBox(const GKBBox& box, const GKPoint& point)
{
    return point.x >= box.from.x && point.x <= box.to.x && point.y >= box.from.y && point.y <= box.to.y;
}

template <typename Visit> void forEachObject(const GKModel* model, const char* typeName, Visit visit)
{
    GKType* type = model->getType(QLatin1String(typeName));
    if (!type)
        return;
    for (const GKCatalog::ObjectMap* objects : model->getCatalog().getUsedSubTypesFromType(type)) {
        for (GKObject* object : *objects)
            visit(object);
    }
}
} // namespace

QSet<GKGeoObject*> GKPolygon::classifyObjects(GKObjectsClassification mode, GKLayer* layer)
{
    QSet<GKGeoObject*> result;
    GKModel* owner = getModel();
    if (!owner)
        return result;
    const GKBBox box = getBBox();
    const auto inside
        = [this](const GKPoint& point) { return points.contains2D(point, containmentTolerance, false); };
    const auto matches = [layer](const GKGeoObject* object) { return !layer || object->getLayer() == layer; };
    const auto addWithTops = [&result](GKGeoObject* object) {
        result.insert(object);
        if (QVector<GKGeoObject*>* tops = object->getTopObjects()) {
            for (GKGeoObject* top : *tops) {
                if (top)
                    result.insert(top);
            }
        }
    };
    // Whether the object's box rectangle and the area overlap: a corner inside or a vertex within.
    const auto rectangleTest = [this, &box, &inside](const GKGeoObject* object) {
        const GKBBox objectBox = object->getBBox();
        if (!box.i_intersects(objectBox) && !objectBox.i_intersects(box))
            return false;
        const double x0 = std::min(objectBox.from.x, objectBox.to.x);
        const double x1 = std::max(objectBox.from.x, objectBox.to.x);
        const double y0 = std::min(objectBox.from.y, objectBox.to.y);
        const double y1 = std::max(objectBox.from.y, objectBox.to.y);
        GKPoints rectangle;
        rectangle.append(GKPoint(x0, y0, 0.0));
        rectangle.append(GKPoint(x0, y1, 0.0));
        rectangle.append(GKPoint(x1, y1, 0.0));
        rectangle.append(GKPoint(x1, y0, 0.0));
        for (const GKPoint& corner : rectangle) {
            if (inside(corner))
                return true;
        }
        for (const GKPoint& vertex : points) {
            if (rectangle.contains2D(vertex, containmentTolerance, false))
                return true;
        }
        return false;
    };

    forEachObject(owner, "GKSection", [&](GKObject* object) {
        auto* section = dynamic_cast<GKSection*>(object);
        if (!section || !matches(section) || section->nbPoints() == 0)
            return;
        const GKPoint& first = section->getPoint(0);
        const GKPoint& last = section->getPoint(section->nbPoints() - 1);
        if ((withinBox(box, first) && inside(first)) || (withinBox(box, last) && inside(last)))
            addWithTops(section);
    });
    forEachObject(owner, "GKNode", [&](GKObject* object) {
        auto* node = dynamic_cast<GKNode*>(object);
        if (!node || !matches(node) || !isNodeInside(node))
            return;
        result.insert(node);
        for (GKTurning* turning : node->getTurnings()) {
            if (!turning)
                continue;
            if (turning->getOrigin())
                result.insert(turning->getOrigin());
            if (turning->getDestination())
                result.insert(turning->getDestination());
        }
    });
    if (mode != eAllObjects)
        return result;

    const auto isNetwork = [](const GKGeoObject* object) {
        return dynamic_cast<const GKSection*>(object) || dynamic_cast<const GKNode*>(object);
    };
    forEachObject(owner, "GKGeoObject", [&](GKObject* object) {
        auto* geo = dynamic_cast<GKGeoObject*>(object);
        if (!geo || isNetwork(geo) || dynamic_cast<GKLayer*>(geo) || geo->getConnections() || !matches(geo)
            || geo->getBottomObject())
            return;
        if (rectangleTest(geo))
            result.insert(geo);
    });
    // Objects connected to something already found come with it; the layer restriction holds here too.
    forEachObject(owner, "GKGeoObject", [&](GKObject* object) {
        auto* geo = dynamic_cast<GKGeoObject*>(object);
        if (!geo || isNetwork(geo) || !geo->getConnections() || !matches(geo))
            return;
        for (GKObjectConnection* connection : *geo->getConnections()) {
            if (connection && result.contains(connection->getConnectionObject())) {
                result.insert(geo);
                return;
            }
        }
        if (rectangleTest(geo))
            result.insert(geo);
    });
    return result;
}

bool GKPolygon::isNodeInside(GKNode* node)
{
    if (!node)
        return false;
    const GKBBox box = getBBox();
    for (GKTurning* turning : node->getTurnings()) {
        if (turning && turning->getContainedWay(points, box) == eInside)
            return true;
    }
    return false;
}

bool GKPolygon::isSectionEntranceGate(GKSection* section)
{
    return isSectionGate(section, true);
}

bool GKPolygon::isSectionExitGate(GKSection* section)
{
    return isSectionGate(section, false);
}

bool GKPolygon::isSectionGate(GKSection* section, bool entrance)
{
    if (!section)
        return false;
    const GKBBox box = getBBox();
    const auto way = [this, &box](const GKGeoObject* object) { return object->getContainedWay(points, box); };
    // A node wholly inside where the section's way allows only outside or across contradicts it.
    const auto incompatible = [](GKGeoContainer nodeWay) {
        if (nodeWay != eInside)
            return false;
        qDebug("Incompatible contained ways section-node");
        return true;
    };
    GKNode* near = entrance ? section->getOrigin() : section->getDestination();
    GKNode* far = entrance ? section->getDestination() : section->getOrigin();
    switch (way(section)) {
    case ePartiallyInside: {
        const GKPoints ends = section->getExtremePoints();
        const int first = entrance ? 0 : 2;
        if (ends.size() >= 4 && points.contains2D(ends.at(first), containmentTolerance, false)
            && points.contains2D(ends.at(first + 1), containmentTolerance, false))
            return false;
        if (!near)
            return true;
        const GKGeoContainer nodeWay = way(near);
        return !incompatible(nodeWay) && nodeWay == eOutside;
    }
    case eInside:
        return near == nullptr;
    case eOutside: {
        if (!far)
            return false;
        const GKGeoContainer nodeWay = way(far);
        return !incompatible(nodeWay) && nodeWay == ePartiallyInside;
    }
    default:
        return false;
    }
}
