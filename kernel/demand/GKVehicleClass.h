#pragma once
// A named group of vehicle types that lanes, sections and actions allow, reserve or ban.

#include "kernel/core/GKObject.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKVehicleClass : public GKObject
{
public:
    GKVehicleClass();
    ~GKVehicleClass() override;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKVehicleClassFactory(GKModel* model, GKType* type);
