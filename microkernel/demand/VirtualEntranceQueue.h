#pragma once
// The vehicles waiting to enter at one entrance. This base accepts nothing; the section and
// as-soon-as-possible kinds queue the vehicles.

#include "microkernel/yxkernel_export.h"

#include <deque>
#include <utility>

class DTACentroid;
class DTAPath;
class FlFleetVehAssign;
class VehQueued;
class YXKModel;
class YXKPTLine;

class YXKERNEL_EXPORT VirtualEntranceQueue
{
public:
    virtual ~VirtualEntranceQueue();

    virtual int Add(int /*vehicleType*/, DTACentroid* /*origin*/, DTACentroid* /*destination*/,
        DTAPath* /*path*/, int /*connection*/, int /*routeType*/, int* /*seed*/, int /*vehicleId*/,
        YXKModel* /*model*/)
    {
        return 0;
    }
    virtual int Add(int /*vehicleType*/, YXKPTLine* /*line*/, double /*expected*/, YXKModel* /*model*/)
    {
        return 0;
    }
    virtual int Add(int /*vehicleType*/, FlFleetVehAssign* /*assignment*/, YXKModel* /*model*/) { return 0; }
    virtual VehQueued* GetFirstVeh() const { return nullptr; }
    virtual int GetLastIdEntered() const { return 0; }
};

/// The vehicles of a traffic state that found no room at a section's entrance: (type, reserved
/// id), first come first served.
class YXKERNEL_EXPORT VirtualEntranceQueueSection : public VirtualEntranceQueue
{
public:
    void AddSectionVehicle(int vehicleType, int vehicleId) { waiting.emplace_back(vehicleType, vehicleId); }
    bool Empty() const { return waiting.empty(); }
    std::pair<int, int> Front() const { return waiting.front(); }
    void PopFront() { waiting.pop_front(); }
    int Size() const { return static_cast<int>(waiting.size()); }

private:
    std::deque<std::pair<int, int>> waiting;
};
