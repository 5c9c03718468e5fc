#include "microkernel/network/YXKJunction.h"

#include "microkernel/input/QKASection.h"
#include "microkernel/input/QKATurning.h"
#include "microkernel/model/QKIError.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/PoolSet.h"
#include "microkernel/network/YXKCnxa.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"
#include "microkernel/run/KernelMessages.h"

#include <QString>

namespace {

YXKSection* knownSection(YXKModel& model, int id)
{
    YXKSection* section = model.GetSection(id);
    if (!section)
        ThrowBuildError(1002, QStringLiteral("Reference to an unknown section id. ID = '%1'").arg(id));
    return section;
}

/// Movements from one origin section are kept by destination and lanes, as the lanes lie.
std::vector<const QKATurningEntity*> orderedMovements(const QKANode& input)
{
    std::vector<const QKATurningEntity*> ordered;
    for (const QKATurningEntity* movement : input.turningEntities) {
        if (!movement || !movement->origin || !movement->destination)
            continue;
        auto place = ordered.end();
        for (auto it = ordered.begin(); it != ordered.end(); ++it) {
            const QKATurningEntity* other = *it;
            if (other->origin != movement->origin)
                continue;
            const bool sameDestination = other->destination == movement->destination;
            if ((sameDestination
                    && (other->entityOriginLane > movement->entityOriginLane
                        || (other->entityOriginLane == movement->entityOriginLane
                            && other->entityDestinationLane >= movement->entityDestinationLane)))
                || (!sameDestination && other->entityOriginLane > movement->entityOriginLane)) {
                place = it;
                break;
            }
        }
        ordered.insert(place, movement);
    }
    return ordered;
}

int allocationFailure()
{
    PrintKernelError(QStringLiteral("Error allocating memory"));
    if (QKIError* errors = YXKModel::getModel()->getErrors())
        errors->Add(1002, QStringLiteral("Error allocating memory"));
    return 1002;
}

/// The 8-bit link counts never wrap: a lane that would get more links fails the build.
bool linksFull(const enti* from, const enti* to)
{
    return from->numSuccessors == 255 || to->numPredecessors == 255;
}

int tooManyLinks(YXKModel& model, const enti* lane)
{
    const auto* section = static_cast<const YXKSection*>(lane->section);
    const int code = PrintKernelMessage(1005, section ? section->id : 0);
    model.pendingBuildError = code;
    return code;
}

} // namespace

void SetNodeEntranceSections(YXKModel& model, nodo& junction, const QKANode& input)
{
    junction.incoming.clear();
    for (int id : input.entrances) {
        YXKSection* section = knownSection(model, id);
        if (YXKSection* last = section->GetLastInGroup())
            section = last;
        if (section->endKind == 2)
            ThrowBuildError(1003, QStringLiteral("Unadequate use of an exit section. ID = '%1'").arg(id));
        section->endKind = junction.kind == nodo::eDirect ? 1 : 0;
        junction.incoming.push_back(section);
    }
}

void SetNodeExitSections(YXKModel& model, nodo& junction, const QKANode& input)
{
    junction.outgoing.clear();
    for (int id : input.exits) {
        YXKSection* section = knownSection(model, id);
        YXKSection* first = section->GetFirstInGroup();
        junction.outgoing.push_back(first ? first : section);
    }
}

int BuildNodeEntities(YXKModel& model, nodo& junction, const QKANode& input)
{
    if (junction.kind != nodo::eWithEntities && junction.kind != nodo::eDirect)
        return 0;
    for (const QKATurningEntity* movement : orderedMovements(input)) {
        YXKSection* origin = model.GetSection(movement->origin->id);
        YXKSection* destination = model.GetSection(movement->destination->id);
        if (!origin || !destination)
            continue;
        enti* from = origin->GetEntity(movement->entityOriginLane);
        enti* to = destination->GetEntity(movement->entityDestinationLane);
        const int index = origin->Obtenir_Numero_Cnxa_segons_dest(destination);
        YXKCnxa* connection = origin->GetCnxa(index);
        if (!from || !to || !connection) {
            PrintKernelWarning(QStringLiteral("Junction %1: a movement from section %2 lane %3 to section %4 "
                                              "lane %5 has no lane or turning in the kernel")
                                   .arg(junction.id)
                                   .arg(movement->origin->id)
                                   .arg(movement->entityOriginLane)
                                   .arg(movement->destination->id)
                                   .arg(movement->entityDestinationLane));
            continue;
        }
        // A lane that ends inside its section leads nowhere.
        if (from->kind == enti::eOnRamp)
            continue;
        if (linksFull(from, to))
            return tooManyLinks(model, from->numSuccessors == 255 ? from : to);
        if (junction.kind == nodo::eDirect) {
            if (!AddEntitySuccessor(from, to, connection) || !AddEntityPredecessor(to, from))
                return allocationFailure();
            continue;
        }
        if (junction.entityCount >= 32767) {
            PrintKernelError(QStringLiteral("Junction %1 has too many movements").arg(junction.id));
            return 1;
        }
        auto* entity = static_cast<enti*>(model.GetEntityPool()->newValue());
        if (!entity)
            return allocationFailure();
        std::vector<double> xyz;
        for (const QKAPoint& point : movement->path) {
            xyz.push_back(point.x);
            xyz.push_back(point.y);
            xyz.push_back(point.z);
        }
        if (xyz.size() < 6) {
            // Without a drawn path the movement runs straight from lane end to lane start.
            const double* end = from->points + from->numSegments * 3;
            xyz = { end[0], end[1], end[2], to->points[0], to->points[1], to->points[2] };
        }
        if (!SetEntityPolyline(entity, xyz.data(), static_cast<int>(xyz.size() / 3)))
            return allocationFailure();
        entity->width = movement->width;
        entity->kind = enti::eJunction;
        entity->section = &junction;
        entity->lane = static_cast<std::int16_t>(++junction.entityCount);
        entity->updateType = movement->externallyAdded ? 1 : 0;
        entity->twoLaneCF = 1;
        if (!AddEntityPredecessor(entity, from) || !AddEntitySuccessor(entity, to, connection)
            || !AddEntitySuccessor(from, entity, connection) || !AddEntityPredecessor(to, entity))
            return allocationFailure();
        const_cast<QKATurningEntity*>(movement)->kernelEntity = entity;
        SetEntityExtents({ entity });
        InsertLastElem(&connection->entities, entity);
        std::vector<YXKCnxa::StopLine> lines;
        for (const QKAStopLine& line : movement->stopLines)
            lines.push_back(
                { line.position, line.clearance, double(line.kind), line.length, line.flag ? 1.0 : 0.0 });
        if (!lines.empty())
            connection->setStopLines(entity, std::move(lines));
    }
    return 0;
}
