#pragma once
// The cycle measures kept for one detector, oldest first, position i matching the manager's
// i-th interval end; dropped records wait in a pool for reuse.

#include "microkernel/detection/CycleMeasure.h"
#include "microkernel/yxkernel_export.h"

#include <deque>
#include <memory>

class DetectorMeasuresManager;
struct detector;
struct veh;

class YXKERNEL_EXPORT DetectorMeasures
{
public:
    explicit DetectorMeasures(detector* owner);
    ~DetectorMeasures();
    DetectorMeasures(const DetectorMeasures&) = delete;
    DetectorMeasures& operator=(const DetectorMeasures&) = delete;

    // Accumulators: nothing for an interval not kept or a measure the detector does not gather.
    void DetectedVehicle(const veh* vehicle, int slot, int interval);
    /// Times are rounded to the millisecond first.
    void AddOccupancy(int slot, double ini, double fin, int interval, bool scoot);
    void AddHeadway(int slot, double headway, int interval);
    void SetPresence(int slot, int interval);

    /// A cleared record from the pool, or a new one, as the newest interval.
    void AddNewCycleMeasure(int slotCount);
    /// The oldest interval goes to the pool.
    void RemoveFirstCycleMeasure();
    void Reset();
    /// Diagnostic: prints each measure of the newest complete cycle as the manager reports it
    /// beside the value recomputed from the oldest kept cycle, where the two differ.
    void ComparaMesures(const DetectorMeasuresManager& manager, double step) const;

    int Size() const { return static_cast<int>(kept.size()); }
    int PoolSize() const { return static_cast<int>(pool.size()); }
    /// Null outside the kept intervals.
    CycleMeasure* GetCycleMeasure(int interval) const;

private:
    bool accepts(int slot, int interval) const;

    detector* owner;
    std::deque<std::unique_ptr<CycleMeasure>> kept;
    std::deque<std::unique_ptr<CycleMeasure>> pool;
};
