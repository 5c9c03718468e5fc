#pragma once
// What a simulation extension can read of one kernel vehicle: its speed and acceleration from the
// kernel, its type and body from the vehicle the run mirrors into the model.

#include "kernel/geometry/GKPoint.h"
#include "plugins/micro/vemoramicro_export.h"

class GKMobileAgent;
class GKSimVehicle;
class GKVemoraExtension;

class VEMORAMICRO_EXPORT GKVemoraExtensionVehicle
{
public:
    /// `vehicle` is the kernel's vehicle record and may be null.
    GKVemoraExtensionVehicle(GKVemoraExtension* extension, void* vehicle);
    GKVemoraExtensionVehicle(const GKVemoraExtensionVehicle&) = default;
    GKVemoraExtensionVehicle& operator=(const GKVemoraExtensionVehicle&) = default;
    virtual ~GKVemoraExtensionVehicle() = default;

    /// m/s; -1 without a vehicle.
    double getSpeed() const;
    /// (current − previous speed) / the extension's cycle; -1 without a vehicle.
    double getAcceleration() const;
    /// Null without a vehicle or without its mirror in the model.
    const GKMobileAgent* getVehicleType() const;
    /// 1 without a vehicle or without its mirror.
    unsigned int getNBParts() const;
    /// The origin without a vehicle, without its mirror or for a part not below `getNBParts`.
    GKPoint getFrontPosition(unsigned int part) const;
    GKPoint getBackPosition(unsigned int part) const;

private:
    const GKSimVehicle* mirror() const;

    GKVemoraExtension* extension;
    void* vehicle;
};
