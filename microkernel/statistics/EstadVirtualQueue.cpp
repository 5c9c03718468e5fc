#include "microkernel/statistics/EstadVirtualQueue.h"

#include "microkernel/model/SimulationState.h"
#include "microkernel/model/YXKModel.h"

#include <algorithm>
#include <cmath>

namespace {

bool validSlot(const VirtualQueueSta& record, int slot)
{
    return slot >= 0 && static_cast<size_t>(slot) < record.nVehs.size();
}

void change(VirtualQueueSta& record, int slot, int delta, double t)
{
    if (!validSlot(record, slot))
        return;
    const auto k = static_cast<size_t>(slot);
    record.vehTime[k] += (t - record.lastTime[k]) * record.nVehs[k];
    record.nVehs[k] += delta;
    record.lastTime[k] = t;
    if (delta > 0)
        record.maxVehs[k] = std::max(record.maxVehs[k], record.nVehs[k]);
}

void modify(VirtualQueueSta& record, int delta, double t, bool perType, int slot)
{
    change(record, 0, delta, t);
    if (perType && slot != 0)
        change(record, slot, delta, t);
}

void bringUp(VirtualQueueSta& record, double end, double t, bool reset)
{
    record.endTime = end;
    for (size_t k = 0; k < record.nVehs.size(); ++k) {
        if (reset) {
            record.vehTime[k] = 0.0;
            record.maxVehs[k] = record.nVehs[k];
        } else {
            record.vehTime[k] += (t - record.lastTime[k]) * record.nVehs[k];
        }
        record.lastTime[k] = t;
    }
    if (reset)
        record.startTime = t;
}

void length(const VirtualQueueSta& record, int slot, double& mean, int& max)
{
    mean = 0.0;
    max = 0;
    if (!validSlot(record, slot))
        return;
    const auto k = static_cast<size_t>(slot);
    const double span = record.lastTime[k] - record.startTime;
    mean = span > 0.0 ? record.vehTime[k] / span : 0.0;
    max = record.maxVehs[k];
}

} // namespace

VirtualQueueSta::VirtualQueueSta(int nSlots, double t)
    : lastTime(static_cast<size_t>(std::max(nSlots, 1)), t)
    , nVehs(lastTime.size(), 0)
    , vehTime(lastTime.size(), 0.0)
    , maxVehs(lastTime.size(), 0)
{
}

void EstadVirtualQueue::initEstad(int nSlots, double t, bool global, bool partial)
{
    if (global && !run)
        run = std::make_unique<VirtualQueueSta>(nSlots, t);
    if (!partial)
        return;
    auto record = std::make_unique<VirtualQueueSta>(nSlots, t);
    if (!periods.empty()) {
        const VirtualQueueSta& previous = *periods.back();
        for (size_t k = 0; k < record->nVehs.size() && k < previous.nVehs.size(); ++k)
            record->nVehs[k] = record->maxVehs[k] = previous.nVehs[k];
        record->startTime = t;
    }
    periods.push_back(std::move(record));
}

void EstadVirtualQueue::ModifyVehs(bool partial, int delta, double t, bool perType, int slot)
{
    if (partial && !periods.empty())
        modify(*periods.back(), delta, t, perType, slot);
    if (run)
        modify(*run, delta, t, perType, slot);
}

void EstadVirtualQueue::UpdateVQSta(bool partial, double end, double t, bool reset, int /*nSlots*/)
{
    if (partial && !periods.empty())
        bringUp(*periods.back(), end, t, false);
    if (run)
        bringUp(*run, end, t, reset);
}

void EstadVirtualQueue::getLengthQVirtualGlobal(int slot, double& mean, int& max) const
{
    mean = 0.0;
    max = 0;
    if (run)
        length(*run, slot, mean, max);
}

void EstadVirtualQueue::getLengthQVirtualParcial(double t, int slot, double& mean, int& max) const
{
    mean = 0.0;
    max = 0;
    const int index = getIndexEstadParcial(t);
    if (index >= 0)
        length(*periods[static_cast<size_t>(index)], slot, mean, max);
}

void EstadVirtualQueue::RemoveFirstParcial()
{
    if (!periods.empty())
        periods.erase(periods.begin());
}

int EstadVirtualQueue::getIndexEstadParcial(double t) const
{
    if (periods.empty())
        return -1;
    const YXKModel& model = *YXKModel::getModel();
    const SimulationState* state = model.getSimulationState();
    const double now = state ? state->GetTimeSta() : 0.0;
    const int last = static_cast<int>(periods.size()) - 1;
    if (std::fabs(now - t) < model.simulationStep) {
        // At the step that closed an interval, the time names the interval just closed.
        if (last >= 1 && periods[static_cast<size_t>(last - 1)]->endTime == t)
            return last - 1;
        return last;
    }
    double previousEnd = 0.0;
    for (int i = 0; i <= last; ++i) {
        const double end = periods[static_cast<size_t>(i)]->endTime;
        if (previousEnd < t && t <= end)
            return i;
        previousEnd = end;
    }
    return -1;
}
