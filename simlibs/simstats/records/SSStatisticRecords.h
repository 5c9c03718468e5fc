#pragma once
// Per-slot counters of the statistics network: run accumulators, detector counters, section and system
// counters, lane counters. Slot 0 holds all vehicles, slot k + 1 vehicle type k.

#include <vector>

/// Weighted sum and sum of squares of interval values over a run.
struct SSStatisticOutput
{
    double sum = 0.0;
    double sumSquares = 0.0;
};

/// Vehicles now on a detector and the time integral of that count.
struct SSVehicleStats
{
    double lastTime = 0.0;
    double accumulated = 0.0;
    unsigned int count = 0;
};

/// Vehicles on a section (or in the network), in its queue and in its entrance's virtual queue, with
/// their time integrals in vehicle-seconds.
struct SSVehicleStatsExtended
{
    double lastTimeInside = 0.0;
    double lastTimeQueue = 0.0;
    double sumInside = 0.0;
    double sumQueue = 0.0;
    double lastTimeVirtualQueue = 0.0;
    double sumVirtualQueue = 0.0;
    unsigned int vehiclesInside = 0;
    unsigned int vehiclesVirtualQueue = 0;
    unsigned int maxVirtualQueue = 0;
    unsigned int vehiclesQueue = 0;
};

/// The counters of one lane of a section: one element per slot, the interval copy and the run copy.
struct SSLaneStats
{
    struct Copy
    {
        std::vector<double> lastTimeInside;
        std::vector<double> lastTimeQueue;
        std::vector<double> sumInside;
        std::vector<double> sumQueue;
        std::vector<unsigned int> vehiclesInside;
        std::vector<unsigned int> vehiclesQueue;
        std::vector<unsigned int> maxQueue;
        std::vector<unsigned int> vehiclesPassed;

        void init(unsigned int slotCount);
        /// Last times to the time, integrals and maxima to 0; counts kept.
        void restart(double time);
    };

    Copy interval;
    Copy run;

    void init(unsigned int slotCount);
    void reset(unsigned int slotCount);
};

namespace SSCounter {
/// Integrates a count from its last change up to the time.
inline void integrate(double& lastTime, double& integral, unsigned int count, double time)
{
    integral += (time - lastTime) * double(count);
    lastTime = time;
}

inline void increase(double& lastTime, double& integral, unsigned int& count, double time)
{
    integrate(lastTime, integral, count, time);
    ++count;
}

/// A count of 0 stays as it is: a leave without an enter moves nothing.
inline void decrease(double& lastTime, double& integral, unsigned int& count, double time)
{
    if (count == 0)
        return;
    integrate(lastTime, integral, count, time);
    --count;
}
} // namespace SSCounter
