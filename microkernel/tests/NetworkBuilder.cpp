#include "NetworkBuilder.h"

#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"
#include "microkernel/input/QKANetwork.h"
#include "microkernel/input/QKIBuildNetwork.h"
#include "microkernel/model/YXKModel.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

std::mutex askedMutex;

void addSections(void* context)
{
    auto* builder = static_cast<NetworkBuilder*>(context);
    QKANetwork network;
    network.setQKAVehicleClasses(builder->classes);
    for (auto& entry : builder->sections) {
        network.setTulvexSectionId(entry.first, 0, entry.first);
        network.addSection(entry.second.get());
    }
    network.endAddingSections();
}

void addNodes(void* context)
{
    auto* builder = static_cast<NetworkBuilder*>(context);
    QKANetwork network;
    network.setNJunctions(0);
    for (auto& entry : builder->nodes)
        network.setNode(*entry.second);
}

void turningsOf(int section, int, std::vector<QKATurning*>& found, bool leaving, void* context)
{
    auto* builder = static_cast<NetworkBuilder*>(context);
    for (auto& turning : builder->turnings)
        if ((leaving ? turning->origin : turning->destination) == section)
            found.push_back(turning.get());
    std::stable_sort(found.begin(), found.end(),
        [](const QKATurning* a, const QKATurning* b) { return a->isLessThan(*b); });
}

void prioritiesOf(void* context, void* record)
{
    auto* builder = static_cast<NetworkBuilder*>(context);
    auto* turning = static_cast<QKATurning*>(record);
    auto found = builder->priorities.find({ turning->origin, turning->destination });
    turning->prioritaryTurnings
        = found != builder->priorities.end() ? found->second : std::vector<std::pair<int, int>>();
    std::lock_guard<std::mutex> guard(askedMutex);
    ++builder->prioritiesAsked;
}

} // namespace

NetworkBuilder::NetworkBuilder() = default;
NetworkBuilder::~NetworkBuilder() = default;

QKASection& NetworkBuilder::section(int id, double x0, double y0, double x1, double y1, int lanes,
    double speedKmh, int originNode, int destinationNode)
{
    auto input = std::make_unique<QKASection>();
    input->id = id;
    input->nbLanes = lanes;
    input->speed = speedKmh;
    input->attractiveness = 1800.0 * lanes;
    input->originNode = originNode;
    input->destinationNode = destinationNode;
    const double length = std::hypot(x1 - x0, y1 - y0);
    // Border B lies to the left of the direction of travel.
    const double nx = -(y1 - y0) / length;
    const double ny = (x1 - x0) / length;
    const double width = 3.5 * lanes;
    input->geometry.borderA.append(GKPoint(x0, y0, 0));
    input->geometry.borderA.append(GKPoint(x1, y1, 0));
    input->geometry.borderB.append(GKPoint(x0 + nx * width, y0 + ny * width, 0));
    input->geometry.borderB.append(GKPoint(x1 + nx * width, y1 + ny * width, 0));
    input->geometry.lengthA = input->geometry.lengthB = length;
    input->geometry.width = width;
    input->geometry.slopeDirection = 1;
    for (int lane = 1; lane <= lanes; ++lane) {
        QKALane record;
        record.section = id;
        record.lane = lane;
        input->lanes.push_back(record);
    }
    QKASection& kept = *input;
    sections[id] = std::move(input);
    return kept;
}

QKATurning& NetworkBuilder::turning(
    int node, int origin, int destination, int of, int ot, int df, int dt, double speedKmh, double stopAt)
{
    auto record = std::make_unique<QKATurning>();
    record->origin = origin;
    record->destination = destination;
    record->originFromLane = of;
    record->originToLane = ot;
    record->destinationFromLane = df;
    record->destinationToLane = dt;
    record->speed = speedKmh;
    record->yellowBoxSpeed = speedKmh;
    if (sections.count(origin) && sections.count(destination))
        record->evalTurningGeometry(*sections[origin], *sections[destination]);
    nodeOfTurning[static_cast<int>(turnings.size())] = node;
    if (stopAt > 0.0)
        stopLines[{ origin, destination }] = stopAt;
    QKATurning& kept = *record;
    turnings.push_back(std::move(record));
    return kept;
}

void NetworkBuilder::givesWay(int origin, int destination, std::vector<std::pair<int, int>> list)
{
    priorities[{ origin, destination }] = std::move(list);
}

void NetworkBuilder::conflictsFromGeometry(int node, double halfWidth, double mergeLength)
{
    geometricConflicts[node] = { halfWidth, mergeLength };
}

void NetworkBuilder::mergeConflict(
    int node, std::pair<int, int> first, std::pair<int, int> second, double zoneLength)
{
    merges.push_back({ node, first, second, zoneLength });
}

namespace {

/// The centre of a lane at the end (or the start) of a straight builder section.
std::pair<double, double> laneCentre(const QKASection& section, int lane, bool atEnd)
{
    const GKPoint& a = section.geometry.borderA.at(atEnd ? 1 : 0);
    const GKPoint& b = section.geometry.borderB.at(atEnd ? 1 : 0);
    const double f = (lane - 0.5) / section.nbLanes;
    return { a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f };
}

struct MovementLine
{
    QKATurningEntity* movement;
    double x0, y0, x1, y1, length, ux, uy;
};

MovementLine lineOf(QKATurningEntity* movement)
{
    const auto from = laneCentre(*movement->origin, movement->entityOriginLane, true);
    const auto to = laneCentre(*movement->destination, movement->entityDestinationLane, false);
    const double length = std::hypot(to.first - from.first, to.second - from.second);
    return { movement, from.first, from.second, to.first, to.second, length, (to.first - from.first) / length,
        (to.second - from.second) / length };
}

void addGeometricConflicts(QKANode& node, double halfWidth, double mergeLength)
{
    std::vector<MovementLine> lines;
    for (QKATurningEntity* movement : node.turningEntities)
        lines.push_back(lineOf(movement));
    for (size_t i = 0; i < lines.size(); ++i)
        for (size_t j = i + 1; j < lines.size(); ++j) {
            const MovementLine& a = lines[i];
            const MovementLine& b = lines[j];
            const bool sameOrigin = a.movement->origin == b.movement->origin
                && a.movement->entityOriginLane == b.movement->entityOriginLane;
            if (sameOrigin)
                continue;
            const double angle = std::acos(std::clamp(a.ux * b.ux + a.uy * b.uy, -1.0, 1.0));
            if (a.movement->destination == b.movement->destination
                && a.movement->entityDestinationLane == b.movement->entityDestinationLane) {
                node.conflicts.emplace_back(a.movement, b.movement, std::max(0.0, a.length - mergeLength),
                    a.length, std::max(0.0, b.length - mergeLength), b.length, angle);
                continue;
            }
            // Crossing point of the two segments: a0 + s·ua = b0 + t·ub.
            const double cross = a.ux * b.uy - a.uy * b.ux;
            if (std::fabs(cross) < 1e-9)
                continue;
            const double dx = b.x0 - a.x0;
            const double dy = b.y0 - a.y0;
            const double s = (dx * b.uy - dy * b.ux) / cross;
            const double t = (dx * a.uy - dy * a.ux) / cross;
            if (s <= 0.0 || s >= a.length || t <= 0.0 || t >= b.length)
                continue;
            node.conflicts.emplace_back(a.movement, b.movement, std::max(0.0, s - halfWidth),
                std::min(a.length, s + halfWidth), std::max(0.0, t - halfWidth),
                std::min(b.length, t + halfWidth), angle);
        }
}

} // namespace

QKANode& NetworkBuilder::node(int id, bool full)
{
    auto record = std::make_unique<QKANode>();
    record->id = id;
    record->fullJunction = full;
    std::vector<int> entrances;
    std::vector<int> exits;
    for (size_t i = 0; i < turnings.size(); ++i) {
        if (nodeOfTurning[static_cast<int>(i)] != id)
            continue;
        const QKATurning& turning = *turnings[i];
        entrances.push_back(turning.origin);
        exits.push_back(turning.destination);
        const int count = turning.originToLane - turning.originFromLane + 1;
        for (int k = 0; k < count; ++k) {
            auto movement = std::make_unique<QKATurningEntity>();
            movement->origin = sections[turning.origin].get();
            movement->destination = sections[turning.destination].get();
            movement->originFirstLane = turning.originFromLane;
            movement->originLastLane = turning.originToLane;
            movement->destinationFirstLane = turning.destinationFromLane;
            movement->destinationLastLane = turning.destinationToLane;
            movement->entityOriginLane = turning.originFromLane + k;
            movement->entityDestinationLane
                = std::min(turning.destinationFromLane + k, turning.destinationToLane);
            movement->width = 3.5;
            auto stop = stopLines.find({ turning.origin, turning.destination });
            if (stop != stopLines.end()) {
                QKAStopLine line;
                line.position = stop->second;
                line.kind = 2;
                movement->stopLines.push_back(line);
            }
            record->turningEntities.push_back(movement.get());
            movements.push_back(std::move(movement));
        }
    }
    for (std::vector<int>* ids : { &entrances, &exits }) {
        std::sort(ids->begin(), ids->end());
        ids->erase(std::unique(ids->begin(), ids->end()), ids->end());
    }
    for (const MergeConflict& merge : merges) {
        if (merge.node != id)
            continue;
        QKATurningEntity* pair[2] = { nullptr, nullptr };
        double length[2] = { 0.0, 0.0 };
        double direction[2][2] = {};
        for (int k = 0; k < 2; ++k) {
            const std::pair<int, int>& turning = k == 0 ? merge.first : merge.second;
            for (QKATurningEntity* movement : record->turningEntities)
                if (!pair[k] && movement->origin->id == turning.first
                    && movement->destination->id == turning.second)
                    pair[k] = movement;
            if (!pair[k])
                continue;
            const auto from = laneCentre(*pair[k]->origin, pair[k]->entityOriginLane, true);
            const auto to = laneCentre(*pair[k]->destination, pair[k]->entityDestinationLane, false);
            length[k] = std::hypot(to.first - from.first, to.second - from.second);
            direction[k][0] = (to.first - from.first) / length[k];
            direction[k][1] = (to.second - from.second) / length[k];
        }
        if (!pair[0] || !pair[1])
            continue;
        const double angle = std::acos(
            std::clamp(direction[0][0] * direction[1][0] + direction[0][1] * direction[1][1], -1.0, 1.0));
        record->conflicts.emplace_back(pair[0], pair[1], length[0] - merge.zoneLength, length[0],
            length[1] - merge.zoneLength, length[1], angle);
    }
    auto geometric = geometricConflicts.find(id);
    if (geometric != geometricConflicts.end())
        addGeometricConflicts(*record, geometric->second.first, geometric->second.second);
    record->entrances = entrances;
    record->exits = exits;
    QKANode& kept = *record;
    nodes[id] = std::move(record);
    return kept;
}

int NetworkBuilder::build(bool withOD)
{
    QKANetwork network;
    network.setSectionsFunction(addSections, this);
    network.setNodesFunction(addNodes, this);
    network.setTurningsFunction(turningsOf, this);
    YXKModel& model = *YXKModel::getModel();
    model.turningPrioritiesCallback = prioritiesOf;
    model.pluginContext = this;
    return QKIBuildNetworkFromRX(u"test.ang", u"/tmp", 0, 1, withOD ? 1 : 0);
}

void NetworkBuilder::objectModel(GKModel* model)
{
    GKColumn* lanes = model->getColumn(QStringLiteral("GKSection::nblanesAtt"));
    for (auto& entry : sections) {
        QKASection& record = *entry.second;
        auto* object = dynamic_cast<GKSection*>(model->newObject(QStringLiteral("GKSection")));
        object->setFromPoints(record.geometry.borderA, GKBezierCurve::eSegment);
        object->setDataValue(lanes, record.nbLanes);
        object->setLaneWidth(3.5f);
        object->setSpeed(static_cast<float>(record.speed));
        record.objectModelObject = object;
        sectionObjects[entry.first] = object;
    }
    std::map<int, GKNode*> nodeObjects;
    for (size_t i = 0; i < turnings.size(); ++i) {
        QKATurning& record = *turnings[i];
        GKNode*& node = nodeObjects[nodeOfTurning[static_cast<int>(i)]];
        if (!node)
            node = dynamic_cast<GKNode*>(model->newObject(QStringLiteral("GKNode")));
        auto* object = dynamic_cast<GKTurning*>(model->newObject(QStringLiteral("GKTurning")));
        object->setOriginLanes(static_cast<unsigned int>(record.originFromLane - 1),
            static_cast<unsigned int>(record.originToLane - 1));
        object->setDestinationLanes(static_cast<unsigned int>(record.destinationFromLane - 1),
            static_cast<unsigned int>(record.destinationToLane - 1));
        object->setConnection(sectionObjects[record.origin], sectionObjects[record.destination]);
        object->setSpeed(static_cast<float>(record.speed));
        node->addTurning(object);
        record.objectModelTurning = object;
    }
}
