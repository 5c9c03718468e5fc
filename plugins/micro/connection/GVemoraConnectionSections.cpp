// Section records: one kernel section per micro part of every simulated section, with its
// geometry, lanes, side lanes, solid lines and reserved lanes.
#include "plugins/micro/connection/GVemoraConnection.h"

#include "kernel/core/GKLog.h"
#include "kernel/demand/GKVehicleClass.h"
#include "kernel/geometry/GKVector.h"
#include "kernel/network/GKLaneType.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKPedestrianCrossing.h"
#include "kernel/network/GKRoadType.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKSectionLaneSolid.h"
#include "kernel/scenario/GKExperiment.h"
#include "microkernel/input/QKANetwork.h"
#include "microkernel/input/QKASection.h"
#include "plugins/micro/connection/GVemoraConnectionSupport.h"
#include "plugins/micro/run/GVemoraSimulatorPrivate.h"

#include <cmath>

using namespace GVemoraConnectionSupport;

namespace {

double valueOf(const GKObject* object, const GKColumn* column)
{
    return object && column ? object->getDataValueDouble(column, GKContext::anyContext) : 0.0;
}

double crossingLength(const GKPedestrianCrossing* crossing)
{
    return crossing ? double(crossing->getLength()) : 0.0;
}

bool isSideLane(const GKSection* section, int lane)
{
    const int n = int(section->getNbLanes());
    return (lane == 0 || lane == n - 1) && !section->getLane(unsigned(lane)).isFullLane();
}

} // namespace

QKASection* GVemoraConnection::findQKASection(const GKSection* section, int part) const
{
    auto found = sectionCache.find({ section, part });
    return found != sectionCache.end() ? found->second : nullptr;
}

int GVemoraConnection::getSectionLaneTulvexIdForQKALane(const GKSection* section, int a, int part) const
{
    const int n = int(section->getNbLanes());
    if (a < 0 || a >= n)
        return -1;
    const int f = int(section->getNbFullLanes());
    const GKSectionLane& lane = section->getLane(unsigned(a));
    if (lane.isFullLane())
        return f + (isSideLane(section, 0) ? 1 : 0) - a;
    const int first = getFirstSegmentForMicroSection(part, section);
    const int last = getLastSegmentForMicroSection(part, section);
    if (a == n - 1) {
        if (lane.getFinalOffset() > 0.0f)
            return segmentAt(section, lane.getFinalOffset()) >= last ? f + 1 : -1;
        return first >= segmentAt(section, section->length2D() + lane.getInitialOffset()) ? f + 3 : -1;
    }
    if (a == 0) {
        if (lane.getInitialOffset() < 0.0f)
            return last >= segmentAt(section, section->length2D() + lane.getInitialOffset()) ? f + 4 : -1;
        return segmentAt(section, lane.getFinalOffset()) >= first ? f + 2 : -1;
    }
    return -1;
}

void GVemoraConnection::setSections()
{
    if (!model || !simulator)
        return;
    setTulvexVehClasses();
    QKANetwork network;
    std::map<unsigned int, GKSection*> cut;
    unsigned int largest = 0;
    auto add = [&](GKSection* section, QKASection* record, int part) {
        network.setTulvexSectionId(int(section->getId()), part, record->id);
        if (network.addSection(record) != 0)
            model->getLog().addError(
                tr("Section %1 has not been added to the simulation kernel")
                    .arg(objectLink(section->getId(), QString::number(section->getId()))));
    };
    forEachOfType<GKSection>(model, "GKSection", [&](GKSection* section) {
        if (!simulator->isOn(section))
            return;
        calculateSectionPolylineWithoutPedestrianCrossings(section);
        if (getNbMicroParts(section) < 2) {
            QKASection* record
                = createQKASectionFromGKSection(section, simulator->calculatePolyline(section), 0);
            simulator->setVemoraId(section, 0, section->getId());
            add(section, record, 0);
        } else {
            cut[section->getId()] = section;
        }
        largest = std::max(largest, section->getId());
    });
    int index = 0;
    for (const auto& entry : cut) {
        GKSection* section = entry.second;
        ++index;
        const int parts = getNbMicroParts(section);
        for (int i = 0; i < parts; ++i) {
            QKASection* record
                = createQKASectionFromGKSection(section, simulator->calculatePolyline(section), i);
            const unsigned int id = i < parts - 1 ? ++largest : section->getId();
            record->id = int(id);
            simulator->setVemoraId(section, unsigned(i), id);
            record->group = index;
            record->part = i;
            add(section, record, i);
        }
    }
    network.endAddingSections();
    simulator->buildYXKSectionMaps();
}

QKASection* GVemoraConnection::createQKASectionFromGKSection(
    GKSection* section, const GKPoints& polyline, int part)
{
    if (QKASection* cached = findQKASection(section, part))
        return cached;
    QKASection* record = own(new QKASection());
    sectionCache[{ section, part }] = record;
    const int parts = getNbMicroParts(section);
    const int firstSegment = getFirstSegmentForMicroSection(part, section);

    record->id = int(section->getId());
    record->name = section->getName();
    record->nbLanes = int(section->getNbFullLanes());
    const float detailed = section->getSpeedDetailed(firstSegment, -1);
    record->speed = detailed < 0.0f ? valueOf(section, GKSection::speedAtt) : double(detailed);
    record->attractiveness
        = valueOf(section, model->getColumn(QStringLiteral("GKSection::attractivenessAtt")));
    record->distanceZone1 = valueOf(section, GKSection::distanceZone1Att);
    record->distanceZone2 = valueOf(section, GKSection::distanceZone2Att);
    record->distanceOnRamp = valueOf(section, GKSection::distanceOnRampAtt);
    record->visibilityDistance = valueOf(section, GKSection::visibilityDistanceAtt);
    record->userDefinedCost = valueOf(section, GKSection::userDefinedCostAtt);
    record->yellowBoxSpeed = valueOf(section, GKSection::yellowBoxSpeedAtt);
    if (const GKRoadType* road = section->getRoadType())
        record->internalRoad = GKRoadType::internalAtt && road->getDataValueBool(GKRoadType::internalAtt);
    record->objectModelSection = int(section->getId());
    record->objectModelPart = part;
    record->givewayTimeVariation = valueOf(section, GKSection::maxGivewayTimeVarAtt);
    record->reactionTimeVariation = int(valueOf(section, GKSection::reactionTimeVariationAtt));
    record->externalId = section->getExternalId();
    record->objectModelObject = section;
    if (const GKExperiment* experiment = getExperiment()) {
        int arrival = experiment->getArrivalType(section);
        if (arrival == 6)
            arrival = experiment->getArrivalType();
        record->arrivalType = char(arrival);
    }
    record->userDefinedCost2 = valueOf(section, GKSection::userDefinedCost2Att);
    record->userDefinedCost3 = valueOf(section, GKSection::userDefinedCost3Att);
    obtainQKASectionGeoFromGKSection(*record, section, polyline, part);
    record->nbLanes = int(section->getNbFullLanes());

    // Side lanes reach into the part or not; only those that do get their records.
    const int n = int(section->getNbLanes());
    const int first = firstSegment;
    const int last = getLastSegmentForMicroSection(part, section);
    const double lb = crossingLength(section->getPedestrianCrossingAtBeginning());
    const double le = crossingLength(section->getPedestrianCrossingAtEnd());
    const double length = section->length2D();
    auto edgeLength = [&](int otherPart, bool edgeA) {
        QKASection scratch;
        GKBBox kept = bbox;
        obtainQKASectionGeoFromGKSection(scratch, section, polyline, otherPart);
        bbox = kept;
        return edgeA ? scratch.geometry.lengthA : scratch.geometry.lengthB;
    };
    for (int k = 0; k < n; ++k) {
        const GKSectionLane& lane = section->getLane(unsigned(k));
        if (lane.isFullLane() || !isSideLane(section, k)) {
            if (lane.isFullLane())
                createQKALane(section, part, k, *record);
            continue;
        }
        QKALateral lateral;
        lateral.width = section->getLaneWidth();
        bool reaches = false;
        if (lane.getInitialOffset() + le < 0.0) {
            lateral.kind = k == 0 ? QKALateral::eLeftSideLane : QKALateral::eRightSideLane;
            const bool edgeA = lateral.kind == QKALateral::eLeftSideLane;
            const int t = segmentAt(section, length + lane.getInitialOffset() + le);
            if (t < first) {
                lateral.length = edgeA ? record->geometry.lengthA : record->geometry.lengthB;
                lateral.wholePart = 1;
                reaches = true;
            } else if (t <= last) {
                double later = 0.0;
                for (int p = part + 1; p < parts; ++p)
                    later += edgeLength(p, edgeA);
                lateral.length = -(lane.getInitialOffset() + le) - later;
                lateral.wholePart = 0;
                reaches = true;
            }
        } else if (lane.getFinalOffset() - lb > 0.0) {
            lateral.kind = k == 0 ? QKALateral::eLeftOnRamp : QKALateral::eRightOnRamp;
            const bool edgeA = lateral.kind == QKALateral::eLeftOnRamp;
            const int t = segmentAt(section, lane.getFinalOffset() - lb);
            if (t > last) {
                lateral.length = edgeA ? record->geometry.lengthA : record->geometry.lengthB;
                lateral.wholePart = 1;
                reaches = true;
            } else if (t >= first) {
                double earlier = 0.0;
                for (int p = 0; p < part; ++p)
                    earlier += edgeLength(p, edgeA);
                lateral.length = lane.getFinalOffset() - lb - earlier;
                lateral.wholePart = 0;
                reaches = true;
            }
        }
        if (!reaches)
            continue;
        record->laterals.push_back(lateral);
        createQKALane(section, part, k, *record);
    }

    record->originNode = 0;
    record->destinationNode = 0;
    if ((parts <= 1 || part == 0) && section->getOrigin() && simulator->isOn(section->getOrigin()))
        record->originNode = int(section->getOrigin()->getId());
    if ((parts <= 1 || part == parts - 1) && section->getDestination()
        && simulator->isOn(section->getDestination()))
        record->destinationNode = int(section->getDestination()->getId());
    record->externallyAdded = section->isExternallyAdded();
    return record;
}

void GVemoraConnection::obtainQKASectionGeoFromGKSection(
    QKASection& record, const GKSection* section, const GKPoints& polyline, int part)
{
    QKASectionGeo& geometry = record.geometry;
    geometry = QKASectionGeo();
    const int p = getFirstPointForMicroSection(section, part);
    const int q = getLastPointForMicroSection(section, part);
    if (p < 0 || q >= polyline.size() || p > q)
        return;
    const GKPoint& from = polyline.at(p);
    const GKPoint& to = polyline.at(q);
    bbox.expand3D(from);
    bbox.expand3D(to);
    geometry.slopeDirection = to.z >= from.z ? 1 : 2;
    const double run = from.distance2D(to);
    geometry.slope = run > 0.0 ? std::fabs(to.z - from.z) / run * 100.0 : 0.0;
    geometry.width = double(section->getLaneWidth()) * section->getNbFullLanes();

    const int n = int(section->getNbLanes());
    const int first = getFirstSegmentForMicroSection(part, section);
    const int last = getLastSegmentForMicroSection(part, section);
    auto present = [&](int k) {
        if (k < 0 || k >= n)
            return false;
        const GKSectionLane& lane = section->getLane(unsigned(k));
        if (lane.isFullLane())
            return true;
        if (lane.getInitialOffset() < 0.0f)
            return last >= segmentAt(section, section->length2D() + lane.getInitialOffset());
        return segmentAt(section, lane.getFinalOffset()) >= first;
    };
    const bool lane0 = present(0);
    const bool lastLane = present(n - 1);

    const GKPoints hull
        = section->getHullWithoutLateralsWithoutPedestrianCrossings(getNbMicroParts(section) > 1);
    const int m = hull.size();
    if (m < 4 || n == 0)
        return;
    const double inward = 1.0 / n;
    for (int i = p; i <= q && i < m / 2; ++i) {
        const GKPoint& lane0Side = hull.at(i);
        const GKPoint& lastSide = hull.at(m - 1 - i);
        geometry.borderA.append(lastLane ? lastSide : lastSide.lerp(lane0Side, inward));
        geometry.borderB.append(lane0 ? lane0Side : lane0Side.lerp(lastSide, inward));
        if (i > p) {
            geometry.lengthB += hull.at(i - 1).distance2D(lane0Side);
            geometry.lengthA += hull.at(m - i).distance2D(lastSide);
        }
    }

    const double alpha = section->getEntranceLineAngle();
    const double w = double(section->getLaneWidth());
    double offset = 0.0;
    if (alpha < 0.0)
        offset = w / std::tan(alpha + M_PI / 2.0);
    else if (alpha > 0.0)
        offset = -w / std::tan(M_PI / 2.0 - alpha);
    geometry.vertexOffsets.push_back(offset);
    const float width = section->getLaneWidth();
    for (int i = p + 1; i < q && i + 1 < m / 2; ++i) {
        const GKPoint& h = hull.at(i);
        const double beta = GKPoints::angleBetweenLines(h, hull.at(m - 1 - i), h, hull.at(i + 1));
        double value = 0.0;
        if (std::fabs(std::fabs(beta) - M_PI / 2.0) > 1e-12 && std::tan(beta) != 0.0) {
            const GKVector before(hull.at(i - 1), h);
            const GKVector after(h, hull.at(i + 1));
            const double z = before.prodVect(after).getZ();
            value = z > 0.0 ? -double(width) / std::tan(beta) : double(width) / std::tan(beta);
        }
        geometry.vertexOffsets.push_back(value);
    }
}

void GVemoraConnection::createQKALane(const GKSection* section, int part, int k, QKASection& record)
{
    const int number = getSectionLaneTulvexIdForQKALane(section, k, part);
    if (number < 1 || number > record.nbLanes + 4)
        return;
    QKALane lane;
    const int n = int(section->getNbLanes());
    auto collect = [&](int modelLane, bool ownSide, std::vector<QKAContLine>& into) {
        if (modelLane < 0 || modelLane >= n)
            return;
        for (const GKSectionLaneSolid& solid : section->getLane(unsigned(modelLane)).getSolidLines()) {
            const int type = int(solid.getLineType());
            if (ownSide ? !(type == 0 || type == 2) : !(type == 1 || type == 2))
                continue;
            double start = 0.0, end = 0.0;
            const int startPart = getSectionPointPos(section, solid.getPosition(), part, start);
            const int endPart
                = getSectionPointPos(section, solid.getPosition() + solid.getLength(), part, end);
            if (startPart <= part && endPart >= part)
                into.emplace_back(start, end);
        }
    };
    if (k == 0) {
        collect(0, true, lane.linesTowardsNext);
    } else if (k < n - 1) {
        collect(k, true, lane.linesTowardsNext);
        collect(k - 1, false, lane.linesTowardsPrevious);
    } else {
        collect(k - 1, false, lane.linesTowardsPrevious);
    }
    lane.section = record.id;
    lane.lane = number;
    const float speed = section->getSpeedDetailed(getFirstSegmentForMicroSection(part, section), k);
    lane.speed = speed < 0.0f ? 0.0 : double(speed);

    const GKSectionLane& modelLane = section->getLane(unsigned(k));
    const GKLaneType* laneType = modelLane.getLaneType();
    if (modelLane.isReserved() && laneType) {
        const int parts = getNbMicroParts(section);
        const bool startsAtFirst = getFirstSegmentForMicroSection(part, section) == 0;
        const bool endsAtLast = part >= parts - 1;
        const bool applies = !((!modelLane.getReserveFirstSegment(section) && startsAtFirst)
            || (!modelLane.getReserveLastSegment(section) && endsAtLast));
        if (applies) {
            QKALaneType* type = own(new QKALaneType());
            type->laneTypeId = int(laneType->getId());
            forEachOfType<GKVehicleClass>(model, "GKVehicleClass", [&](GKVehicleClass* vehicleClass) {
                const int rule = int(laneType->getTypeForVehicle(vehicleClass));
                if (rule == 0)
                    return;
                QKAVehClass* name = own(new QKAVehClass());
                name->name = vehicleClass->getName();
                type->vehicleClasses.insert(name, rule);
            });
            type->considerInTwoLanesCarFollowing = GKLaneType::considerIn2LanesCFModelAtt
                && laneType->getDataValueBool(GKLaneType::considerIn2LanesCFModelAtt);
            lane.laneType = type;
        }
    }
    record.lanes.push_back(lane);
}
