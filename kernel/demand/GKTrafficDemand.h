#pragma once
// A schedule of demand items, and the sub-network it belongs to.

#include "kernel/core/GKObject.h"
#include "kernel/scenario/GKTimeDuration.h"
#include "kernel/vrxkernel_export.h"

#include <QTime>
#include <QVector>

class GKProblemNet;

class VRXKERNEL_EXPORT GKTrafficDemand : public GKObject
{
public:
    GKTrafficDemand();
    ~GKTrafficDemand() override;

    /// The sub-network this belongs to, or null.
    GKProblemNet* getProblemNet() const { return problemNet; }
    void setProblemNet(GKProblemNet* value) { problemNet = value; }

    /// The vehicle types (mobile agents) the demand uses, in the demand's order.
    const QVector<GKObject*>& getUsedVehicles() const { return usedVehicles; }
    void setUsedVehicles(const QVector<GKObject*>& value) { usedVehicles = value; }
    /// Time of day at which the demand starts.
    const QTime& initialTime() const { return startTime; }
    void setInitialTime(const QTime& value) { startTime = value; }
    const GKTimeDuration& duration() const { return length; }
    void setDuration(const GKTimeDuration& value) { length = value; }

private:
    GKProblemNet* problemNet;
    QVector<GKObject*> usedVehicles;
    QTime startTime;
    GKTimeDuration length;
};
