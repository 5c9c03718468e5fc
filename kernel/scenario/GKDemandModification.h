#pragma once
// Demand modification: changes the demand from an origin to a destination by a number of trips.

#include "kernel/scenario/GKScenarioChange.h"
#include "kernel/vrxkernel_export.h"

class GKCentroid;
class GKCentroidConfiguration;

class VRXKERNEL_EXPORT GKDemandModification : public GKScenarioChange
{
public:
    GKDemandModification();
    ~GKDemandModification() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;

    GKCentroidConfiguration* getCentroidConfiguration() const { return configuration; }
    void setCentroidConfiguration(GKCentroidConfiguration* value) { configuration = value; }
    GKCentroid* getOrigin() const { return origin; }
    void setOrigin(GKCentroid* value) { origin = value; }
    GKCentroid* getDestination() const { return destination; }
    void setDestination(GKCentroid* value) { destination = value; }
    float getTrips() const { return trips; }
    void setTrips(float value) { trips = value; }
    /// How the trips value changes the demand; stored as a number.
    qint32 getTripType() const { return tripType; }
    void setTripType(qint32 value) { tripType = value; }

private:
    GKCentroidConfiguration* configuration;
    GKCentroid* origin;
    GKCentroid* destination;
    float trips;
    qint32 tripType;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKDemandModificationFactory(GKModel* model, GKType* type);
