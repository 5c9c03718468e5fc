#include "microkernel/network/enti.h"

#include "microkernel/api/ShadowEntities.h"
#include "microkernel/demand/PlaneGeometry.h"

#include <cmath>
#include <limits>
#include <new>

bool SetEntityPolyline(enti* entity, const double* xyz, int n, double offset)
{
    if (n < 2)
        return false;
    double* points = new (std::nothrow) double[static_cast<size_t>(n) * 3];
    double* distances = new (std::nothrow) double[static_cast<size_t>(n)];
    if (!points || !distances) {
        delete[] points;
        delete[] distances;
        return false;
    }
    delete[] entity->points;
    delete[] entity->cumDistances;
    double along = offset;
    for (int i = 0; i < n; ++i) {
        for (int c = 0; c < 3; ++c)
            points[i * 3 + c] = xyz[i * 3 + c];
        if (i > 0)
            along += std::hypot(xyz[i * 3] - xyz[i * 3 - 3], xyz[i * 3 + 1] - xyz[i * 3 - 2]);
        distances[i] = along;
    }
    entity->points = points;
    entity->cumDistances = distances;
    entity->numSegments = n - 1;
    return true;
}

namespace {

YXKPoint2D pointOf(const enti* entity, int i)
{
    return { entity->points[i * 3], entity->points[i * 3 + 1] };
}

double polylineLength(const enti* entity)
{
    return entity->cumDistances[entity->numSegments] - entity->cumDistances[0];
}

} // namespace

void SetEntityExtents(const std::vector<enti*>& entities)
{
    if (entities.empty())
        return;
    const enti* reference = entities.front();
    if (reference->kind == enti::eSideLane && entities.size() > 1)
        reference = entities[1];
    if (!reference->points || reference->numSegments < 1)
        return;
    const YXKPoint2D b = pointOf(reference, 0);
    const YXKPoint2D c = pointOf(reference, 1);
    const double dx = c.x - b.x;
    const double dy = c.y - b.y;
    // The first point furthest back along the direction fixes the entrance line.
    const enti* back = nullptr;
    double least = std::numeric_limits<double>::max();
    for (const enti* entity : entities) {
        if (entity->kind == enti::eSideLane || !entity->points)
            continue;
        const YXKPoint2D p = pointOf(entity, 0);
        const double projection = p.x * dx + p.y * dy;
        if (projection < least) {
            least = projection;
            back = entity;
        }
    }
    double la = 0.0;
    double lb = 0.0;
    double lc = 0.0;
    // The perpendicular-line helper gives the line through its first point perpendicular to bc.
    RectaPerpendicular(back ? pointOf(back, 0) : b, b, c, la, lb, lc);
    for (enti* entity : entities) {
        if (!entity->points)
            continue;
        if (entity->cumDistances[0] > 0.0) {
            entity->startPos = entity->cumDistances[0];
        } else {
            entity->startPos = DistanciaPuntoRecta(pointOf(entity, 0), la, lb, lc);
            for (int i = 0; i <= entity->numSegments; ++i)
                entity->cumDistances[i] += entity->startPos;
        }
        entity->endPos = entity->startPos + polylineLength(entity);
    }
}

bool AddEntitySuccessor(enti* entity, enti* successor, YXKCnxa* connection, bool atHead)
{
    if (entity->numSuccessors == 255)
        return false;
    auto* link = new (std::nothrow) EntiSuccessorLink { nullptr, nullptr, successor, connection };
    if (!link)
        return false;
    if (!entity->connectionConditions)
        entity->connectionConditions = new (std::nothrow) EntiConnectionConditions();
    if (!entity->connectionConditions) {
        delete link;
        return false;
    }
    if (atHead)
        InsertFirstElem(&entity->successors, link);
    else
        InsertLastElem(&entity->successors, link);
    ++entity->numSuccessors;
    (*entity->connectionConditions)[connection].push_back(link);
    return true;
}

bool AddEntityPredecessor(enti* entity, enti* predecessor)
{
    if (entity->numPredecessors == 255)
        return false;
    auto* grown = new (std::nothrow) enti*[entity->numPredecessors + 1];
    if (!grown)
        return false;
    for (int i = 0; i < entity->numPredecessors; ++i)
        grown[i] = entity->predecessors[i];
    grown[entity->numPredecessors] = predecessor;
    delete[] entity->predecessors;
    entity->predecessors = grown;
    ++entity->numPredecessors;
    return true;
}

void ReleaseEntityList(KernelList* list)
{
    while (auto* entity = static_cast<enti*>(RemoveLastElem(list))) {
        ReleaseShadowEntityTable(entity);
        delete[] entity->predecessors;
        entity->predecessors = nullptr;
        entity->numPredecessors = 0;
        while (void* link = RemoveLastElem(&entity->successors))
            delete static_cast<EntiSuccessorLink*>(link);
        entity->numSuccessors = 0;
        // The conflict machinery allocates its zones with operator new.
        while (void* zone = RemoveLastElem(&entity->conflictZones))
            ::operator delete(zone);
        entity->numConflictZones = 0;
        delete[] entity->solidLinesLeft;
        delete[] entity->solidLinesRight;
        entity->solidLinesLeft = entity->solidLinesRight = nullptr;
        delete entity->connectionConditions;
        entity->connectionConditions = nullptr;
        delete[] entity->entryLeader.positionHistory;
        delete[] entity->entryLeader.speedHistory;
        entity->entryLeader.positionHistory = entity->entryLeader.speedHistory = nullptr;
        delete[] entity->points;
        delete[] entity->cumDistances;
        entity->points = nullptr;
        entity->cumDistances = nullptr;
    }
}
