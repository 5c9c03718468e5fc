#include "microkernel/behaviour/VehicleManager.h"

#include "microkernel/behaviour/veh.h"
#include "microkernel/network/PoolSet.h"

#include <atomic>
#include <set>

namespace {

/// The conflict-zone records of the junction logic: a link pair and a few words.
constexpr int kConflictItemSize = 64;

std::atomic<unsigned> generations { 0 };

struct ThreadPool
{
    const VehicleManager* owner = nullptr;
    unsigned generation = 0;
    VehiclesTemps* temps = nullptr;
};

thread_local ThreadPool threadPool;

} // namespace

VehExtraInf::~VehExtraInf() = default;

VehiclesTemps::VehiclesTemps(int vehicleItemSize, int conflictItemSize)
    : vehiclePool(std::make_unique<PoolSet>(vehicleItemSize))
    , conflictPool(std::make_unique<PoolSet>(conflictItemSize))
{
}

VehiclesTemps::~VehiclesTemps() = default;

void VehiclesTemps::reserveScratch(int n)
{
    if (n > static_cast<int>(scratch1.size())) {
        scratch1.resize(static_cast<size_t>(n));
        scratch2.resize(static_cast<size_t>(n));
    }
}

VehicleManager::VehicleManager() = default;

VehicleManager::~VehicleManager()
{
    Reset();
}

int VehicleManager::GetVehicleItemSize() const
{
    return static_cast<int>(sizeof(veh) + 2 * sizeof(double) * static_cast<size_t>(history)
        + sizeof(YXKCnxa*) * static_cast<size_t>(lookAhead));
}

std::unique_ptr<VehiclesTemps> VehicleManager::makeTemps() const
{
    return std::make_unique<VehiclesTemps>(GetVehicleItemSize(), kConflictItemSize);
}

void VehicleManager::Init(int threadCount, int historyLength, int lookAheadTurnings)
{
    Reset();
    threads = threadCount > 1 ? threadCount : 1;
    history = historyLength > 0 ? historyLength : 0;
    lookAhead = lookAheadTurnings > 2 ? lookAheadTurnings : 2;
    if (threads < 2)
        shared = makeTemps();
}

void VehicleManager::Reset()
{
    std::lock_guard<std::mutex> guard(mutex);
    // Vehicles still in the network when the run ends never pass FreeVeh: their extra data
    // would outlive the pools. A set, because a copied vehicle may share its owner's pointer.
    std::set<VehExtraInf*> extras;
    const auto collect = [&extras](void* item) {
        if (VehExtraInf* extra = static_cast<veh*>(item)->extraInf)
            extras.insert(extra);
    };
    if (shared)
        shared->vehiclePool->forEachInUse(collect);
    for (const auto& temps : perThread)
        temps->vehiclePool->forEachInUse(collect);
    for (VehExtraInf* extra : extras)
        delete extra;
    shared.reset();
    perThread.clear();
    generation = ++generations;
    threads = 0;
}

VehiclesTemps* VehicleManager::getPool(int)
{
    if (threads < 2)
        return shared.get();
    if (threadPool.owner == this && threadPool.generation == generation)
        return threadPool.temps;
    std::lock_guard<std::mutex> guard(mutex);
    perThread.push_back(makeTemps());
    threadPool = { this, generation, perThread.back().get() };
    return threadPool.temps;
}

veh* VehicleManager::GetNewVeh(VehiclesTemps* temps)
{
    if (!temps)
        temps = getPool(-1);
    if (!temps)
        return nullptr;
    auto* vehicle = static_cast<veh*>(temps->vehiclePool->newValue());
    if (!vehicle)
        return nullptr;
    auto* arrays = reinterpret_cast<char*>(vehicle + 1);
    vehicle->positionHistory = reinterpret_cast<double*>(arrays);
    vehicle->speedHistory = vehicle->positionHistory + history;
    vehicle->nextTurnings = reinterpret_cast<YXKCnxa**>(vehicle->speedHistory + history);
    vehicle->drivingBackwards = 0;
    return vehicle;
}

void VehicleManager::FreeVeh(VehiclesTemps* temps, veh* vehicle)
{
    if (!vehicle)
        return;
    delete vehicle->extraInf;
    vehicle->extraInf = nullptr;
    if (!temps)
        temps = getPool(-1);
    if (temps)
        temps->vehiclePool->deleteValue(vehicle);
}
