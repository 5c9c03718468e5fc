#pragma once
// Per-thread working sets of the vehicle update. The manager owns them from one `Init` to the
// next `Init` or `Reset`, so the workers' exit never frees vehicles still in the network.

#include "microkernel/yxkernel_export.h"

class VehiclesTemps;

class YXKERNEL_EXPORT VehicleManager
{
public:
    VehicleManager() = default;
    VehicleManager(const VehicleManager&) = delete;
    VehicleManager& operator=(const VehicleManager&) = delete;

    /// One working set per thread of the run (the calling thread's included).
    void Init(int threadCount);
    /// Releases the working sets.
    void Reset();
    /// The working set of a thread; −1 is the calling thread's. Null until vehicles exist.
    VehiclesTemps* getPool(int thread) const;
    int GetThreadCount() const { return threads; }

private:
    int threads = 0;
};
