#pragma once
// Base of the items a traffic demand schedules (matrices, traffic states), with their sub-network.

#include "kernel/core/GKObject.h"
#include "kernel/vrxkernel_export.h"

class GKProblemNet;

class VRXKERNEL_EXPORT GKTrafficDemandItem : public GKObject
{
public:
    GKTrafficDemandItem();
    ~GKTrafficDemandItem() override;

    /// The sub-network this belongs to, or null.
    GKProblemNet* getProblemNet() const { return problemNet; }
    void setProblemNet(GKProblemNet* value) { problemNet = value; }

private:
    GKProblemNet* problemNet;
};
