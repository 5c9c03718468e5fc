#pragma once
// Undoable deletion of a vehicle class: the vehicle types that list it lose it, and get it back in place.

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

#include <QPair>
#include <QVector>

class GKVehicle;

class VRXKERNEL_EXPORT GKVehicleClassDelCmd : public GKObjectDelCmd
{
public:
    GKVehicleClassDelCmd();
    ~GKVehicleClassDelCmd() override;

    /// Collects the vehicle types that list the class.
    bool init(GKObject* object) override;
    using GKObjectDelCmd::init;
    void doit() override;
    void undoit() override;

private:
    // Each vehicle type with the place the class had in its list.
    QVector<QPair<GKVehicle*, int>> members;
};
