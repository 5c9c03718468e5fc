// Nodes, turnings, lane-level turning entities and their conflicts.
#include "plugins/micro/connection/GVemoraConnection.h"

#include "kernel/core/GKLog.h"
#include "kernel/demand/GKFunctionCost.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKNodeConflict.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"
#include "kernel/network/GKTurningEntity.h"
#include "microkernel/input/QKANetwork.h"
#include "microkernel/input/QKASection.h"
#include "microkernel/input/QKATurning.h"
#include "plugins/micro/connection/GVemoraConnectionSupport.h"
#include "plugins/micro/run/GVemoraSimulatorPrivate.h"

#include <algorithm>
#include <cstdlib>

using namespace GVemoraConnectionSupport;

namespace {

/// The kernel's number of a model lane: lanes − index.
int kernelLane(const GKSection* section, unsigned int lane)
{
    return int(section->getNbLanes()) - int(lane);
}

} // namespace

void GVemoraConnection::setNodes()
{
    if (!model || !simulator)
        return;
    std::map<unsigned int, GKNode*> nodes;
    bool any = false;
    forEachOfType<GKNode>(model, "GKNode", [&](GKNode* node) {
        any = true;
        if (simulator->isOn(node))
            nodes.emplace(node->getId(), node);
    });
    if (!any)
        return;
    QKANetwork network;
    network.setNJunctions(0);
    for (const auto& entry : nodes) {
        GKNode* node = entry.second;
        QKANode record(node);
        record.id = int(node->getId());
        record.yellowBox = node->isYellowBox();
        record.fullJunction = node->evaluateNodeSimulationType(true) != GKNode::eNodeSimTypeJoin;
        getNodeExits(node, record);
        getNodeEntrances(node, record);
        getNodeTurningEntitiesAndConflicts(node, record);
        if (!record.fullJunction) {
            size_t lanes = 0;
            for (const GKTurning* turning : node->getTurnings())
                if (turning && turning->getOrigin() && turning->getDestination())
                    lanes += size_t(
                        std::abs(int(turning->getOriginToLane()) - int(turning->getOriginFromLane())) + 1);
            // A join stays one only when every origin lane became one entity.
            if (lanes != record.turningEntities.size())
                record.fullJunction = true;
        }
        if (network.setNode(record) != 0)
            model->getLog().addError(tr("Node %1 has not been added to the simulation kernel")
                                         .arg(objectLink(node->getId(), QString::number(node->getId()))));
    }
}

void GVemoraConnection::getNodeEntrances(const GKNode* node, QKANode& record) const
{
    record.entrances.clear();
    std::map<unsigned int, const GKSection*> sections;
    for (const GKTurning* turning : node->getTurnings())
        if (turning && turning->getOrigin() && simulator->isOn(turning->getOrigin()))
            sections.emplace(turning->getOrigin()->getId(), turning->getOrigin());
    for (const auto& entry : sections)
        record.entrances.push_back(
            int(simulator->getVemoraId(entry.second, getNbMicroParts(entry.second) - 1)));
}

void GVemoraConnection::getNodeExits(const GKNode* node, QKANode& record) const
{
    record.exits.clear();
    std::map<unsigned int, const GKSection*> sections;
    for (const GKTurning* turning : node->getTurnings())
        if (turning && turning->getDestination() && simulator->isOn(turning->getDestination()))
            sections.emplace(turning->getDestination()->getId(), turning->getDestination());
    for (const auto& entry : sections)
        record.exits.push_back(int(simulator->getVemoraId(entry.second, getNbMicroParts(entry.second) - 1)));
}

QKATurning* GVemoraConnection::findQKATurning(const GKTurning* turning) const
{
    auto found = turningCache.find(turning);
    return found != turningCache.end() ? found->second : nullptr;
}

QKATurning* GVemoraConnection::createQKATurningFromGKTurning(GKTurning* turning, int originId)
{
    if (QKATurning* cached = findQKATurning(turning))
        return cached;
    GKSection* origin = turning ? turning->getOrigin() : nullptr;
    GKSection* destination = turning ? turning->getDestination() : nullptr;
    if (!origin || !destination || !simulator || !simulator->isOn(origin) || !simulator->isOn(destination))
        return nullptr;
    const int originParts = getNbMicroParts(origin);
    const int destinationParts = getNbMicroParts(destination);
    QKASection* from = findQKASection(origin, std::max(0, originParts - 1));
    QKASection* to = findQKASection(destination, 0);
    if (!from || !to)
        return nullptr;
    QKATurning* record = own(new QKATurning(turning));
    turningCache[turning] = record;
    record->origin = originId;
    record->destination = int(getVemoraId(destination, 0));
    record->originFromLane = kernelLane(origin, turning->getOriginToLane());
    record->originToLane = kernelLane(origin, turning->getOriginFromLane());
    record->destinationFromLane = kernelLane(destination, turning->getDestinationToLane());
    record->destinationToLane = kernelLane(destination, turning->getDestinationFromLane());
    if (destinationParts > 1 && destination->getNbLanes() > 0) {
        const GKSectionLane& last = destination->getLane(destination->getNbLanes() - 1);
        double length = 0.0, width = 0.0;
        to->getSectionDim(length, width);
        if (!last.isFullLane() && last.getInitialOffset() < 0.0f
            && last.getInitialOffset() + destination->length2D() > length) {
            --record->destinationFromLane;
            --record->destinationToLane;
        }
    }
    if (originParts > 1 && origin->getNbLanes() > 0) {
        const GKSectionLane& last = origin->getLane(origin->getNbLanes() - 1);
        double length = 0.0, width = 0.0;
        from->getSectionDim(length, width);
        if (!last.isFullLane() && last.getFinalOffset() > 0.0f
            && origin->length2D() - last.getFinalOffset() > length) {
            --record->originFromLane;
            --record->originToLane;
        }
    }
    record->evalTurningGeometry(*from, *to);
    record->automaticSpeed = turning->isAutoSpeed();
    record->speed = turning->getSpeed();
    if (const GKColumn* column = model->getColumn(QStringLiteral("GKTurning::yellowBoxSpeedAtt")))
        record->yellowBoxSpeed = turning->getDataValueDouble(column, GKContext::anyContext);
    if (const GKColumn* column = model->getColumn(QStringLiteral("GKTurning::initialFunctionAtt")))
        record->initialCostFunction = dynamic_cast<GKFunctionCost*>(turning->getDataValueObject(column));
    if (const GKColumn* column = model->getColumn(QStringLiteral("GKTurning::dynamicFunctionAtt")))
        record->dynamicCostFunction = dynamic_cast<GKFunctionCost*>(turning->getDataValueObject(column));
    record->warning = turning->getWarningIndicator() == GKTurning::eTurnOnRed;
    return record;
}

void GVemoraConnection::readQKATurnings(int sectionId, int, std::vector<QKATurning*>& out, bool following)
{
    out.clear();
    GKSection* section = sectionOfId(sectionId);
    if (!section || !simulator || !simulator->isOn(section))
        return;
    GKNode* node = following ? section->getDestination() : section->getOrigin();
    if (!node || !simulator->isOn(node))
        return;
    for (GKTurning* turning : node->getTurnings()) {
        if (!turning)
            continue;
        GKSection* origin = turning->getOrigin();
        GKSection* destination = turning->getDestination();
        if (!origin || !destination || !simulator->isOn(origin) || !simulator->isOn(destination))
            continue;
        QKATurning* record = nullptr;
        if (!following) {
            if (getVemoraId(section, 0) == getVemoraId(destination, 0))
                record = createQKATurningFromGKTurning(
                    turning, int(simulator->getVemoraId(origin, getNbMicroParts(origin) - 1)));
        } else if (unsigned(sectionId) == simulator->getVemoraId(origin, getNbMicroParts(origin) - 1)) {
            record = createQKATurningFromGKTurning(turning, sectionId);
        }
        if (record)
            out.push_back(record);
    }
    std::sort(
        out.begin(), out.end(), [](const QKATurning* a, const QKATurning* b) { return a->isLessThan(*b); });
}

int GVemoraConnection::getTurningPosition(GKTurning* turning, const std::vector<QKATurning*>& list)
{
    if (!turning || !turning->getOrigin())
        return -1;
    const QKATurning* record = createQKATurningFromGKTurning(turning, int(turning->getOrigin()->getId()));
    if (!record)
        return -1;
    for (size_t i = 0; i < list.size(); ++i) {
        const QKATurning* other = list[i];
        if (other && other->origin == record->origin && other->destination == record->destination
            && other->originFromLane == record->originFromLane && other->originToLane == record->originToLane
            && other->destinationFromLane == record->destinationFromLane
            && other->destinationToLane == record->destinationToLane
            && other->chordAngle == record->chordAngle)
            return int(i);
    }
    return -1;
}

void GVemoraConnection::getNodeTurningEntitiesAndConflicts(GKNode* node, QKANode& record)
{
    record.turningEntities.clear();
    QMap<GKTurning*, QList<GKTurningEntity*>> entities;
    std::map<unsigned int, GKTurning*> byId;
    for (GKTurning* turning : node->getTurnings()) {
        if (!turning)
            continue;
        entities.insert(
            turning, entityBuilder.getConnectionEntities(turning, true, GKEntityBuilder::eStoredValues));
        byId.emplace(turning->getId(), turning);
    }
    record.conflicts.clear();
    QList<GKNodeConflict> conflicts = entityBuilder.getConflicts(node, entities);
    std::map<const GKTurningEntity*, QKATurningEntity*> converted;
    for (const auto& entry : byId) {
        GKTurning* turning = entry.second;
        GKSection* origin = turning->getOrigin();
        GKSection* destination = turning->getDestination();
        if (!origin || !destination || !simulator->isOn(origin) || !simulator->isOn(destination))
            continue;
        const int originPart = std::max(0, getNbMicroParts(origin) - 1);
        QKASection* from = findQKASection(origin, originPart);
        QKASection* to = findQKASection(destination, 0);
        for (GKTurningEntity* entity : entities.value(turning)) {
            if (!entity)
                continue;
            entity->calcStopLinesInformation(conflicts);
            QKATurningEntity* kernel = own(new QKATurningEntity());
            kernel->origin = from;
            kernel->destination = to;
            kernel->originFirstLane
                = getSectionLaneTulvexId(origin, int(turning->getOriginToLane()), originPart);
            kernel->originLastLane
                = getSectionLaneTulvexId(origin, int(turning->getOriginFromLane()), originPart);
            kernel->destinationFirstLane
                = getSectionLaneTulvexId(destination, int(turning->getDestinationToLane()), 0);
            kernel->destinationLastLane
                = getSectionLaneTulvexId(destination, int(turning->getDestinationFromLane()), 0);
            kernel->entityOriginLane
                = getSectionLaneTulvexId(origin, int(entity->getOriginLane()), originPart);
            kernel->entityDestinationLane
                = getSectionLaneTulvexId(destination, int(entity->getDestinationLane()), 0);
            const GKPoints& points = entity->getPoints();
            kernel->path.reserve(size_t(points.size()));
            for (const GKPoint& point : points)
                kernel->path.emplace_back(point.x, point.y, point.z);
            kernel->width = entity->getWidth();
            kernel->externallyAdded = turning->isExternallyAdded();
            for (const GKTurningGiveWayInf& info : entity->getGiveWayInfo()) {
                QKAStopLine line;
                line.position = info.position;
                line.clearance = info.length;
                line.kind = info.kind;
                line.length = info.crossingLength;
                line.flag = info.yellowBox;
                kernel->stopLines.push_back(line);
            }
            std::stable_sort(kernel->stopLines.begin(), kernel->stopLines.end(),
                [](const QKAStopLine& a, const QKAStopLine& b) { return a.position < b.position; });
            converted[entity] = kernel;
            record.turningEntities.push_back(kernel);
        }
    }
    for (const GKNodeConflict& conflict : conflicts) {
        auto first = converted.find(conflict.getEntity1());
        auto second = converted.find(conflict.getEntity2());
        if (first == converted.end() || second == converted.end())
            continue;
        record.conflicts.emplace_back(first->second, second->second, conflict.getXIni1(), conflict.getXEnd1(),
            conflict.getXIni2(), conflict.getXEnd2(), conflict.getAngle());
    }
    for (const QList<GKTurningEntity*>& list : entities)
        qDeleteAll(list);
}
