#include "microkernel/detection/DetectorMeasures.h"

#include "microkernel/detection/detector.h"

#include <cmath>

namespace {

double toMillisecond(double seconds)
{
    return std::floor(seconds * 1000.0 + 0.5) / 1000.0;
}

} // namespace

DetectorMeasures::DetectorMeasures(detector* d)
    : owner(d)
{
}

DetectorMeasures::~DetectorMeasures() = default;

bool DetectorMeasures::accepts(int slot, int interval) const
{
    return interval >= 0 && interval < Size() && slot >= 0 && slot < kept[static_cast<size_t>(interval)]->Slots();
}

void DetectorMeasures::DetectedVehicle(const veh* vehicle, int slot, int interval)
{
    if (!vehicle || !accepts(slot, interval))
        return;
    const bool countIt = owner->Gathers(detector::eCount | detector::eSpeed | detector::eDensity | detector::eHeadway);
    kept[static_cast<size_t>(interval)]->Slot(slot).DetectedVehicle(vehicle, countIt,
        owner->Gathers(detector::eSpeed), owner->Gathers(detector::eDensity), owner->Gathers(detector::eEquipped));
}

void DetectorMeasures::AddOccupancy(int slot, double ini, double fin, int interval, bool scoot)
{
    if (!owner->Gathers(detector::eOccupancy) || !accepts(slot, interval))
        return;
    kept[static_cast<size_t>(interval)]->Slot(slot).AddOccupancy(toMillisecond(ini), toMillisecond(fin), scoot);
}

void DetectorMeasures::AddHeadway(int slot, double headway, int interval)
{
    if (owner->Gathers(detector::eHeadway) && accepts(slot, interval))
        kept[static_cast<size_t>(interval)]->Slot(slot).AddHeadway(headway);
}

void DetectorMeasures::SetPresence(int slot, int interval)
{
    if (owner->Gathers(detector::ePresence) && accepts(slot, interval))
        kept[static_cast<size_t>(interval)]->Slot(slot).SetPresence();
}

void DetectorMeasures::AddNewCycleMeasure(int slotCount)
{
    if (!pool.empty()) {
        std::unique_ptr<CycleMeasure> record = std::move(pool.front());
        pool.pop_front();
        record->clear(slotCount);
        kept.push_back(std::move(record));
        return;
    }
    kept.push_back(std::make_unique<CycleMeasure>(slotCount));
}

void DetectorMeasures::RemoveFirstCycleMeasure()
{
    if (kept.empty())
        return;
    pool.push_back(std::move(kept.front()));
    kept.pop_front();
}

void DetectorMeasures::Reset()
{
    kept.clear();
    pool.clear();
}

CycleMeasure* DetectorMeasures::GetCycleMeasure(int interval) const
{
    return interval >= 0 && interval < Size() ? kept[static_cast<size_t>(interval)].get() : nullptr;
}
