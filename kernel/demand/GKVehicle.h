#pragma once
// A vehicle type of the model and the vehicle classes it belongs to.

#include "kernel/core/GKObject.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

class GKVehicleClass;

class VRXKERNEL_EXPORT GKVehicle : public GKObject
{
public:
    GKVehicle();
    ~GKVehicle() override;

    const QVector<GKVehicleClass*>& getVehicleClasses() const { return vehicleClasses; }
    /// Appends the class unless it is already listed.
    void addVehicleClass(GKVehicleClass* value);
    void removeVehicleClass(GKVehicleClass* value);
    bool pertainToVehicleClass(const GKVehicleClass* value) const;

private:
    QVector<GKVehicleClass*> vehicleClasses;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKVehicleFactory(GKModel* model, GKType* type);
