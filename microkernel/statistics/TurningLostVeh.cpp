#include "microkernel/statistics/TurningLostVeh.h"

#include "microkernel/model/SimulationState.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/YXKSection.h"

#include <algorithm>

void TurningLostVehItem::setNbVehTypes(int n)
{
    counts.resize(std::max(n, 0) + 1);
}

void TurningLostVehItem::addNewVeh(int slot)
{
    if (slot < 1 || slot >= counts.size())
        return;
    ++counts[0];
    ++counts[slot];
}

int TurningLostVehItem::getNbVehs(int slot) const
{
    return slot >= 0 && slot < counts.size() ? counts.at(slot) : 0;
}

void TurningLostVeh::reset()
{
    items.clear();
    enabled = false;
}

void TurningLostVeh::addNewVeh(void* turning, void* /*vehicle*/, int slot)
{
    YXKModel& model = *YXKModel::getModel();
    SimulationState* state = model.getSimulationState();
    if (!state || !state->CheckFinalTransitory())
        return;
    if (!enabled)
        return;
    // The blocks of a parallel update lose vehicles at once.
    model.lock();
    auto found = items.find(turning);
    if (found == items.end()) {
        found = items.emplace(turning, TurningLostVehItem()).first;
        found->second.setNbVehTypes(nbVehTypes);
    }
    found->second.addNewVeh(slot);
    model.unlock();
}

int TurningLostVeh::getNbVehs(const void* turning, int slot) const
{
    if (!enabled)
        return 0;
    const auto found = items.find(turning);
    return found == items.end() ? 0 : found->second.getNbVehs(slot);
}

int TurningLostVeh::getNbVehs(int sectionId, int destSectionId, int slot) const
{
    if (!enabled)
        return 0;
    const YXKSection* section = YXKModel::getModel()->GetSection(sectionId);
    const YXKCnxa* turning = section ? section->Obtenir_Cnxa_segons_des(destSectionId) : nullptr;
    return turning ? getNbVehs(turning, slot) : 0;
}

int TurningLostVeh::GetLost(int slot) const
{
    if (!enabled)
        return 0;
    int total = 0;
    for (const auto& item : items)
        total += item.second.getNbVehs(slot);
    return total;
}
