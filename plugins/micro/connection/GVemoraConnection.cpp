#include "plugins/micro/connection/GVemoraConnection.h"

#include "kernel/core/GKModel.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/geometry/GKPolygon.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKPedestrianCrossing.h"
#include "kernel/network/GKProblemNet.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKScenario.h"
#include "microkernel/input/QKANetwork.h"
#include "microkernel/input/QKASection.h"
#include "microkernel/input/QKAStateDemand.h"
#include "microkernel/input/QKATurning.h"
#include "microkernel/model/YXKModel.h"
#include "plugins/micro/connection/GVemoraConnectionSupport.h"
#include "plugins/micro/run/GVemoraSimulatorPrivate.h"

#include <algorithm>

using namespace GVemoraConnectionSupport;

namespace {

// The forwarders the kernel calls: plain functions with its signatures, the connection as context.
void sectionsForwarder(void* context)
{
    static_cast<GVemoraConnection*>(context)->setSections();
}

void nodesForwarder(void* context)
{
    static_cast<GVemoraConnection*>(context)->setNodes();
}

void detectorsForwarder(void* context)
{
    static_cast<GVemoraConnection*>(context)->setDetectors();
}

void turningsForwarder(int sectionId, int part, std::vector<QKATurning*>& out, bool following, void* context)
{
    static_cast<GVemoraConnection*>(context)->readQKATurnings(sectionId, part, out, following);
}

void entitiesForwarder(
    int sectionId, int part, int* entryLow, int* entryHigh, int* exitLow, int* exitHigh, void* context)
{
    static_cast<GVemoraConnection*>(context)->readSectionEntities(
        sectionId, part, entryLow, entryHigh, exitLow, exitHigh);
}

int sectionIdForwarder(int sectionId, int segment, void* context)
{
    return static_cast<GVemoraConnection*>(context)->getVemoraSectionIdFromGKSectionGKSegment(
        sectionId, segment);
}

int firstSegmentForwarder(int sectionId, int segment, void* context)
{
    return static_cast<GVemoraConnection*>(context)->getFirstVemoraSegmentForGKSectionSegment(
        sectionId, segment);
}

int lastSegmentForwarder(int sectionId, int segment, void* context)
{
    return static_cast<GVemoraConnection*>(context)->getLastVemoraSegmentForGKSectionSegment(
        sectionId, segment);
}

// The priority context is the run object, which leads to its connection.
void prioritiesForwarder(void* context, void* record)
{
    auto* simulator = static_cast<GVemoraSimulatorPrivate*>(context);
    if (simulator && record && simulator->getConnection())
        simulator->getConnection()->turningPrioritiesCallback(*static_cast<QKATurning*>(record));
}

/// The area a pedestrian crossing covers on its section, over all lanes.
GKPoints crossingArea(const GKSection* section, const GKPedestrianCrossing* crossing, bool atEnd)
{
    const double s = section->length2D();
    const double l = crossing->getLength();
    const int lanes = int(section->getNbLanes());
    if (lanes == 0)
        return GKPoints();
    return atEnd ? section->getSubArea(s - l, s, 0, lanes - 1, false).first
                 : section->getSubArea(0.0, l, 0, lanes - 1, false).first;
}

bool meet(const GKPoints& a, const GKPoints& b)
{
    return !a.isEmpty() && !b.isEmpty() && a.intersects2D(b, true, true);
}

/// +1 when the cross product of (b − a) and (d − c) is at least 0, else −1.
int vectSign(const GKPoint& a, const GKPoint& b, const GKPoint& c, const GKPoint& d)
{
    const double cross = (b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x);
    return cross >= 0.0 ? 1 : -1;
}

} // namespace

GVemoraConnection::GVemoraConnection(GVemoraSimulatorPrivate* run)
    : simulator(run)
{
}

GVemoraConnection::~GVemoraConnection()
{
    // The records first, in the order they were made, then the state tables, then the kernel
    // model they were handed to.
    for (std::unique_ptr<QKABase>& record : ownedRecords)
        record.reset();
    ownedRecords.clear();
    for (auto& entry : stateSections)
        delete entry.second;
    stateSections.clear();
    ownedPollutants.clear();
    YXKModel::deleteModel();
}

void GVemoraConnection::init(GKModel* value, GKReplication* run)
{
    model = value;
    replication = run;
    GKScenario* scenario = getScenario();
    problemNet = scenario ? scenario->getProblemNet() : nullptr;
    if (problemNet && simulator)
        simulator->setSimulatedObjects(problemNet->classifyObjects(GKPolygon::eAllObjects, nullptr));
    YXKModel* kernel = YXKModel::getModel();
    kernel->initModel();
    kernel->turningPrioritiesCallback = prioritiesForwarder;
}

void GVemoraConnection::setExternFunctions()
{
    QKANetwork network;
    network.setSectionsFunction(sectionsForwarder, this);
    network.setNodesFunction(nodesForwarder, this);
    network.setDetectorsFunction(detectorsForwarder, this);
    network.setTurningsFunction(turningsForwarder, this);
    network.setEntitiesFunction(entitiesForwarder, this);
    network.setGetVemoraSectionIdFromGKSectionGKSegmentCallback(sectionIdForwarder, this);
    network.setGetFirstVemoraSegmentForGKSectionSegmentCallback(firstSegmentForwarder, this);
    network.setGetLastVemoraSegmentForGKSectionSegmentCallback(lastSegmentForwarder, this);
}

GKExperiment* GVemoraConnection::getExperiment() const
{
    return replication ? replication->getExperiment() : nullptr;
}

GKScenario* GVemoraConnection::getScenario() const
{
    GKExperiment* experiment = getExperiment();
    return experiment ? experiment->getScenario() : nullptr;
}

unsigned int GVemoraConnection::getVemoraId(const GKSection* section, unsigned int part) const
{
    if (!simulator || !section)
        return 0;
    return simulator->getVemoraId(section, int(part));
}

GKSection* GVemoraConnection::sectionOfId(int id) const
{
    if (!model || id < 0)
        return nullptr;
    return dynamic_cast<GKSection*>(model->getCatalog().find(unsigned(id)));
}

void GVemoraConnection::turningPrioritiesCallback(QKATurning& record)
{
    std::lock_guard<std::mutex> guard(prioritiesMutex);
    const GKTurning* turning = record.objectModelTurning;
    if (!turning) {
        // The kernel hands a copy of the record it was given: find that record by its ends.
        for (const auto& entry : turningCache)
            if (entry.second && entry.second->origin == record.origin
                && entry.second->destination == record.destination) {
                turning = entry.first;
                break;
            }
    }
    GKNode* node = turning ? turning->getNode() : nullptr;
    if (!node)
        return;
    record.prioritaryTurnings.clear();
    QVector<GKTurning*> others;
    for (GKTurning* other : node->getTurnings())
        if (other && other->getId() != turning->getId())
            others.append(other);
    if (others.isEmpty())
        return;
    auto add = [&](const GKTurning* other) {
        if (!other->getOrigin() || !other->getDestination())
            return;
        record.prioritaryTurnings.emplace_back(
            int(other->getOrigin()->getId()), int(getVemoraId(other->getDestination(), 0)));
    };
    const GKPoints polygon = turning->getPolygon();
    QVector<GKPoints> polygons;
    polygons.reserve(others.size());
    for (const GKTurning* other : others)
        polygons.append(other->getPolygon());

    const GKSection* origin = turning->getOrigin();
    const GKSection* destination = turning->getDestination();
    if (origin)
        if (const GKPedestrianCrossing* crossing = origin->getPedestrianCrossingAtEnd()) {
            const GKPoints area = crossingArea(origin, crossing, true);
            for (int i = 0; i < others.size(); ++i)
                if (others[i]->getOrigin() != origin && meet(polygons[i], area))
                    add(others[i]);
        }
    const bool warning = turning->getWarningIndicator() != GKTurning::eNone;
    if (node->userDefinedPriorities()) {
        for (GKTurning* other : others)
            if (node->hasPriority(const_cast<GKTurning*>(turning), other))
                add(other);
        if (warning)
            for (int i = 0; i < others.size(); ++i)
                if (others[i]->getWarningIndicator() == GKTurning::eNone && meet(polygons[i], polygon))
                    add(others[i]);
    } else if (warning) {
        const int roadSide = model
            ? model->getPreferences().getValue(QStringLiteral("GKModel::Location::RoadSide")).toInt()
            : 0;
        const GKPoint start = turning->pointAtPos(0.0f);
        const GKPoint end = turning->pointAtPos(float(turning->length2D()));
        for (int i = 0; i < others.size(); ++i) {
            if (!meet(polygons[i], polygon))
                continue;
            if (others[i]->getWarningIndicator() == GKTurning::eNone) {
                add(others[i]);
                continue;
            }
            const GKPoint otherEnd = others[i]->pointAtPos(float(others[i]->length2D()));
            const int t = vectSign(start, end, start, otherEnd);
            if ((t == 1 && roadSide == 0) || (t == -1 && roadSide == 1))
                add(others[i]);
        }
    }
    if (destination)
        if (const GKPedestrianCrossing* crossing = destination->getPedestrianCrossingAtBeginning()) {
            const GKPoints area = crossingArea(destination, crossing, false);
            for (int i = 0; i < others.size(); ++i)
                if (others[i]->getDestination() != destination && meet(polygons[i], area))
                    add(others[i]);
        }
    for (const GKTurning* other : others) {
        if (const GKSection* from = other->getOrigin())
            if (const GKPedestrianCrossing* crossing = from->getPedestrianCrossingAtEnd())
                if (meet(crossingArea(from, crossing, true), polygon)) {
                    record.safetyMarginFront = crossing->getSafetyMarginFront();
                    record.safetyMarginBack = crossing->getSafetyMarginBack();
                }
        if (const GKSection* to = other->getDestination())
            if (const GKPedestrianCrossing* crossing = to->getPedestrianCrossingAtBeginning())
                if (meet(crossingArea(to, crossing, false), polygon)) {
                    record.safetyMarginFront = crossing->getSafetyMarginFront();
                    record.safetyMarginBack = crossing->getSafetyMarginBack();
                }
    }
}

int GVemoraConnection::getVemoraSectionIdFromGKSectionGKSegment(int sectionId, int segment) const
{
    const GKSection* section = sectionOfId(sectionId);
    if (!section || !simulator)
        return 0;
    return int(simulator->getVemoraId(section, getMicroSectionPartForGKSectionSegment(segment, section)));
}

int GVemoraConnection::getFirstVemoraSegmentForGKSectionSegment(int sectionId, int segment) const
{
    const GKSection* section = sectionOfId(sectionId);
    if (!section)
        return 0;
    const int part = getMicroSectionPartForGKSectionSegment(segment, section);
    const int c = getFirstPointForMicroSection(section, part);
    const int d = getFirstPointForSectionSegment(section, segment);
    return c >= 0 && d >= c ? d - c : 0;
}

int GVemoraConnection::getLastVemoraSegmentForGKSectionSegment(int sectionId, int segment) const
{
    const GKSection* section = sectionOfId(sectionId);
    if (!section)
        return 0;
    const int part = getMicroSectionPartForGKSectionSegment(segment, section);
    const int c = getFirstPointForMicroSection(section, part);
    const int d = getLastPointForSectionSegment(section, segment);
    return 0 <= c && c < d ? d - c - 1 : 0;
}

void GVemoraConnection::readSectionEntities(
    int sectionId, int part, int* entryLow, int* entryHigh, int* exitLow, int* exitHigh) const
{
    const GKSection* section = sectionOfId(sectionId);
    if (!section || section->getNbLanes() == 0)
        return;
    const int first = getFirstSegmentForMicroSection(part, section);
    const int last = getLastSegmentForMicroSection(part, section);
    const QPair<int, int> entry = section->getEntryLanes();
    const QPair<int, int> exit = section->getExitLanes();
    int e1 = entry.first, e2 = entry.second, x1 = exit.first, x2 = exit.second;
    auto innerSegment = [section](const GKSectionLane& lane) {
        const double end = lane.getInitialOffset() < 0.0f ? section->length2D() + lane.getInitialOffset()
                                                          : double(lane.getFinalOffset());
        return segmentAt(section, end);
    };
    const GKSectionLane& lane0 = section->getLane(0);
    if (!lane0.isFullLane()) {
        const int s = innerSegment(lane0);
        if (s < first)
            ++e1;
        else if (s > last)
            --x1;
    }
    const GKSectionLane& lastLane = section->getLane(section->getNbLanes() - 1);
    if (!lastLane.isFullLane()) {
        const int s = innerSegment(lastLane);
        if (s < first)
            ++e2;
        else if (s > last)
            --x2;
    }
    if (entryLow)
        *entryLow = getSectionLaneTulvexId(section, e2, part);
    if (entryHigh)
        *entryHigh = getSectionLaneTulvexId(section, e1, part);
    if (exitLow)
        *exitLow = getSectionLaneTulvexId(section, x2, part);
    if (exitHigh)
        *exitHigh = getSectionLaneTulvexId(section, x1, part);
}

void GVemoraConnection::clearDemand()
{
    timeSlices.clear();
    sliceCount = 0;
    agentsSeen.clear();
    vehicles.clear();
    pedestrians.clear();
    schedulePerVehicle.clear();
    schedulePerAgent.clear();
}
