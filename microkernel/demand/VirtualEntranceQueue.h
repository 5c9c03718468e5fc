#pragma once
// The vehicles waiting to enter at one entrance. This base accepts nothing; the section and
// as-soon-as-possible kinds queue the vehicles.

#include "microkernel/yxkernel_export.h"

#include <deque>
#include <memory>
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

/// The vehicles that found no room at a section's entrance, first come first served: those of a
/// traffic state (type, reserved id) and those of an O/D matrix with their trip.
class YXKERNEL_EXPORT VirtualEntranceQueueSection : public VirtualEntranceQueue
{
public:
    VirtualEntranceQueueSection();
    ~VirtualEntranceQueueSection() override;

    void AddSectionVehicle(int vehicleType, int vehicleId);
    /// An O/D vehicle under the given id.
    int Add(int vehicleType, DTACentroid* origin, DTACentroid* destination, DTAPath* path, int connection,
        int routeType, int* seed, int vehicleId, YXKModel* model) override;
    VehQueued* GetFirstVeh() const override;
    int GetLastIdEntered() const override;
    bool Empty() const { return waiting.empty(); }
    /// Type and id of the oldest vehicle.
    std::pair<int, int> Front() const;
    void PopFront();
    int Size() const { return static_cast<int>(waiting.size()); }

private:
    std::deque<std::unique_ptr<VehQueued>> waiting;
};
