// The demand: the scan of the schedule, its intervals, the O/D demand with its centroids, and the
// entry point that chooses between O/D and traffic-state demand.
#include "plugins/micro/connection/GVemoraConnection.h"

#include "kernel/core/GKKernelUtils.h"
#include "kernel/core/GKLog.h"
#include "kernel/demand/GKCentroidConfiguration.h"
#include "kernel/demand/GKODMatrix.h"
#include "kernel/demand/GKScheduleDemandItem.h"
#include "kernel/demand/GKTrafficDemand.h"
#include "kernel/demand/GKTrafficDemandItem.h"
#include "kernel/demand/GKVehicle.h"
#include "kernel/network/GKCenConnection.h"
#include "kernel/network/GKCentroid.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKSection.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKScenario.h"
#include "kernel/scenario/GKTrafficState.h"
#include "microkernel/demand/centroide.h"
#include "microkernel/input/QKAODDemand.h"
#include "microkernel/input/QKAStateDemand.h"
#include "microkernel/model/YXKModel.h"
#include "plugins/micro/connection/GVemoraConnectionSupport.h"
#include "plugins/micro/run/GVemoraSimulatorPrivate.h"

#include <QDebug>

#include <algorithm>
#include <limits>

using namespace GVemoraConnectionSupport;

namespace {

QList<QKAVehicle*> recordPointers(QList<QKAVehicle>& vehicles, QList<QKAVehicle>& pedestrians)
{
    QList<QKAVehicle*> all;
    for (QKAVehicle& record : vehicles)
        all.append(&record);
    for (QKAVehicle& record : pedestrians)
        all.append(&record);
    return all;
}

} // namespace

double GVemoraConnection::resolveFactor(const QString& text) const
{
    const GKExperiment* experiment = getExperiment();
    const QString resolved = experiment ? experiment->getValueForVariable(text)
                                        : (text.contains(QLatin1Char('$')) ? QString() : text);
    if (resolved.isNull()) {
        if (model) {
            const GKScenario* scenario = getScenario();
            model->getLog().addError(
                tr("Undefined variable %1 .To fix the problem give a value for the variable either in the "
                   "scenario "
                   "%2 or the experiment %3.")
                    .arg(text, scenario ? objectLink(scenario->getId(), scenario->getName()) : QString(),
                        experiment ? objectLink(experiment->getId(), experiment->getName()) : QString()));
        }
        return 1.0;
    }
    return resolved.toDouble() / 100.0;
}

void GVemoraConnection::scanTimeAndVehicles(GKScenario* scenario)
{
    clearDemand();
    GKTrafficDemand* demand = scenario ? scenario->getDemand() : nullptr;
    if (!demand)
        return;
    for (const GKScheduleDemandItem& entry : demand->getSchedule()) {
        GKTrafficDemandItem* item = entry.getTrafficDemandItem();
        if (!item)
            continue;
        auto slice = timeSlices.find(entry.getFrom());
        if (slice == timeSlices.end())
            timeSlices.emplace(entry.getFrom(), entry.getDuration());
        else
            slice->second = std::min(slice->second, entry.getDuration());
        GKMobileAgent* agent = item->getVehicle();
        if (!agent)
            continue;
        auto* vehicle = dynamic_cast<GKVehicle*>(agent);
        if (vehicle)
            schedulePerVehicle[vehicle].append(entry);
        schedulePerAgent[agent].append(entry);
        if (!agentsSeen.contains(agent)) {
            agentsSeen.append(agent);
            QKAVehicle record;
            setQKAVehicleFromGKVehicle(record, agent);
            (vehicle ? vehicles : pedestrians).append(record);
        }
    }
    std::stable_sort(vehicles.begin(), vehicles.end());
    std::stable_sort(pedestrians.begin(), pedestrians.end());
    std::vector<std::pair<unsigned int, unsigned int>> gaps;
    for (auto it = timeSlices.begin(); it != timeSlices.end(); ++it) {
        auto next = std::next(it);
        if (next == timeSlices.end())
            break;
        const unsigned int end = it->first + it->second;
        if (end < next->first)
            gaps.emplace_back(end, next->first - end);
    }
    for (const auto& gap : gaps)
        timeSlices.emplace(gap.first, gap.second);
    sliceCount = int(timeSlices.size());
    demandStart = GKTimeToSeconds(demand->initialTime());
    demandEnd = demandStart + GKTimeToSeconds(demand->duration());
}

void GVemoraConnection::determineInterval(GKTrafficDemand* demand, std::vector<GVemoraIntervalEntry>& entries,
    double& start, double& duration, double begin)
{
    const double global = demand ? resolveFactor(demand->getFactor()) : 1.0;
    if (begin == -1.0 && !timeSlices.empty())
        begin = timeSlices.begin()->first;
    double end = -1.0;
    auto later = std::find_if(timeSlices.begin(), timeSlices.end(),
        [begin](const std::pair<const unsigned int, unsigned int>& slice) {
            return double(slice.first) > begin;
        });
    if (later != timeSlices.end()) {
        end = later->first;
    } else if (!timeSlices.empty()) {
        auto exact = std::find_if(timeSlices.begin(), timeSlices.end(),
            [begin](const std::pair<const unsigned int, unsigned int>& slice) {
                return double(slice.first) == begin;
            });
        end = begin + (exact != timeSlices.end() ? exact->second : 0.0);
    }
    if (end < 0.0) {
        entries.clear();
        start = duration = -1.0;
        return;
    }
    entries.assign(size_t(schedulePerVehicle.size()), GVemoraIntervalEntry());
    for (auto it = schedulePerVehicle.constBegin(); it != schedulePerVehicle.constEnd(); ++it) {
        const QVector<GKScheduleDemandItem>& list = it.value();
        if (list.isEmpty())
            continue;
        const GKScheduleDemandItem* chosen = nullptr;
        for (const GKScheduleDemandItem& entry : list) {
            const double from = entry.getFrom();
            if (from <= begin && from + entry.getDuration() >= end
                && (!chosen || from > double(chosen->getFrom())))
                chosen = &entry;
        }
        GVemoraIntervalEntry value;
        value.set = true;
        if (!chosen) {
            value.item = list.first().getTrafficDemandItem();
        } else {
            value.item = chosen->getTrafficDemandItem();
            const double factor = resolveFactor(chosen->getFactor());
            if (dynamic_cast<GKTrafficState*>(value.item))
                value.share = factor * global;
            else if (chosen->getDuration() > 0)
                value.share = (end - begin) * factor * global / chosen->getDuration();
        }
        const int position = vehiclePos(it.key());
        if (position < 0 || size_t(position) >= entries.size()) {
            qDebug("Item de una traffic demand que no es de vehiculos");
            continue;
        }
        entries[size_t(position)] = value;
    }
    start = begin;
    duration = end - begin;
}

double GVemoraConnection::getMinimumDemandTime() const
{
    double minimum = std::numeric_limits<double>::max();
    for (auto it = schedulePerAgent.constBegin(); it != schedulePerAgent.constEnd(); ++it)
        if (!it.value().isEmpty())
            minimum = std::min(minimum, double(it.value().first().getFrom()));
    return minimum;
}

bool GVemoraConnection::buildIntervals(GKTrafficDemand* demand,
    std::vector<std::pair<double, double>>& intervals,
    std::vector<std::vector<GVemoraIntervalEntry>>& entries)
{
    double begin = -1.0;
    const double last = getMaximumStateTime();
    if (last <= -1.0)
        return true;
    do {
        std::vector<GVemoraIntervalEntry> interval;
        double start = 0.0, duration = 0.0;
        determineInterval(demand, interval, start, duration, begin);
        // An interval without length would never move on: the demand ends there.
        if (start < 0.0 || duration <= 0.0)
            break;
        intervals.emplace_back(start, duration);
        entries.push_back(std::move(interval));
        begin = start + duration;
    } while (begin < last);
    return true;
}

int GVemoraConnection::scanAndCheck(GKScenario* scenario)
{
    scanTimeAndVehicles(scenario);
    orderStatesIntervals();
    if (!checkValidStatesIntervals()) {
        reportInvalidStates(scenario->getDemand());
        return -1;
    }
    return vehicles.isEmpty() ? 0 : 1;
}

void GVemoraConnection::reportInvalidStates(GKTrafficDemand* demand) const
{
    if (!model || !demand)
        return;
    model->getLog().addError(
        tr("The schedule of the traffic demand %1 is not valid: the intervals of a vehicle "
           "type overlap, or the vehicle types do not cover the same period.")
            .arg(objectLink(demand->getId(), demand->getName())));
}

int GVemoraConnection::setTulvexOD(GKScenario* scenario, void*)
{
    GKTrafficDemand* demand = scenario ? scenario->getDemand() : nullptr;
    if (!demand)
        return 0;
    QKAODDemand od;
    QMap<unsigned int, GKCentroid*> centroids;
    for (GKCentroidConfiguration* configuration : demand->getCentroidConfigurations()) {
        if (!configuration || configuration->isA(QStringLiteral("LegionCentroidConfiguration")))
            continue;
        for (GKCentroid* centroid : configuration->getCentroids())
            if (centroid)
                centroids.insert(centroid->getId(), centroid);
    }
    if (const int scanned = scanAndCheck(scenario); scanned <= 0)
        return scanned;
    setTulvexCentroids(centroids, od);
    od.setVehicles(recordPointers(vehicles, pedestrians));
    std::vector<std::pair<double, double>> intervals;
    std::vector<std::vector<GVemoraIntervalEntry>> entries;
    buildIntervals(demand, intervals, entries);
    std::vector<double> durations;
    for (const auto& interval : intervals)
        durations.push_back(interval.second);
    od.setSlices(getMinimumDemandTime(), getMaximumStateTime(), durations);
    // Trip rows are made for every interval, also when filled gaps make more of them than slices.
    sliceCount = std::max(sliceCount, int(intervals.size()));
    for (size_t i = 0; i < entries.size(); ++i)
        for (const GVemoraIntervalEntry& entry : entries[i]) {
            auto* matrix = dynamic_cast<GKODMatrix*>(entry.item);
            if (!matrix)
                continue;
            setODTrips(centroids, matrix, od, int(i), entry.share);
            if (entry.share == 0.0 && simulator && simulator->showWarnings() && model) {
                const GKMobileAgent* agent = matrix->getVehicle();
                const int t = int(intervals[i].first);
                model->getLog().addWarning(tr(
                    "No traffic demand information has been added for vehicle %1 from %2. Please review the "
                    "traffic demand %3 data.")
                                               .arg(agent ? objectLink(agent->getId(), agent->getName())
                                                          : QString(),
                                                   GKTimeToString(t / 3600, (t / 60) % 60, t % 60),
                                                   objectLink(demand->getId(), demand->getName())));
            }
        }
    // The kernel tells an O/D run by the demand's name: an unnamed demand goes by its id.
    od.completeData(demand->getName().isEmpty() ? QString::number(demand->getId()) : demand->getName());
    return 0;
}

void GVemoraConnection::setTulvexCentroids(
    const QMap<unsigned int, GKCentroid*>& centroids, QKAODDemand& demand)
{
    for (GKCentroid* centroid : centroids) {
        if (!centroid->isActive())
            continue;
        auto* record = new centroide();
        copyGKTOQKACentroid(*record, centroid, demand);
        demand.addCentroid(record);
    }
    demand.finishAddingCentroids();
}

void GVemoraConnection::copyGKTOQKACentroid(centroide& record, GKCentroid* centroid, QKAODDemand& demand)
{
    record.id = int(centroid->getId());
    record.name = centroid->getName();
    record.externalId = centroid->getExternalId();
    if (const GKExperiment* experiment = getExperiment()) {
        int arrival = experiment->getArrivalType(centroid);
        if (arrival == 6)
            arrival = experiment->getArrivalType();
        record.arrivalType = std::uint8_t(arrival);
    }
    switch (int(centroid->getConsPercentages())) {
    case 0:
        record.destinationPercentages = 0;
        record.originPercentages = 0;
        record.bestEntrance = centroid->getUseBestEntrance() ? 1 : 0;
        break;
    case 1:
        record.destinationPercentages = 0;
        record.originPercentages = 1;
        record.bestEntrance = 0;
        break;
    case 2:
        record.destinationPercentages = 1;
        record.originPercentages = 0;
        record.bestEntrance = centroid->getUseBestEntrance() ? 1 : 0;
        break;
    default:
        record.destinationPercentages = 1;
        record.originPercentages = 1;
        record.bestEntrance = 0;
        break;
    }
    std::vector<QKACenConnection> origins, destinations;
    if (QVector<GKObjectConnection*>* connections = centroid->getConnections()) {
        centroid->recalculatePercentages();
        for (GKObjectConnection* connection : *connections) {
            auto* link = dynamic_cast<GKCenConnection*>(connection);
            if (!link || !link->getConnectionObject())
                continue;
            QKACenConnection made;
            made.direction = link->getConnectionType() == GKObjectConnection::eTo ? 0 : 1;
            GKGeoObject* object = link->getConnectionObject();
            auto* section = dynamic_cast<GKSection*>(object);
            auto* node = section ? nullptr : dynamic_cast<GKNode*>(object);
            if (!section && !node)
                continue;
            if (!simulator || !simulator->isOn(object)) {
                if (model) {
                    const QString text = section ? tr("Vemora will ignore the connection between centroid %1 "
                                                      "and section %2 as the section is "
                                                      "not inside the area to be simulated.")
                                                 : tr("Vemora will ignore the connection between centroid %1 "
                                                      "and node %2 as the node is not "
                                                      "inside the area to be simulated.");
                    model->getLog().addError(
                        text.arg(objectLink(centroid->getId(), centroid->getExtendedId()),
                            objectLink(object->getId(), object->getExtendedId())));
                }
                continue;
            }
            made.objectKind = section ? QKACenConnection::eSection : QKACenConnection::eNode;
            made.object = section ? int(getVemoraId(section,
                              made.direction == 0 ? 0u : unsigned(std::max(0, getNbMicroParts(section) - 1))))
                                  : int(node->getId());
            made.position = link->getPosition();
            made.percentage = link->getPercentage();
            (made.direction == 0 ? origins : destinations).push_back(made);
        }
    }
    std::stable_sort(origins.begin(), origins.end());
    std::stable_sort(destinations.begin(), destinations.end());
    demand.addCenConnections(&record, origins, 0);
    demand.addCenConnections(&record, destinations, 1);
}

void GVemoraConnection::setODTrips(const QMap<unsigned int, GKCentroid*>& centroids, GKODMatrix* matrix,
    QKAODDemand& demand, int interval, double share)
{
    matrix->descompress();
    QMap<unsigned int, int> index;
    for (GKCentroid* centroid : centroids)
        index.insert(centroid->getId(), matrix->indexOfCentroid(centroid));
    std::vector<centroide*> ordered;
    for (const auto& entry : YXKModel::getModel()->centroids)
        ordered.push_back(entry.second.get());
    const int position = vehiclePos(matrix->getVehicle());
    for (centroide* origin : ordered) {
        GKCentroid* from = centroids.value(unsigned(origin->id));
        if (origin->entrances.empty() || !from || !from->isOrigin() || !from->isActive())
            continue;
        for (size_t k = 0; k < ordered.size(); ++k) {
            centroide* destination = ordered[k];
            GKCentroid* to = centroids.value(unsigned(destination->id));
            if (destination->exits.empty() || !to || !to->isDestination())
                continue;
            demand.setDestination(origin, int(k), destination);
            demand.iniTrips(origin, int(k), sliceCount);
            const int o = index.value(from->getId(), -1);
            const int d = index.value(to->getId(), -1);
            const double trips
                = share > 0.0 && o >= 0 && d >= 0 ? share * matrix->getTrips(unsigned(o), unsigned(d)) : 0.0;
            if (position >= 0)
                demand.setTrips(origin, int(k), interval, position + 1, trips);
        }
    }
    matrix->compress();
}

int GVemoraConnection::setTulvexDemand(GKScenario* scenario, void* parameter)
{
    GKTrafficDemand* demand = scenario ? scenario->getDemand() : nullptr;
    if (!demand)
        return 0;
    if (demand->getDemandType() == GKTrafficDemand::eTrafficState)
        return setTulvexResult(scenario);
    return setTulvexOD(scenario, parameter);
}

int GVemoraConnection::setTulvexResult(GKScenario* scenario)
{
    QKAStateDemand states;
    GKTrafficDemand* demand = scenario ? scenario->getDemand() : nullptr;
    if (!demand)
        return 0;
    if (const int scanned = scanAndCheck(scenario); scanned <= 0)
        return scanned;
    states.setVehicles(recordPointers(vehicles, pedestrians));
    std::vector<std::pair<double, double>> intervals;
    std::vector<std::vector<GVemoraIntervalEntry>> entries;
    buildIntervals(demand, intervals, entries);
    states.setResultName(demand->getName());
    states.iniStatesStructure(int(intervals.size()));
    iniStateSections(states);
    for (size_t i = 0; i < entries.size(); ++i)
        for (const GVemoraIntervalEntry& entry : entries[i]) {
            setTrafficState(
                entry.item, entry.set, intervals[i].first, intervals[i].second, int(i), states, entry.share);
            states.setTrafficState(stateSections, int(i));
            if (entry.share == 0.0 && entry.item && simulator && simulator->showWarnings() && model) {
                const GKMobileAgent* agent = entry.item->getVehicle();
                const int t = int(intervals[i].first);
                model->getLog().addWarning(
                    tr("No traffic demand information has been added for vehicle %1 from %2:%3:%4 during %5 "
                       "seconds. "
                       "Please review the traffic demand %6 data.")
                        .arg(agent ? objectLink(agent->getId(), agent->getName()) : QString())
                        .arg(t / 3600)
                        .arg((t / 60) % 60)
                        .arg(t % 60)
                        .arg(QString::number(intervals[i].second, 'g', 6))
                        .arg(objectLink(demand->getId(), demand->getName())));
            }
        }
    return 0;
}
