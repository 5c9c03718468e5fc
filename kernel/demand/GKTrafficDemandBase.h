#pragma once
// Base of the kinds of demand object that plug-ins add and scenarios refer to beside their traffic demand.

#include "kernel/core/GKObject.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

class GKMobileAgent;

class VRXKERNEL_EXPORT GKTrafficDemandBase : public GKObject
{
public:
    GKTrafficDemandBase();
    ~GKTrafficDemandBase() override;

    /// Only the common part of every object.
    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;

    /// The vehicle types the demand uses.
    virtual QVector<GKMobileAgent*> getUsedVehicles() const = 0;
};
