#pragma once
// Rerouting: vehicles on a section travelling from an origin to a destination of a centroid configuration are
// sent to a new destination.

#include "kernel/scenario/GKSectionChange.h"
#include "kernel/vrxkernel_export.h"

class GKCentroid;
class GKCentroidConfiguration;

class VRXKERNEL_EXPORT GKDestinationChange : public GKSectionChange
{
public:
    GKDestinationChange();
    ~GKDestinationChange() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    /// Needs a configuration that holds every centroid set.
    bool canBeUsed(const GKGenericExperiment* experiment) const override;

    GKCentroidConfiguration* getCentroidConfiguration() const { return configuration; }
    void setCentroidConfiguration(GKCentroidConfiguration* value) { configuration = value; }
    GKCentroid* getOrigin() const { return origin; }
    void setOrigin(GKCentroid* value) { origin = value; }
    GKCentroid* getDestination() const { return destination; }
    void setDestination(GKCentroid* value) { destination = value; }
    GKCentroid* getNewDestination() const { return newDestination; }
    void setNewDestination(GKCentroid* value) { newDestination = value; }

private:
    GKCentroidConfiguration* configuration;
    GKCentroid* origin;
    GKCentroid* destination;
    GKCentroid* newDestination;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKDestinationChangeFactory(GKModel* model, GKType* type);
