#pragma once
// Vehicle records and per-thread working sets of the vehicle update. The manager owns the
// working sets from one `Init` to the next `Init` or `Reset`, so that a worker's exit never
// frees vehicles still in the network; a record freed on another thread goes back to the pool
// that issued it.

#include "microkernel/yxkernel_export.h"

#include <memory>
#include <mutex>
#include <vector>

class PoolSet;
struct veh;

/// The working set of one simulation thread.
class YXKERNEL_EXPORT VehiclesTemps
{
public:
    VehiclesTemps(int vehicleItemSize, int conflictItemSize);
    ~VehiclesTemps();
    VehiclesTemps(const VehiclesTemps&) = delete;
    VehiclesTemps& operator=(const VehiclesTemps&) = delete;

    /// Grows both scratch arrays to at least n entries (they never shrink).
    void reserveScratch(int n);

    std::unique_ptr<PoolSet> vehiclePool;
    std::unique_ptr<PoolSet> conflictPool;
    std::vector<double> scratch1;
    std::vector<double> scratch2;
};

class YXKERNEL_EXPORT VehicleManager
{
public:
    VehicleManager();
    VehicleManager(const VehicleManager&) = delete;
    VehicleManager& operator=(const VehicleManager&) = delete;
    ~VehicleManager();

    /// One working set for the run, or one per thread with two threads or more. `history` is the
    /// number of past states kept per vehicle, `lookAhead` the number of next turnings.
    void Init(int threadCount, int history = 0, int lookAhead = 2);
    /// Releases the working sets and their vehicles.
    void Reset();
    /// The calling thread's working set (made on first use when several threads run); the
    /// argument is ignored. Null before `Init`.
    VehiclesTemps* getPool(int thread = -1);
    int GetThreadCount() const { return threads; }
    int GetHistoryLength() const { return history; }
    int GetLookAhead() const { return lookAhead; }

    /// A zeroed record with its arrays in place; null when the pool has no room.
    veh* GetNewVeh(VehiclesTemps* temps = nullptr);
    veh* GetNewVehTemp(VehiclesTemps* temps = nullptr) { return GetNewVeh(temps); }
    /// Gives the record back to its pool; null is ignored.
    void FreeVeh(VehiclesTemps* temps, veh* vehicle);
    void FreeVehTemp(VehiclesTemps* temps, veh* vehicle) { FreeVeh(temps, vehicle); }
    int GetVehicleItemSize() const;

private:
    std::unique_ptr<VehiclesTemps> makeTemps() const;

    int threads = 0;
    int history = 0;
    int lookAhead = 2;
    /// Tells a thread's cached working set from one of an earlier run.
    unsigned generation = 0;
    std::unique_ptr<VehiclesTemps> shared;
    std::mutex mutex;
    std::vector<std::unique_ptr<VehiclesTemps>> perThread;
};
