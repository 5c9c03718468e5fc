#include "microkernel/api/QKIVehicleList.h"

#include "microkernel/model/SimulationState.h"
#include "microkernel/model/YXKModel.h"

#include <new>

namespace {

constexpr size_t kGrowth = 50;

} // namespace

QKIVehicleList& QKIVehicleList::current()
{
    static QKIVehicleList list;
    return list;
}

void QKIVehicleList::start(int id, Kind listKind, const YXKModel& model)
{
    if (items.empty()) {
        try {
            items.resize(kGrowth, nullptr);
        } catch (const std::bad_alloc&) {
        }
    }
    size = 0;
    entity = id;
    kind = listKind;
    made = true;
    growthFailed = false;
    madeIn = model.getSimulationState();
    madeAt = madeIn ? madeIn->GetTime() : 0.0;
}

void QKIVehicleList::append(veh* vehicle)
{
    if (growthFailed)
        return;
    if (static_cast<size_t>(size) >= items.size()) {
        try {
            items.resize(items.size() + kGrowth, nullptr);
        } catch (const std::bad_alloc&) {
            growthFailed = true;
            return;
        }
    }
    items[static_cast<size_t>(size++)] = vehicle;
}

int QKIVehicleList::at(int id, Kind listKind, int index, const YXKModel& model, veh** vehicle) const
{
    *vehicle = nullptr;
    if (!made || listKind != kind || id != entity)
        return -4004;
    // Vehicles that left during a later step must not be reached: the list holds only while
    // the clock stands where it stood when the list was made.
    const SimulationState* state = model.getSimulationState();
    if (state != madeIn || (state && state->GetTime() != madeAt))
        return -4003;
    if (index < 0 || index >= size || !items[static_cast<size_t>(index)])
        return -4003;
    *vehicle = items[static_cast<size_t>(index)];
    return 0;
}

void QKIVehicleList::forget(const veh* vehicle)
{
    for (int i = 0; i < size; ++i) {
        if (items[static_cast<size_t>(i)] == vehicle)
            items[static_cast<size_t>(i)] = nullptr;
    }
}
