#pragma once
// A set of centroids with their matrices and routes, and the sub-network it belongs to.

#include "kernel/core/GKObject.h"
#include "kernel/vrxkernel_export.h"

class GKProblemNet;

class VRXKERNEL_EXPORT GKCentroidConfiguration : public GKObject
{
public:
    GKCentroidConfiguration();
    ~GKCentroidConfiguration() override;

    /// Makes this the active configuration of its model.
    virtual void activate();

    /// The sub-network this belongs to, or null.
    GKProblemNet* getProblemNet() const { return problemNet; }
    void setProblemNet(GKProblemNet* value) { problemNet = value; }

private:
    GKProblemNet* problemNet;
};
