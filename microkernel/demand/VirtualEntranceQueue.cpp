#include "microkernel/demand/VirtualEntranceQueue.h"

#include "microkernel/model/VehQueued.h"

VirtualEntranceQueue::~VirtualEntranceQueue() = default;

VirtualEntranceQueueSection::VirtualEntranceQueueSection() = default;
VirtualEntranceQueueSection::~VirtualEntranceQueueSection() = default;

void VirtualEntranceQueueSection::AddSectionVehicle(int vehicleType, int vehicleId)
{
    waiting.push_back(std::make_unique<VehQueued>(vehicleType, vehicleId));
}

int VirtualEntranceQueueSection::Add(int vehicleType, DTACentroid* origin, DTACentroid* destination,
    DTAPath* path, int connection, int routeType, int* seed, int vehicleId, YXKModel*)
{
    waiting.push_back(std::make_unique<VehQueuedOD>(
        vehicleType, vehicleId, origin, destination, path, connection, routeType, seed));
    return 0;
}

VehQueued* VirtualEntranceQueueSection::GetFirstVeh() const
{
    return waiting.empty() ? nullptr : waiting.front().get();
}

int VirtualEntranceQueueSection::GetLastIdEntered() const
{
    return waiting.empty() ? 0 : waiting.back()->GetIdVeh();
}

std::pair<int, int> VirtualEntranceQueueSection::Front() const
{
    return { waiting.front()->GetVehType(), waiting.front()->GetIdVeh() };
}

void VirtualEntranceQueueSection::PopFront()
{
    waiting.pop_front();
}
