#include "microkernel/detection/DetectorMeasures.h"

#include "microkernel/detection/DetectorMeasuresManager.h"
#include "microkernel/detection/detector.h"
#include "simlibs/basecontainers/RAZeziObject.h"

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

void DetectorMeasures::ComparaMesures(const DetectorMeasuresManager& manager, double step) const
{
    const CycleMeasure* oldest = GetCycleMeasure(0);
    if (!oldest)
        return;
    const double length = owner->FinalPosition - owner->InitialPosition;
    for (int j = 0; j < oldest->Slots(); ++j) {
        const CycleMeasureVehType& m = oldest->Slot(j);
        if (owner->Gathers(detector::eCount) && manager.GetCount(owner, j, -1.0) != m.count)
            giprint("Count Abans %d   Count Ara %d\n", manager.GetCount(owner, j, -1.0), m.count);
        if (owner->Gathers(detector::eSpeed) && manager.GetSpeed(owner, j, -1.0) != m.GetSpeed())
            giprint("Speed Abans %f   Speed Ara %f\n", manager.GetSpeed(owner, j, -1.0), m.GetSpeed());
        if (owner->Gathers(detector::eOccupancy) && manager.GetOccupancy(owner, j, -1.0) != m.occupiedTime)
            giprint("Occ Abans %f   Occ Ara %f\n", manager.GetOccupancy(owner, j, -1.0), m.occupiedTime);
        if (owner->Gathers(detector::eHeadway) && manager.GetHeadway(owner, j, -1.0) != m.GetHeadway())
            giprint("Headway Abans %f   Headway Ara %f\n", manager.GetHeadway(owner, j, -1.0), m.GetHeadway());
        const double density = m.count >= 1 && step > 0.0
            ? m.occupiedTime / step / (length + m.lengthSum / m.count) * 1000.0
            : 0.0;
        if (owner->Gathers(detector::eDensity) && manager.GetDensity(owner, j, -1.0) != density)
            giprint("Density Abans %f   Density Ara %f\n", manager.GetDensity(owner, j, -1.0), density);
    }
}
