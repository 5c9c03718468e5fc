// Closing a statistics interval: time integrals brought to the interval's end and handed to the
// calculator, then the interval values read back from the result columns into whole-run accumulators,
// and whole-run values written at the last interval.
#include "simlibs/simstats/manager/SSManager.h"

#include "kernel/network/GKSection.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKTSDescription.h"

#include <algorithm>
#include <cmath>

/// Sample standard deviation from weighted sums; 0 when there are fewer than two samples.
double standardDeviation(double sumSquares, double sum, double n)
{
    const double divisor = n - 1.0;
    if (!(divisor > 0.0))
        return 0.0;
    return std::sqrt(std::fabs((sumSquares - sum * sum / n) / divisor));
}

double SSManager::nullValueOf(const StatisticAttribute& attribute)
{
    // Statistics whose description declares no null value get 0, never an undefined number.
    return attribute.description && attribute.description->hasNullValue()
        ? attribute.description->getNullValue()
        : 0.0;
}

unsigned int SSManager::subObjectPosition(unsigned int slot) const
{
    return perVehicleType && network.getNumberModals() == 1 ? 1u : slot;
}

void SSManager::addIntervalValue(const AttributeGroup& group, int entry, bool byPosition, unsigned int object,
    double numerator, double divisor, unsigned int slot, bool truncate)
{
    const StatisticAttribute& attribute = group[entry];
    double value = nullValueOf(attribute);
    if (divisor != 0.0) {
        value = numerator / divisor;
        if (truncate)
            value = double(qint32(value));
    }
    if (byPosition)
        calculator.addIntervalValueByPos(group.typeId, object, attribute.id, value, -1.0, slot);
    else
        calculator.addIntervalValue(group.typeId, object, attribute.id, value, -1.0, slot);
}

void SSManager::preFinishStatisticalInterval(float time)
{
    const double t = double(time);
    const double T = wholeSeconds(statisticsInterval);
    const unsigned int slotCount = network.getNumberModals();
    const unsigned int updates = perVehicleType && slotCount > 1 ? slotCount - 1 : 1;

    if (gatherSections) {
        for (SSLink* link : network.getLinks()) {
            for (unsigned int k = 0; k < updates; ++k) {
                network.updateDensity(link, k, t, gatherSections, gatherDetectors);
                network.updateVirtualQueue(link, k, t);
                network.updateQueue(link, k, t);
            }
            for (unsigned int m = 0; m < slotCount; ++m) {
                const unsigned int p = subObjectPosition(m);
                const SSVehicleStatsExtended& s = link->intervalStats[m];
                const unsigned int at = link->position;
                addIntervalValue(
                    sectionAttributes, eSDensity, true, at, s.sumInside, T * link->laneLength, p);
                addIntervalValue(sectionAttributes, eSQvmean, true, at, s.sumVirtualQueue, T, p, true);
                addIntervalValue(sectionAttributes, eSQvmax, true, at, double(s.maxVirtualQueue), 1.0, p);
                addIntervalValue(
                    sectionAttributes, eSQmean, true, at, s.sumQueue, T * double(link->numberLanes), p);
                if (!gatherSectionLanes)
                    continue;
                for (unsigned int k = 0; k < unsigned(link->lanes.size()); ++k) {
                    const SSLaneStats::Copy& lane = link->lanes[k].interval;
                    addIntervalValue(laneAttributes, eLLane, true, at, double(k + 1), 1.0, p);
                    addIntervalValue(
                        laneAttributes, eLFlow, true, at, double(lane.vehiclesPassed[m]) * 3600.0, T, p);
                    addIntervalValue(
                        laneAttributes, eLDensity, true, at, lane.sumInside[m], T * link->length, p);
                    addIntervalValue(laneAttributes, eLQmean, true, at, lane.sumQueue[m], T, p);
                    addIntervalValue(laneAttributes, eLQmax, true, at, double(lane.maxQueue[m]), 1.0, p);
                }
            }
        }
    }
    if (gatherSystem) {
        SSReplication& system = network.getSystemStats();
        for (unsigned int k = 0; k < updates; ++k) {
            network.updateDensitySystem(k, t);
            network.updateVirtualQueueSystem(k, t);
        }
        for (unsigned int m = 0; m < slotCount; ++m) {
            const unsigned int p = subObjectPosition(m);
            const SSVehicleStatsExtended& r = system.intervalStats[m];
            addIntervalValue(systemAttributes, eYDensity, false, replicationId, r.sumInside,
                T * system.networkLaneLength, p);
            addIntervalValue(systemAttributes, eYQvmean, false, replicationId, r.sumVirtualQueue, T, p, true);
            addIntervalValue(
                systemAttributes, eYQvmax, false, replicationId, double(r.maxVirtualQueue), 1.0, p);
            addIntervalValue(
                systemAttributes, eYIn, false, replicationId, double(system.vehiclesInside[m]), 1.0, p);
            addIntervalValue(
                systemAttributes, eYOut, false, replicationId, double(system.vehiclesOutInterval[m]), 1.0, p);
            addIntervalValue(
                systemAttributes, eYWait, false, replicationId, double(system.vehiclesWaiting[m]), 1.0, p);
        }
    }
}

void SSManager::setAggregated(GKObject* object, const StatisticAttribute& attribute, unsigned int slot,
    double numerator, double divisor, double deviation)
{
    GKColumn* column = attribute.columns.value(int(slot), nullptr);
    if (!object || !column)
        return;
    const double value = divisor != 0.0 ? numerator / divisor : nullValueOf(attribute);
    object->setAggregatedValueInTS(column, value, deviation, attribute.description);
}

namespace {

/// The interval's vehicles from its flow: flow × T / 3600 is a whole number up to rounding.
unsigned int vehiclesOfInterval(GKObject* object, const GKColumn* flowColumn, unsigned int interval, double T)
{
    if (!object || !flowColumn)
        return 0;
    const double flow = object->getDataValueInTS(flowColumn, interval, nullptr);
    const double vehicles = std::round(flow * T / 3600.0);
    return vehicles > 0.0 ? unsigned(vehicles) : 0u;
}

} // namespace

void SSManager::calculateAggreationStatisticalInterval(bool last)
{
    if (!keepHistoryStatistics)
        return;
    const unsigned int i = statisticsIntervalIndex;
    const double T = wholeSeconds(statisticsInterval);
    const double D = wholeSeconds(demandDuration);
    const unsigned int slotCount = network.getNumberModals();
    const auto column = [](const StatisticAttribute& attribute, unsigned int m) {
        return attribute.columns.value(int(m), nullptr);
    };

    if (gatherSections) {
        const std::pair<int, std::vector<SSStatisticOutput> SSLink::*> outputs[]
            = { { eSTtime, &SSLink::travelTimeOutput }, { eSSpeed, &SSLink::speedOutput },
                  { eSSpdh, &SSLink::harmonicSpeedOutput }, { eSDtime, &SSLink::delayTimeOutput },
                  { eSQmean, &SSLink::meanQueueOutput } };
        for (SSLink* link : network.getLinks()) {
            GKObject* object = link->section;
            for (unsigned int m = 0; m < slotCount; ++m) {
                const unsigned int c = vehiclesOfInterval(object, column(sectionAttributes[eSFlow], m), i, T);
                link->vehicleCount[m] += c;
                for (const auto& output : outputs) {
                    const GKColumn* col = column(sectionAttributes[output.first], m);
                    if (c == 0 || !col)
                        continue;
                    const double v = object->getDataValueInTS(col, i, nullptr);
                    SSStatisticOutput& accumulator = (link->*output.second)[m];
                    accumulator.sum += c * v;
                    accumulator.sumSquares += c * v * v;
                }
                if (!last)
                    continue;
                const double N = double(link->vehicleCount[m]);
                for (const auto& output : outputs) {
                    if (output.first == eSQmean)
                        continue;
                    const SSStatisticOutput& a = (link->*output.second)[m];
                    setAggregated(object, sectionAttributes[output.first], m, a.sum, N,
                        standardDeviation(a.sumSquares, a.sum, N));
                }
                setAggregated(object, sectionAttributes[eSFlow], m, N * 3600.0, D, -1.0);
                setAggregated(object, sectionAttributes[eSCount], m, N, 1.0, -1.0);
                setAggregated(object, sectionAttributes[eSFlowCapacity], m, N * 3600.0 * 100.0,
                    D * link->capacity, -1.0);
                const SSStatisticOutput& queue = link->meanQueueOutput[m];
                setAggregated(object, sectionAttributes[eSQmean], m, queue.sum, N,
                    standardDeviation(queue.sumSquares, queue.sum, N));
                const SSVehicleStatsExtended& run = link->runStats[m];
                setAggregated(
                    object, sectionAttributes[eSDensity], m, run.sumInside, D * link->laneLength, -1.0);
                const double qvmean = D != 0.0 ? double(qint32(run.sumVirtualQueue / D)) : 0.0;
                setAggregated(object, sectionAttributes[eSQvmean], m, qvmean, D != 0.0 ? 1.0 : 0.0, -1.0);
                setAggregated(object, sectionAttributes[eSQvmax], m, double(run.maxVirtualQueue), 1.0, -1.0);
            }
        }
    }

    if (gatherSystem) {
        SSReplication& system = network.getSystemStats();
        GKObject* object = system.replication;
        const std::pair<int, std::vector<SSStatisticOutput> SSReplication::*> outputs[]
            = { { eYTtime, &SSReplication::travelTimeOutput }, { eYSpeed, &SSReplication::speedOutput },
                  { eYSpdh, &SSReplication::harmonicSpeedOutput },
                  { eYDtime, &SSReplication::delayTimeOutput } };
        for (unsigned int m = 0; m < slotCount; ++m) {
            const unsigned int c = vehiclesOfInterval(object, column(systemAttributes[eYFlow], m), i, T);
            system.vehicleCount[m] += c;
            for (const auto& output : outputs) {
                const GKColumn* col = column(systemAttributes[output.first], m);
                if (c == 0 || !col)
                    continue;
                double d = 0.0;
                const double v = object->getDataValueInTS(col, i, &d);
                SSStatisticOutput& accumulator = (system.*output.second)[m];
                accumulator.sum += c * v;
                // The interval's own spread, so that the run's deviation covers vehicles, not intervals.
                accumulator.sumSquares += c * v * v + (c - 1.0) * d * d;
            }
            if (!last)
                continue;
            const double N = double(system.vehicleCount[m]);
            for (const auto& output : outputs) {
                const SSStatisticOutput& a = (system.*output.second)[m];
                const double mean = N > 0.0 ? a.sum / N : 0.0;
                // Rounding can leave the spread a little below zero; the root of that is no deviation.
                const double deviation
                    = N > 0.0 ? std::sqrt(std::max(0.0, (a.sumSquares - N * mean * mean) / N)) : 0.0;
                setAggregated(object, systemAttributes[output.first], m, a.sum, N, deviation);
            }
            const SSVehicleStatsExtended& run = system.runStats[m];
            setAggregated(object, systemAttributes[eYFlow], m, N * 3600.0, D, -1.0);
            setAggregated(
                object, systemAttributes[eYDensity], m, run.sumInside, D * system.networkLaneLength, -1.0);
            const double qvmean = D != 0.0 ? double(qint32(run.sumVirtualQueue / D)) : 0.0;
            setAggregated(object, systemAttributes[eYQvmean], m, qvmean, D != 0.0 ? 1.0 : 0.0, -1.0);
            setAggregated(object, systemAttributes[eYQvmax], m, double(run.maxVirtualQueue), 1.0, -1.0);
            setAggregated(object, systemAttributes[eYIn], m, double(system.vehiclesInside[m]), 1.0, -1.0);
            setAggregated(
                object, systemAttributes[eYOut], m, double(system.vehiclesOutInterval[m]), 1.0, -1.0);
            setAggregated(object, systemAttributes[eYWait], m, double(system.vehiclesWaiting[m]), 1.0, -1.0);
        }
    }
}
