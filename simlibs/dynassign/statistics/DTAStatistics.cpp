#include "simlibs/dynassign/statistics/DTAStatistics.h"

#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "simlibs/dynassign/manager/DTAManager.h"
#include "simlibs/dynassign/network/DTANetwork.h"
#include "simlibs/dynassign/network/DTASection.h"
#include "simlibs/dynassign/network/DTATurning.h"
#include "simlibs/dynassign/simulator/DTASimulator.h"

#include <QDebug>

#include <cfloat>
#include <cmath>

namespace {

enum Measure {
    Flow = 1,
    Density = 2,
    Speed = 4,
    TravelTime = 8,
    Delay = 16,
    StopTime = 32,
    Stops = 64,
    Queue = 128
};

template <typename T> void sized(std::vector<T>& values, bool wanted, int slotCount)
{
    if (wanted)
        values.assign(static_cast<size_t>(std::max(slotCount, 1)), T());
    else
        values.clear();
}

template <typename T> T valueAt(const std::vector<T>& values, int slot)
{
    return slot >= 0 && static_cast<size_t>(slot) < values.size() ? values[static_cast<size_t>(slot)] : T();
}

/// The largest double ("no value") would become an infinite float.
float toFloat(double value)
{
    return value > FLT_MAX ? FLT_MAX : static_cast<float>(value);
}

/// A section closed at t for the type costs at least the time until it opens again.
double atLeastUntilReopened(DTASection* section, int type, double value, double t)
{
    DTAManager* manager = DTAManager::getManagerWithoutCreate();
    if (section && manager && section->hasActiveClosingAction(type, t))
        value = std::max<double>(
            value, section->getTimeToFinishClosingAction(type, t, manager->getDescription().cycleTime));
    return value;
}

} // namespace

DTATurningStats::DTATurningStats(int slotCount, int flags)
{
    sized(flow, true, slotCount);
    sized(travelTime, flags & TravelTime, slotCount);
    sized(delayTime, flags & Delay, slotCount);
    sized(speed, flags & Speed, slotCount);
    sized(stopTime, flags & StopTime, slotCount);
    sized(nbStops, flags & Stops, slotCount);
}

void DTATurningStats::reset(int)
{
    time = 0.0f;
    std::fill(flow.begin(), flow.end(), 0);
    std::fill(travelTime.begin(), travelTime.end(), 0.0f);
    std::fill(delayTime.begin(), delayTime.end(), 0.0f);
    std::fill(speed.begin(), speed.end(), 0.0f);
    std::fill(stopTime.begin(), stopTime.end(), 0.0f);
    std::fill(nbStops.begin(), nbStops.end(), 0);
}

void DTATurningStats::gatherStats(
    int s, float sectionDistance, float turningDistance, float freeFlowTime, float travel, float fallbackTime)
{
    if (s < 0 || static_cast<size_t>(s) >= flow.size())
        return;
    const size_t slot = static_cast<size_t>(s);
    flow[slot] += 1;
    if (travel <= 0) {
        qDebug("Error en el calcul del temps de viatge en l'arc\n");
        travel = fallbackTime;
    }
    if (!travelTime.empty())
        travelTime[slot] += travel;
    if (!delayTime.empty())
        delayTime[slot] += std::max(0.0f, travel - freeFlowTime);
    // A passage of no time has no speed.
    if (!speed.empty() && travel > 0)
        speed[slot] += (sectionDistance + turningDistance) / travel;
}

DTAEntityStats::DTAEntityStats(int slotCount, int flags)
{
    const bool density = flags & Density;
    const bool queues = flags & Queue;
    sized(timeVeh, density, slotCount);
    sized(vehicles, density, slotCount);
    sized(this->density, density, slotCount);
    sized(timeQueue, queues, slotCount);
    sized(queue, queues, slotCount);
    sized(stopped, queues, slotCount);
    sized(maxQueue, queues, slotCount);
}

void DTAEntityStats::reset(int)
{
    time = 0.0f;
    for (auto* values : { &timeVeh, &density, &timeQueue, &queue })
        std::fill(values->begin(), values->end(), 0.0f);
    for (auto* values : { &vehicles, &stopped, &maxQueue })
        std::fill(values->begin(), values->end(), 0);
}

namespace {
/// Adds the time-weighted count since the last change to its integral and moves the change time to now.
void advanceIntegral(float& integral, float& since, int count, float now)
{
    integral += (now - since) * count;
    since = now;
}
} // namespace

void DTAEntityStats::update(float now, int slotCount)
{
    for (int s = 0; s < slotCount; ++s) {
        const size_t slot = static_cast<size_t>(s);
        if (slot < vehicles.size())
            advanceIntegral(density[slot], timeVeh[slot], vehicles[slot], now);
        if (slot < stopped.size())
            advanceIntegral(queue[slot], timeQueue[slot], stopped[slot], now);
    }
}

void DTAEntityStats::copy(const DTAEntityStats& previous, int slotCount)
{
    for (int s = 0; s < slotCount; ++s) {
        const size_t slot = static_cast<size_t>(s);
        if (slot < vehicles.size() && slot < previous.vehicles.size()) {
            timeVeh[slot] = previous.timeVeh[slot];
            vehicles[slot] = previous.vehicles[slot];
        }
        if (slot < stopped.size() && slot < previous.stopped.size()) {
            timeQueue[slot] = previous.timeQueue[slot];
            stopped[slot] = previous.stopped[slot];
            maxQueue[slot] = previous.stopped[slot];
        }
    }
}

void DTAEntityStats::increaseVeh(float now, int s)
{
    if (s < 0 || static_cast<size_t>(s) >= vehicles.size())
        return;
    const size_t slot = static_cast<size_t>(s);
    advanceIntegral(density[slot], timeVeh[slot], vehicles[slot], now);
    vehicles[slot] += 1;
}

void DTAEntityStats::decreaseVeh(float now, int s)
{
    if (s < 0 || static_cast<size_t>(s) >= vehicles.size())
        return;
    const size_t slot = static_cast<size_t>(s);
    advanceIntegral(density[slot], timeVeh[slot], vehicles[slot], now);
    vehicles[slot] -= 1;
}

void DTAEntityStats::increaseStop(float now, int s)
{
    if (s < 0 || static_cast<size_t>(s) >= stopped.size())
        return;
    const size_t slot = static_cast<size_t>(s);
    advanceIntegral(queue[slot], timeQueue[slot], stopped[slot], now);
    stopped[slot] += 1;
    maxQueue[slot] = std::max(maxQueue[slot], stopped[slot]);
}

void DTAEntityStats::decreaseStop(float now, int s)
{
    if (s < 0 || static_cast<size_t>(s) >= stopped.size())
        return;
    const size_t slot = static_cast<size_t>(s);
    advanceIntegral(queue[slot], timeQueue[slot], stopped[slot], now);
    if (stopped[slot] > 0)
        stopped[slot] -= 1;
}

void DTAContainerTurningStats::addNewTurningStats(int slotCount, float time, int flags)
{
    if (records.empty())
        records.resize(windowSize);
    if (inUse >= windowSize) {
        std::rotate(records.begin(), records.begin() + 1, records.begin() + inUse);
        records[static_cast<size_t>(inUse - 1)]->reset(slotCount);
        records[static_cast<size_t>(inUse - 1)]->setTime(time);
        return;
    }
    auto& record = records[inUse];
    if (!record)
        record = std::make_unique<DTATurningStats>(slotCount, flags);
    record->reset(slotCount);
    record->setTime(time);
    ++inUse;
}

double DTAContainerTurningStats::getFlow(float now, int slot) const
{
    double count = getSumFlowR(slot);
    const double span = now - getFirstIniInterval();
    return span > 0 ? count * 3600.0 / span : count;
}

double DTAContainerTurningStats::getSum(std::vector<float> DTATurningStats::*field, int slot) const
{
    double sum = 0.0;
    for (int i = 0; i < inUse; ++i)
        sum += valueAt((*records[static_cast<size_t>(i)]).*field, slot);
    return sum;
}

double DTAContainerTurningStats::getSumFlowR(int slot) const
{
    double sum = 0.0;
    for (int i = 0; i < inUse; ++i)
        sum += valueAt(records[static_cast<size_t>(i)]->flow, slot);
    return sum;
}

double DTAContainerTurningStats::getSumNbStopsR(int slot) const
{
    double sum = 0.0;
    for (int i = 0; i < inUse; ++i)
        sum += valueAt(records[static_cast<size_t>(i)]->nbStops, slot);
    return sum;
}

void DTAContainerEntityStats::addNewEntityStats(int slotCount, float time, int flags)
{
    if (records.empty())
        records.resize(windowSize);
    DTAEntityStats* previous = newest();
    std::unique_ptr<DTAEntityStats> carried;
    if (previous)
        previous->update(time, slotCount);
    if (inUse >= windowSize) {
        // The oldest record goes; the previous interval's counts are read before it could be it.
        auto fresh = std::make_unique<DTAEntityStats>(slotCount, flags);
        fresh->reset(slotCount);
        if (previous)
            fresh->copy(*previous, slotCount);
        fresh->time = time;
        records.erase(records.begin());
        records.push_back(std::move(fresh));
        return;
    }
    auto& record = records[inUse];
    if (!record)
        record = std::make_unique<DTAEntityStats>(slotCount, flags);
    record->reset(slotCount);
    if (previous)
        record->copy(*previous, slotCount);
    record->time = time;
    ++inUse;
}

DTAContainerSectionStats::DTAContainerSectionStats(
    bool turningStatistics, bool entityStatistics, int, int, int nbTurnings, int nbIntervals)
{
    if (turningStatistics)
        turningContainers.resize(static_cast<size_t>(std::max(nbTurnings, 0)));
    if (entityStatistics)
        entity = std::make_unique<DTAContainerEntityStats>();
    setNbIntervals(nbIntervals);
}

void DTAContainerSectionStats::addNewArcStats(int slotCount, float time, int flags)
{
    for (DTAContainerTurningStats& container : turningContainers)
        container.addNewTurningStats(slotCount, time, flags);
    if (entity)
        entity->addNewEntityStats(slotCount, time, flags);
}

int DTAContainerSectionStats::getIndexofCnxa(const DTATurning* turning) const
{
    for (size_t i = 0; i < turningContainers.size(); ++i) {
        if (turningContainers[i].getpCnxa() == turning)
            return static_cast<int>(i);
    }
    return -1;
}

void DTAContainerSectionStats::setNbIntervals(int value)
{
    for (DTAContainerTurningStats& container : turningContainers)
        container.setNbIntervals(value);
    if (entity)
        entity->setNbIntervals(value);
}

void DTAContainerSectionStats::reset()
{
    for (DTAContainerTurningStats& container : turningContainers)
        container.reset();
    if (entity)
        entity->reset();
}

DTAStatistics::DTAStatistics(DTASimulator* simulator)
    : simulator(simulator)
{
}

DTAStatistics::~DTAStatistics()
{
    clearOD();
}

void DTAStatistics::clearOD()
{
    sections.clear();
}

void DTAStatistics::init(bool, bool perType, int nbIntervals, int flags, int vehicleTypes, bool)
{
    clearOD();
    perVehicleType = perType;
    measuresFlags = flags;
    nbVehicleTypes = vehicleTypes;
    DTAManager* manager = DTAManager::getManagerWithoutCreate();
    if (!manager)
        return;
    const auto& networkSections = manager->getNetwork().getSections();
    sections.resize(networkSections.size());
    const bool entity = (flags & Density) || (flags & Queue);
    const bool turning = (flags & Flow) || (flags & (Speed | TravelTime | Delay | StopTime | Stops));
    if (!entity && !turning)
        return;
    for (const auto& entry : networkSections) {
        DTASection* section = entry.second;
        const int index = section->getInternId();
        if (index < 0 || static_cast<size_t>(index) >= sections.size())
            continue;
        const int nbTurnings = static_cast<int>(section->getTurnings().size());
        auto container
            = std::make_unique<DTAContainerSectionStats>(turning, entity, 0, 0, nbTurnings, nbIntervals);
        if (entity)
            container->setSection(section);
        if (turning) {
            for (int i = 0; i < nbTurnings; ++i) {
                DTATurning* t = section->getTurning(static_cast<unsigned int>(i));
                container->getContainerTurning(i)->setpCnxa(t->getDestination() ? t : nullptr);
            }
        }
        sections[static_cast<size_t>(index)] = std::move(container);
    }
}

void DTAStatistics::setVehTypeInf(bool perType, int vehicleTypes)
{
    perVehicleType = perType;
    nbVehicleTypes = vehicleTypes;
}

void DTAStatistics::setNbIntervals(int nbIntervals)
{
    for (auto& container : sections) {
        if (container)
            container->setNbIntervals(nbIntervals);
    }
}

void DTAStatistics::addNewStats(int vehicleTypes, float time)
{
    const int slotCount = perVehicleType ? vehicleTypes : 1;
    for (auto& container : sections) {
        if (container)
            container->addNewArcStats(slotCount, time, measuresFlags);
    }
}

DTAContainerSectionStats* DTAStatistics::getArcStats(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < sections.size()
        ? sections[static_cast<size_t>(index)].get()
        : nullptr;
}

float DTAStatistics::now() const
{
    return simulator ? static_cast<float>(simulator->getTime()) : 0.0f;
}

void DTAStatistics::collectTurningStats(int slot, DTASection* section, DTATurning* turning,
    float sectionDistance, float turningDistance, float freeFlowTime, float travelTime, float fallbackTime)
{
    DTAContainerSectionStats* container = section ? getArcStats(section->getInternId()) : nullptr;
    if (!container)
        return;
    // Observations reported without a turning land in the section's exit.
    const int index = container->getIndexofCnxa(turning && turning->getDestination() ? turning : nullptr);
    if (index < 0)
        return;
    DTATurningStats* record = container->getContainerTurning(index)->newest();
    if (record)
        record->gatherStats(perVehicleType ? slot : 0, sectionDistance, turningDistance, freeFlowTime,
            travelTime, fallbackTime);
}

void DTAStatistics::collectEntityStats(int slot, DTASection* from, DTASection* to)
{
    const int s = perVehicleType ? slot : 0;
    const float t = now();
    if (DTAContainerSectionStats* container = from ? getArcStats(from->getInternId()) : nullptr) {
        if (container->getEntity() && container->getEntity()->newest())
            container->getEntity()->newest()->decreaseVeh(t, s);
    }
    if (DTAContainerSectionStats* container = to ? getArcStats(to->getInternId()) : nullptr) {
        if (container->getEntity() && container->getEntity()->newest())
            container->getEntity()->newest()->increaseVeh(t, s);
    }
}

void DTAStatistics::increaseStop(int slot, DTASection* section)
{
    DTAContainerSectionStats* container = section ? getArcStats(section->getInternId()) : nullptr;
    if (container && container->getEntity() && container->getEntity()->newest())
        container->getEntity()->newest()->increaseStop(now(), perVehicleType ? slot : 0);
}

void DTAStatistics::decreaseStop(int slot, DTASection* section)
{
    DTAContainerSectionStats* container = section ? getArcStats(section->getInternId()) : nullptr;
    if (container && container->getEntity() && container->getEntity()->newest())
        container->getEntity()->newest()->decreaseStop(now(), perVehicleType ? slot : 0);
}

void DTAStatistics::collectExitVehicleStats(double, double, DTAPath*, DTACentroid*, DTASection*, int, double)
{
    // Path statistics are gathered only when a path-statistics manager exists.
}

void DTAStatistics::collectNewTrip(DTAPath*, DTASection*, DTACentroid*, DTACentroid*, int, int, double)
{
    // Forwarded to the path-statistics and Kalman-filter managers, which one-shot runs without them lack.
}

void DTAStatistics::collectVehicleLinkPath(DTASection*, DTACentroid*, DTACentroid*, int, int, int) { }

int DTAStatistics::slotsFor(int type, int* first) const
{
    const int s = perVehicleType ? type : 0;
    if (s >= 0) {
        *first = s;
        return 1;
    }
    *first = 0;
    return std::max(nbVehicleTypes, 0);
}

DTAStatistics::Ratio DTAStatistics::turningRatio(
    const DTAContainerTurningStats* container, std::vector<float> DTATurningStats::*field, int type) const
{
    Ratio ratio;
    int first = 0;
    const int count = slotsFor(type, &first);
    for (int s = first; s < first + count; ++s) {
        ratio.sum += container->getSum(field, s);
        ratio.count += container->getSumFlowR(s);
    }
    return ratio;
}

DTAStatistics::Ratio DTAStatistics::sectionRatio(
    const DTAContainerSectionStats* container, std::vector<float> DTATurningStats::*field, int type) const
{
    Ratio ratio;
    for (int i = 0; i < const_cast<DTAContainerSectionStats*>(container)->getNbTurnings(); ++i) {
        const Ratio part = turningRatio(
            const_cast<DTAContainerSectionStats*>(container)->getContainerTurning(i), field, type);
        ratio.sum += part.sum;
        ratio.count += part.count;
    }
    return ratio;
}

const DTAContainerTurningStats* DTAStatistics::turningContainer(
    DTASection* section, DTATurning* turning) const
{
    DTAContainerSectionStats* container = section ? getArcStats(section->getInternId()) : nullptr;
    if (!container)
        return nullptr;
    const int index = container->getIndexofCnxa(turning && turning->getDestination() ? turning : nullptr);
    return index >= 0 ? container->getContainerTurning(index) : nullptr;
}

float DTAStatistics::speedOf(double sum, double count) const
{
    if (count <= 0)
        return 0.0f;
    DTAManager* manager = DTAManager::getManagerWithoutCreate();
    const double kmh = sum / count * 3.6;
    return toFloat(manager ? manager->getNetwork().getUnitsInMeters(kmh) : kmh);
}

float DTAStatistics::getFlowS(float time, DTASection* section, int type) const
{
    DTAContainerSectionStats* container
        = (measuresFlags & Flow) && section ? getArcStats(section->getInternId()) : nullptr;
    if (!container || container->getNbTurnings() == 0)
        return 0.0f;
    int first = 0;
    const int count = slotsFor(type, &first);
    double vehicles = 0.0;
    for (int i = 0; i < container->getNbTurnings(); ++i) {
        for (int s = first; s < first + count; ++s)
            vehicles += container->getContainerTurning(i)->getSumFlowR(s);
    }
    const double span = time - container->getContainerTurning(0)->getFirstIniInterval();
    return span > 0 ? toFloat(vehicles * 3600.0 / span) : 0.0f;
}

float DTAStatistics::getSpeedS(DTASimulator*, DTASection* section, int type) const
{
    DTAContainerSectionStats* container
        = (measuresFlags & Speed) && section ? getArcStats(section->getInternId()) : nullptr;
    if (!container)
        return 0.0f;
    const Ratio ratio = sectionRatio(container, &DTATurningStats::speed, type);
    return speedOf(ratio.sum, ratio.count);
}

float DTAStatistics::getTravelTimeS(DTASection* section, int type) const
{
    if (!section)
        return 0.0f;
    double value = -1.0;
    DTAContainerSectionStats* container
        = (measuresFlags & TravelTime) ? getArcStats(section->getInternId()) : nullptr;
    if (container && container->getNbTurnings() > 0) {
        const Ratio ratio = sectionRatio(container, &DTATurningStats::travelTime, type);
        if (ratio.count > 0)
            value = ratio.sum / ratio.count;
    }
    if (value > 0)
        return toFloat(value);
    const double noFlow = simulator ? (type >= 0 ? simulator->getTravelTimeSectionNoFlowVT(section, type)
                                                 : simulator->getTravelTimeSectionNoFlowNoVT(section))
                                    : 0.0;
    return toFloat(std::max(noFlow, DTANetwork::getFreeFlowTravelTimeS(section, type)));
}

float DTAStatistics::sectionMean(
    DTASection* section, int flag, std::vector<float> DTATurningStats::*field, int type) const
{
    DTAContainerSectionStats* container
        = (measuresFlags & flag) && section ? getArcStats(section->getInternId()) : nullptr;
    if (!container)
        return 0.0f;
    const Ratio ratio = sectionRatio(container, field, type);
    return ratio.count > 0 ? toFloat(ratio.sum / ratio.count) : 0.0f;
}

float DTAStatistics::getDelayTimeS(DTASection* section, int type) const
{
    return sectionMean(section, Delay, &DTATurningStats::delayTime, type);
}

float DTAStatistics::getStopTimeS(DTASection* section, int type) const
{
    return sectionMean(section, StopTime, &DTATurningStats::stopTime, type);
}

float DTAStatistics::getNbStopsS(DTASection* section, int type) const
{
    DTAContainerSectionStats* container
        = (measuresFlags & Stops) && section ? getArcStats(section->getInternId()) : nullptr;
    if (!container)
        return 0.0f;
    int first = 0;
    const int count = slotsFor(type, &first);
    double stops = 0.0;
    double vehicles = 0.0;
    for (int i = 0; i < container->getNbTurnings(); ++i) {
        for (int s = first; s < first + count; ++s) {
            stops += container->getContainerTurning(i)->getSumNbStopsR(s);
            vehicles += container->getContainerTurning(i)->getSumFlowR(s);
        }
    }
    return vehicles > 0 ? toFloat(stops / vehicles) : 0.0f;
}

float DTAStatistics::entityIntegral(DTASection* section, int type, int slotCount, bool queue) const
{
    DTAContainerSectionStats* container = section ? getArcStats(section->getInternId()) : nullptr;
    DTAContainerEntityStats* entity = container ? container->getEntity() : nullptr;
    if (!entity || !entity->newest())
        return -1.0f;
    const bool perType = perVehicleType && type >= 0;
    const int slot = perType ? type : 0;
    const int count = perType ? slotCount : 1;
    const float t = now();
    entity->newest()->update(t, count);
    double integral = 0.0;
    for (int i = 0; i < entity->getInUse(); ++i)
        integral += valueAt(queue ? entity->at(i)->queue : entity->at(i)->density, slot);
    const double span = valueAt(queue ? entity->newest()->timeQueue : entity->newest()->timeVeh, slot)
        - entity->oldest()->time;
    return toFloat(span > 0 ? integral / span : integral);
}

float DTAStatistics::getDensityS(DTASection* section, int type, int slotCount) const
{
    if (!(measuresFlags & Density))
        return 0.0f;
    const float mean = entityIntegral(section, type, slotCount, false);
    if (mean < 0 || section->length3D() <= 0)
        return 0.0f;
    DTAManager* manager = DTAManager::getManagerWithoutCreate();
    GKModel* model = manager ? manager->getNetwork().getModel() : nullptr;
    const double perKm = mean * 1000.0 / section->length3D();
    return toFloat(model ? GKSystem::densityModelToGui(model->getNetworkUnits(), perKm) : perKm);
}

float DTAStatistics::getMeanQueueS(DTASection* section, int type, int slotCount) const
{
    if (!(measuresFlags & Queue))
        return 0.0f;
    return std::max(0.0f, entityIntegral(section, type, slotCount, true));
}

float DTAStatistics::getMaxQueueS(DTASection* section, int type, int slotCount) const
{
    if (!(measuresFlags & Queue) || !section)
        return 0.0f;
    DTAContainerSectionStats* container = getArcStats(section->getInternId());
    DTAContainerEntityStats* entity = container ? container->getEntity() : nullptr;
    if (!entity || !entity->newest())
        return 0.0f;
    const bool perType = perVehicleType && type >= 0;
    entity->newest()->update(now(), perType ? slotCount : 1);
    int largest = 0;
    for (int i = 0; i < entity->getInUse(); ++i)
        largest = std::max(largest, valueAt(entity->at(i)->maxQueue, perType ? type : 0));
    return static_cast<float>(largest);
}

float DTAStatistics::getFlowT(float time, DTASection* section, DTATurning* turning, int type) const
{
    const DTAContainerTurningStats* container
        = (measuresFlags & Flow) ? turningContainer(section, turning) : nullptr;
    if (!container)
        return 0.0f;
    int first = 0;
    const int count = slotsFor(type, &first);
    double flow = 0.0;
    for (int s = first; s < first + count; ++s)
        flow += container->getFlow(time, s);
    return toFloat(flow);
}

float DTAStatistics::getSpeedT(DTASection* section, DTATurning* turning, int type) const
{
    const DTAContainerTurningStats* container
        = (measuresFlags & Speed) ? turningContainer(section, turning) : nullptr;
    if (!container)
        return 0.0f;
    const Ratio ratio = turningRatio(container, &DTATurningStats::speed, type);
    return speedOf(ratio.sum, ratio.count);
}

float DTAStatistics::getTravelTimeT(DTASection* section, DTATurning* turning, int type) const
{
    if (!section || !turning)
        return 0.0f;
    double value = -1.0;
    const DTAContainerTurningStats* container
        = (measuresFlags & TravelTime) ? turningContainer(section, turning) : nullptr;
    if (container) {
        const Ratio ratio = turningRatio(container, &DTATurningStats::travelTime, type);
        if (ratio.count > 0)
            value = ratio.sum / ratio.count;
    }
    if (!(value > 0)) {
        const double noFlow = simulator
            ? (type >= 0 ? simulator->getTravelTimeTurningNoFlowVT(section, turning, type)
                         : simulator->getTravelTimeTurningNoFlowNoVT(section, turning))
            : 0.0;
        value = std::max(noFlow, DTANetwork::getFreeFlowTravelTimeT(section, turning, type));
    }
    return toFloat(atLeastUntilReopened(section, type, value, now()));
}

float DTAStatistics::getDelayTimeT(DTASection* section, DTATurning* turning, int type) const
{
    const DTAContainerTurningStats* container
        = (measuresFlags & Delay) ? turningContainer(section, turning) : nullptr;
    double value = 0.0;
    if (container) {
        const Ratio ratio = turningRatio(container, &DTATurningStats::delayTime, type);
        value = ratio.count > 0 ? ratio.sum / ratio.count : 0.0;
    }
    return toFloat(atLeastUntilReopened(section, type, value, now()));
}

float DTAStatistics::getStopTimeT(DTASection* section, DTATurning* turning, int type) const
{
    const DTAContainerTurningStats* container
        = (measuresFlags & StopTime) ? turningContainer(section, turning) : nullptr;
    if (!container)
        return 0.0f;
    const Ratio ratio = turningRatio(container, &DTATurningStats::stopTime, type);
    return ratio.count > 0 ? toFloat(ratio.sum / ratio.count) : 0.0f;
}

float DTAStatistics::getNbStopsT(DTASection* section, DTATurning* turning, int type) const
{
    const DTAContainerTurningStats* container
        = (measuresFlags & Stops) ? turningContainer(section, turning) : nullptr;
    if (!container)
        return 0.0f;
    int first = 0;
    const int count = slotsFor(type, &first);
    double stops = 0.0;
    double vehicles = 0.0;
    for (int s = first; s < first + count; ++s) {
        stops += container->getSumNbStopsR(s);
        vehicles += container->getSumFlowR(s);
    }
    return vehicles > 0 ? toFloat(stops / vehicles) : 0.0f;
}
