#pragma once
// Fleets of the run. Fleet vehicles, routes and stops come with the fleet subsystem; until then
// a run has no fleets and every per-step service does nothing.

#include "microkernel/yxkernel_export.h"

#include <map>

class YXKERNEL_EXPORT FlManager
{
public:
    void Reset()
    {
        fleets.clear();
        routes.clear();
        stops.clear();
        vehicles.clear();
        lastId = 0;
    }
    void Init4Simul() { }
    void Begin() { }
    void UpdateStopEntities() { }
    void ManageArrivals() { }

    std::map<int, void*> fleets;
    std::map<int, void*> routes;
    std::map<int, void*> stops;
    std::map<int, void*> vehicles;
    int lastId = 0;
};
