#pragma once
// A simulated public-transport vehicle: a simulated vehicle that also answers its public line.

#include "plugins/micro/vehicles/GKSimVehicle.h"

class GKPublicLine;

class VEMORAMICRO_EXPORT GKSimPTVehicle : public GKSimVehicle
{
public:
    GKSimPTVehicle();
    ~GKSimPTVehicle() override;

    int getDataValueInt(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    /// The line of the kernel vehicle's public-transport record in the catalog; null until found.
    GKPublicLine* getPTLine() const;

private:
    mutable GKPublicLine* line = nullptr;
};

extern "C" {
VEMORAMICRO_EXPORT void GKSimPTVehicleInitType(GKModel* model, GKType* type);
VEMORAMICRO_EXPORT GKObject* GKSimPTVehicleFactory(GKModel* model, GKType* type);
}
