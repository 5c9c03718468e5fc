#include "simlibs/simstats/network/SSNetwork.h"

#include "simlibs/simstats/manager/SSManager.h"
#include "simlibs/simstats/network/SSModelObjects.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/demand/GKTrafficDemand.h"
#include "kernel/network/GKDetector.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKScenario.h"

SSNetwork::SSNetwork()
    : perVehicleType(false)
    , numberModals(1)
    , numberDetectors(0)
    , numberTurnings(0)
{
}

SSNetwork::~SSNetwork()
{
    qDeleteAll(links);
}

void SSNetwork::build(GKReplication* replication, bool perType, bool laneStatistics, SSManager* manager)
{
    GKScenario* scenario = SSScenarioOf(replication);
    GKTrafficDemand* demand = scenario ? scenario->getDemand() : nullptr;
    if (!scenario || !demand || !manager)
        return;
    GKModel* model = replication->getModel();
    const GKScenarioInputData& input = scenario->getInputData();

    // Public-line plans keep no vehicle list in this kernel yet: only the demand's types count.
    const int typeCount = demand->getUsedVehicles().size();
    perVehicleType = perType && typeCount >= 2;
    numberModals = perVehicleType ? unsigned(typeCount) + 1 : 1;

    numberDetectors = 0;
    systemStats.networkLaneLength = 0.0;
    GKColumn* behaviourModel = model->getColumn(QStringLiteral("GKSection::behaviourModel"));
    SSForEachObject(model, "GKSection", [&](GKObject* object) {
        auto* section = dynamic_cast<GKSection*>(object);
        if (!section || !manager->considerSection(section, behaviourModel))
            return;
        if (!section->getDestination())
            exitLinks.append(section->getId());
        auto* link = new SSLink();
        link->section = section;
        link->id = section->getId();
        link->length = section->length3D(0) / 1000.0;
        link->numberLanes = section->getNbLanes();
        double laneLength = 0.0;
        for (unsigned int lane = 0; lane < link->numberLanes; ++lane)
            laneLength += section->getLaneLength(lane);
        link->laneLength = laneLength / 1000.0;
        systemStats.networkLaneLength += link->laneLength;
        link->capacity = section->getDataValueDouble(GKSection::capacityAtt);
        link->init(numberModals);
        link->initStats(numberModals);
        if (laneStatistics)
            link->initLaneStats(link->numberLanes, numberModals);
        delete links.value(link->id, nullptr);
        links.insert(link->id, link);
        if (section->getTopObjects() && manager->isGatheringDetectors()) {
            for (GKGeoObject* top : *section->getTopObjects()) {
                auto* detector = dynamic_cast<GKDetector*>(top);
                if (!detector || !detector->getDataValueBool(GKDetector::gatherStatsAtt))
                    continue;
                auto record = std::make_unique<SSDetector>();
                record->link = link;
                record->detector = detector;
                record->id = detector->getId();
                record->fromLane = static_cast<signed char>(qMin(detector->getFromLane(), 127u));
                record->toLane = static_cast<signed char>(qMin(detector->getToLane(), 127u));
                record->init(numberModals);
                record->initStats(numberModals);
                link->detectors.push_back(std::move(record));
            }
            numberDetectors += unsigned(link->detectors.size());
        }
    });

    numberTurnings = 0;
    SSForEachObject(model, "GKTurning", [&](GKObject* object) {
        if (dynamic_cast<GKTurning*>(object))
            ++numberTurnings;
    });
    linksByPosition.assign(std::size_t(links.size()), nullptr);

    std::size_t lines = 0;
    SSForEachObject(
        model, "GKPublicLine", [&](GKObject* object) { lines += input.isPTLineInStatistics(object); });
    ptLines.clear();
    ptLines.resize(lines);
    std::size_t chosenStreams = 0;
    SSForEachObject(
        model, "GKStatStream", [&](GKObject* object) { chosenStreams += input.usesStatStream(object); });
    streams.clear();
    streams.resize(chosenStreams);

    systemStats.init(numberModals);
    systemStats.replication = replication;
}

SSLink* SSNetwork::getLinkByPos(int position) const
{
    if (position < 0 || std::size_t(position) >= linksByPosition.size())
        return nullptr;
    return linksByPosition[std::size_t(position)];
}

void SSNetwork::setInternalLinkIndex(unsigned int sectionId, int position)
{
    SSLink* link = links.value(sectionId, nullptr);
    if (!link || position < 0 || std::size_t(position) >= linksByPosition.size())
        return;
    link->position = unsigned(position);
    linksByPosition[std::size_t(position)] = link;
}

void SSNetwork::calculateExitLinks(GKModel* model)
{
    SSForEachObject(model, "GKSection", [&](GKObject* object) {
        auto* section = dynamic_cast<GKSection*>(object);
        if (section && !section->getDestination())
            exitLinks.append(section->getId());
    });
}

bool SSNetwork::isOn(const QSet<GKGeoObject*>& objects, GKGeoObject* object, GKProblemNet* problemNet)
{
    if (!object)
        return false;
    return !problemNet || objects.contains(object);
}

namespace {

template <typename T>
void store(std::vector<std::unique_ptr<T>>& list, unsigned int position, T* record, unsigned int slotCount)
{
    std::unique_ptr<T> owned(record);
    if (position >= list.size())
        return;
    owned->init(slotCount);
    list[position] = std::move(owned);
}

} // namespace

void SSNetwork::createNewPTLine(unsigned int position, GKObject* line)
{
    auto* record = new SSTrip();
    record->object = line;
    store(ptLines, position, record, numberModals);
}

void SSNetwork::createNewStream(unsigned int position, GKObject* stream)
{
    auto* record = new SSTrip();
    record->object = stream;
    store(streams, position, record, numberModals);
}

void SSNetwork::addOriginDestinationPair(
    unsigned int position, GKObject* origin, GKObject* destination, const GKTrafficDemand* demand)
{
    auto* record = new SSODTrip();
    record->demand = demand;
    record->origin = origin;
    record->destination = destination;
    store(odPairs, position, record, numberModals);
}

void SSNetwork::addOriginCentroid(unsigned int position, GKObject* centroid)
{
    auto* record = new SSCentroid();
    record->object = centroid;
    store(originCentroids, position, record, numberModals);
}

void SSNetwork::addDestinationCentroid(unsigned int position, GKObject* centroid)
{
    auto* record = new SSCentroid();
    record->object = centroid;
    store(destinationCentroids, position, record, numberModals);
}

void SSNetwork::setNumberOriginDestinationPairs(unsigned int count)
{
    odPairs.clear();
    odPairs.resize(count);
}

void SSNetwork::setNumberOriginCentroids(int count)
{
    originCentroids.clear();
    originCentroids.resize(std::size_t(qMax(count, 0)));
}

void SSNetwork::setNumberDestinationCentroids(int count)
{
    destinationCentroids.clear();
    destinationCentroids.resize(std::size_t(qMax(count, 0)));
}

void SSNetwork::resetData()
{
    for (SSLink* link : linksByPosition) {
        if (link)
            link->reset(numberModals);
    }
    systemStats.reset(numberModals);
    for (auto& line : ptLines) {
        if (line)
            line->reset(numberModals);
    }
    for (auto& stream : streams) {
        if (stream)
            stream->reset(numberModals);
    }
}

namespace {

void restartExtended(std::vector<SSVehicleStatsExtended>& stats, double time, bool withQueue)
{
    for (SSVehicleStatsExtended& slot : stats) {
        slot.lastTimeInside = time;
        slot.lastTimeVirtualQueue = time;
        slot.sumInside = 0.0;
        slot.sumVirtualQueue = 0.0;
        slot.maxVirtualQueue = 0;
        if (withQueue) {
            slot.lastTimeQueue = time;
            slot.sumQueue = 0.0;
        }
    }
}

} // namespace

void SSNetwork::resetTimeLinks(double time, bool both)
{
    for (SSLink* link : linksByPosition) {
        if (!link)
            continue;
        restartExtended(link->intervalStats, time, true);
        for (SSLaneStats& lane : link->lanes)
            lane.interval.restart(time);
        if (both) {
            restartExtended(link->runStats, time, true);
            for (SSLaneStats& lane : link->lanes)
                lane.run.restart(time);
        }
    }
}

void SSNetwork::resetTimeReplication(double time, bool both)
{
    restartExtended(systemStats.intervalStats, time, false);
    if (both)
        restartExtended(systemStats.runStats, time, false);
}

void SSNetwork::resetTimeDetectors(double time, bool both)
{
    for (SSLink* link : links) {
        for (auto& detector : link->detectors) {
            for (SSVehicleStats& slot : detector->intervalStats) {
                slot.lastTime = time;
                slot.accumulated = 0.0;
            }
            if (both) {
                for (SSVehicleStats& slot : detector->runStats) {
                    slot.lastTime = time;
                    slot.accumulated = 0.0;
                }
            }
        }
    }
}
