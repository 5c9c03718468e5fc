// Finding the entity under a world point, and a vehicle's place along its section or turning.

#include "microkernel/api/QKIApi.h"
#include "microkernel/api/QKIKernelServices.h"

#include "microkernel/behaviour/veh.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/KernelList.h"
#include "microkernel/network/YXKCnxa.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"

#include <cmath>
#include <limits>

namespace {

struct Point
{
    double x;
    double y;
};

Point firstPoint(const enti* e)
{
    return { e->points[0], e->points[1] };
}

Point lastPoint(const enti* e)
{
    const double* p = e->points + 3 * e->numSegments;
    return { p[0], p[1] };
}

double distance(Point a, Point b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

double dot(Point a, Point b)
{
    return a.x * b.x + a.y * b.y;
}

Point minus(Point a, Point b)
{
    return { a.x - b.x, a.y - b.y };
}

/// Tries every lane entity (from the head, while they are lanes) and every junction entity of
/// the sections; `keep` filters an entity by its first and last points.
template <typename Keep>
enti* nearestEntity(const std::vector<int>& sections, Point p, double* position, Keep keep)
{
    const YXKModel& model = *YXKModel::getModel();
    enti* found = nullptr;
    double best = 100.0;
    auto consider = [&](enti* e, bool lane) {
        if (!e->points || e->numSegments < 1)
            return;
        const Point first = firstPoint(e);
        const Point last = lastPoint(e);
        if (!keep(first, last, lane))
            return;
        double along = 0.0;
        const double d = PointToSegmentDistance(p.x, p.y, first.x, first.y, last.x, last.y, &along);
        if (d < 2.0 && d < best) {
            best = d;
            found = e;
            if (position)
                *position = e->startPos + along;
        }
    };
    for (int id : sections) {
        const YXKSection* section = model.GetSection(id);
        if (!section)
            continue;
        for (enti* e = static_cast<enti*>(section->GetEntities().head); e && e->kind == enti::eLane;
             e = static_cast<enti*>(NextElem(e)))
            consider(e, true);
        for (int i = 0; i < section->GetNbCnxas(); ++i) {
            for (enti* e = static_cast<enti*>(section->GetCnxa(i)->entities.head); e;
                 e = static_cast<enti*>(NextElem(e)))
                consider(e, false);
        }
    }
    return found;
}

} // namespace

double PointToSegmentDistance(double x, double y, double x1, double y1, double x2, double y2, double* along)
{
    auto between = [](double v, double a, double b) {
        return (v > a - 2.0 && v < b + 2.0) || (v > b - 2.0 && v < a + 2.0);
    };
    if (!between(x, x1, x2) || !between(y, y1, y2))
        return 100000.0;
    const Point a { x1, y1 };
    const Point segment = minus({ x2, y2 }, a);
    const double squared = dot(segment, segment);
    double t = squared > 0.0 ? dot(minus({ x, y }, a), segment) / squared : 0.0;
    t = std::fmax(0.0, std::fmin(1.0, t));
    const Point nearest { x1 + t * segment.x, y1 + t * segment.y };
    if (along)
        *along = distance(nearest, a);
    return distance({ x, y }, nearest);
}

double GetVehPositionInSection(const veh* vehicle)
{
    const enti* entity = vehicle ? vehicle->currentEntity : nullptr;
    if (!entity)
        return 0.0;
    if (entity->kind == enti::eJunction)
        return vehicle->position - entity->startPos;
    return static_cast<const YXKSection*>(entity->section)->GetVRXPos(vehicle->position);
}

double GetVehDistance2End(const veh* vehicle)
{
    const enti* entity = vehicle ? vehicle->currentEntity : nullptr;
    return entity ? entity->endPos + entity->lengthToGroupEnd - vehicle->position : 0.0;
}

enti* QKIGetEntityFromXYCoordinatesAndFuturePosition(
    std::vector<int>& sections, double x, double y, double xNext, double yNext, double* position)
{
    const Point next { xNext, yNext };
    return nearestEntity(sections, { x, y }, position,
        [next](Point first, Point last, bool) { return distance(next, last) < distance(next, first); });
}

enti* QKIGetEntityFromXYCoordinatesAndPastPosition(
    std::vector<int>& sections, double x, double y, double xPrevious, double yPrevious, double* position)
{
    const Point p { x, y };
    const Point travel = minus(p, { xPrevious, yPrevious });
    return nearestEntity(sections, p, position, [p, travel](Point first, Point last, bool lane) {
        const Point e = minus(last, first);
        if (lane)
            return dot(travel, e) > 0.5 && dot(minus(last, p), e) > 0.0;
        return dot(travel, e) > 0.0 && dot(minus(p, first), e) > 0.0 && dot(minus(last, p), e) > 0.0;
    });
}
