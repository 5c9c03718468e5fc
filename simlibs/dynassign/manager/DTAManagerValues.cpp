// The statistic and cost values the manager offers to user cost functions, read from the latest
// interval of the run's statistics; 0 without statistics or simulator.
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"
#include "simlibs/dynassign/costs/DTATurningCost.h"
#include "simlibs/dynassign/manager/DTAManager.h"
#include "simlibs/dynassign/network/DTASection.h"
#include "simlibs/dynassign/network/DTATurning.h"
#include "simlibs/dynassign/simulator/DTASimulator.h"
#include "simlibs/dynassign/statistics/DTAStatistics.h"

#include <limits>

namespace {

const double largest = std::numeric_limits<double>::max();

DTAStatistics* statsOf()
{
    DTAManager* manager = DTAManager::getManagerWithoutCreate();
    return manager && manager->getSimulator() ? manager->getStats() : nullptr;
}

int typeCount()
{
    DTAManager* manager = DTAManager::getManagerWithoutCreate();
    return manager ? static_cast<int>(manager->getNetwork().getVehicles().size()) : 0;
}

float now()
{
    DTAManager* manager = DTAManager::getManagerWithoutCreate();
    return manager && manager->getSimulator() ? static_cast<float>(manager->getSimulator()->getTime()) : 0.0f;
}

DTASection* asSection(void* section)
{
    return static_cast<DTASection*>(section);
}

DTATurning* asTurning(void* turning)
{
    return static_cast<DTATurning*>(turning);
}

/// A section value of one slot, 0 without statistics.
template <typename Read> double sectionValue(void* section, Read read)
{
    DTAStatistics* stats = statsOf();
    return stats && section ? read(*stats, asSection(section)) : 0.0;
}

template <typename Read> double turningValue(void* section, void* turning, Read read)
{
    DTAStatistics* stats = statsOf();
    return stats && section && turning ? read(*stats, asSection(section), asTurning(turning)) : 0.0;
}

/// A cost replaced by the largest double when it is not positive.
double positiveOr(double value)
{
    return value > 0 ? value : largest;
}

/// The DTA turning of a kernel section and kernel turning.
bool dtaTurningOf(void* section, void* turning, DTASection** dtaSection, DTATurning** dtaTurning)
{
    DTAManager* manager = DTAManager::getManagerWithoutCreate();
    auto* gkSection = static_cast<GKSection*>(section);
    auto* gkTurning = static_cast<GKTurning*>(turning);
    if (!manager || !gkSection || !gkTurning)
        return false;
    *dtaSection = manager->getNetwork().getSection(gkSection->getId());
    *dtaTurning = *dtaSection ? (*dtaSection)->getGKTurning(gkTurning) : nullptr;
    return *dtaTurning != nullptr;
}

} // namespace

// Sections, all types.

double DTAManager::getSectionStaDensity(void* section)
{
    return sectionValue(
        section, [](DTAStatistics& s, DTASection* x) { return s.getDensityS(x, -1, typeCount()); });
}

double DTAManager::getSectionStaSpeed(void* section)
{
    return sectionValue(section, [](DTAStatistics& s, DTASection* x) {
        DTAManager* manager = getManagerWithoutCreate();
        return s.getSpeedS(manager->getSimulator(), x, -1);
    });
}

double DTAManager::getSectionStaDelayT(void* section)
{
    return sectionValue(section, [](DTAStatistics& s, DTASection* x) { return s.getDelayTimeS(x, -1); });
}

double DTAManager::getSectionStaStopT(void* section)
{
    return sectionValue(section, [](DTAStatistics& s, DTASection* x) { return s.getStopTimeS(x, -1); });
}

double DTAManager::getSectionStaNbStopVeh(void* section)
{
    return sectionValue(section, [](DTAStatistics& s, DTASection* x) { return s.getNbStopsS(x, -1); });
}

double DTAManager::getSectionStaQueueLMean(void* section)
{
    return sectionValue(
        section, [](DTAStatistics& s, DTASection* x) { return s.getMeanQueueS(x, -1, typeCount()); });
}

double DTAManager::getSectionStaQueueLMax(void* section)
{
    return sectionValue(
        section, [](DTAStatistics& s, DTASection* x) { return s.getMaxQueueS(x, -1, typeCount()); });
}

// Sections, one type.

double DTAManager::getSectionStaFlowVT(void* section, int v)
{
    return sectionValue(section, [v](DTAStatistics& s, DTASection* x) { return s.getFlowS(now(), x, v); });
}

double DTAManager::getSectionStaDensityVT(void* section, int v)
{
    return sectionValue(
        section, [v](DTAStatistics& s, DTASection* x) { return s.getDensityS(x, v, typeCount()); });
}

double DTAManager::getSectionStaSpeedVT(void* section, int v)
{
    return sectionValue(section, [v](DTAStatistics& s, DTASection* x) {
        DTAManager* manager = getManagerWithoutCreate();
        return s.getSpeedS(manager->getSimulator(), x, v);
    });
}

double DTAManager::getSectionStaDelayTVT(void* section, int v)
{
    return sectionValue(section, [v](DTAStatistics& s, DTASection* x) { return s.getDelayTimeS(x, v); });
}

double DTAManager::getSectionStaStopTVT(void* section, int v)
{
    return sectionValue(section, [v](DTAStatistics& s, DTASection* x) { return s.getStopTimeS(x, v); });
}

double DTAManager::getSectionStaNbStopVehVT(void* section, int v)
{
    return sectionValue(section, [v](DTAStatistics& s, DTASection* x) { return s.getNbStopsS(x, v); });
}

double DTAManager::getSectionStaQueueLMeanVT(void* section, int v)
{
    // The mean and the maximum queue of one type read the same value.
    return getSectionStaQueueLMaxVT(section, v);
}

double DTAManager::getSectionStaQueueLMaxVT(void* section, int v)
{
    return sectionValue(
        section, [v](DTAStatistics& s, DTASection* x) { return s.getMaxQueueS(x, v, typeCount()); });
}

// Turnings.

double DTAManager::getTurnStaSpeed(void* section, void* turning)
{
    return getTurnStaSpeedVT(section, turning, -1);
}

double DTAManager::getTurnStaDelayT(void* section, void* turning)
{
    return getTurnStaDelayTVT(section, turning, -1);
}

double DTAManager::getTurnStaStopT(void* section, void* turning)
{
    return getTurnStaStopTVT(section, turning, -1);
}

double DTAManager::getTurnStaNbStopVeh(void* section, void* turning)
{
    return getTurnStaNbStopVehVT(section, turning, -1);
}

double DTAManager::getTurnStaQueueLMean(void* section, void* turning)
{
    return getTurnStaQueueLMeanVT(section, turning, -1);
}

double DTAManager::getTurnStaQueueLMax(void* section, void* turning)
{
    return getTurnStaQueueLMaxVT(section, turning, -1);
}

double DTAManager::getTurnStaFlowVT(void* section, void* turning, int v)
{
    return turningValue(section, turning,
        [v](DTAStatistics& s, DTASection* x, DTATurning* t) { return s.getFlowT(now(), x, t, v); });
}

double DTAManager::getTurnStaSpeedVT(void* section, void* turning, int v)
{
    return turningValue(section, turning,
        [v](DTAStatistics& s, DTASection* x, DTATurning* t) { return s.getSpeedT(x, t, v); });
}

double DTAManager::getTurnStaDelayTVT(void* section, void* turning, int v)
{
    return turningValue(section, turning,
        [v](DTAStatistics& s, DTASection* x, DTATurning* t) { return s.getDelayTimeT(x, t, v); });
}

double DTAManager::getTurnStaStopTVT(void* section, void* turning, int v)
{
    return turningValue(section, turning,
        [v](DTAStatistics& s, DTASection* x, DTATurning* t) { return s.getStopTimeT(x, t, v); });
}

double DTAManager::getTurnStaNbStopVehVT(void* section, void* turning, int v)
{
    return turningValue(section, turning,
        [v](DTAStatistics& s, DTASection* x, DTATurning* t) { return s.getNbStopsT(x, t, v); });
}

double DTAManager::getTurnStaQueueLMeanVT(void* section, void* turning, int v)
{
    return turningValue(section, turning, [v](DTAStatistics& s, DTASection* x, DTATurning* t) {
        return s.getMeanQueueT(x, t, v, typeCount());
    });
}

double DTAManager::getTurnStaQueueLMaxVT(void* section, void* turning, int v)
{
    return turningValue(section, turning,
        [v](DTAStatistics& s, DTASection* x, DTATurning* t) { return s.getMaxQueueT(x, t, v, typeCount()); });
}

// Kernel objects.

double DTAManager::getGKTurnStaTravelT(void* section, void* turning)
{
    DTASection* s = nullptr;
    DTATurning* t = nullptr;
    return dtaTurningOf(section, turning, &s, &t) ? getTurnStaTravelT(s, t) : largest;
}

double DTAManager::getGKTurnStaFlow(void* section, void* turning)
{
    DTASection* s = nullptr;
    DTATurning* t = nullptr;
    return dtaTurningOf(section, turning, &s, &t) ? getTurnStaFlow(s, t) : 0.0;
}

// Initial and default costs.

double DTAManager::getTurnStaInitialCost(void* section, void* turning)
{
    return getTurnStaInitialCostVT(section, turning, -1);
}

double DTAManager::getTurnInitialDefaultCost(void* section, void* turning)
{
    if (!section || !turning)
        return largest;
    return positiveOr(DTANetwork::initialDefaultTurningCost(asSection(section), asTurning(turning)));
}

double DTAManager::getTurnDynamicDefaultCost(void* section, void* turning)
{
    if (!section || !turning)
        return largest;
    return positiveOr(DTANetwork::dynamicDefaultTurningCost(asSection(section), asTurning(turning)));
}

double DTAManager::getTurnStaInitialCostVT(void* section, void* turning, int v)
{
    DTATurning* t = asTurning(turning);
    if (!section || !t)
        return largest;
    const int type = v < 0 ? 0 : v;
    if (DTATurningCost* cost = t->getInitialCost()) {
        const double value = cost->getCost(type);
        if (value > 0)
            return value;
    }
    return v < 0 ? DTANetwork::initialDefaultTurningCost(asSection(section), t)
                 : DTANetwork::initialDefaultTurningCostVT(asSection(section), t, v);
}

double DTAManager::getTurnInitialDefaultCostVT(void* section, void* turning, int v)
{
    if (!section || !turning)
        return largest;
    return positiveOr(DTANetwork::initialDefaultTurningCostVT(asSection(section), asTurning(turning), v));
}

double DTAManager::getTurnDynamicDefaultCostVT(void* section, void* turning, int v)
{
    if (!section || !turning)
        return largest;
    return positiveOr(DTANetwork::dynamicDefaultTurningCostVT(asSection(section), asTurning(turning), v));
}
