#pragma once
// A named group of vehicle types that lanes, sections, turnings and actions allow, reserve or ban.

#include "kernel/core/GKObject.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

class GKVehicle;

class VRXKERNEL_EXPORT GKVehicleClass : public GKObject
{
public:
    GKVehicleClass();
    ~GKVehicleClass() override;

    GKObjectDelCmd* getDelCmd() override;

    /// The vehicle types of the model whose class lists hold this class, in catalog order; the types
    /// hold the membership.
    QVector<GKVehicle*> getVehiclesInThisClass() const;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKVehicleClassFactory(GKModel* model, GKType* type);
