#pragma once
// A scenario: what is simulated, and the sub-network it belongs to.

#include "kernel/core/GKObject.h"
#include "kernel/vrxkernel_export.h"

class GKProblemNet;

class VRXKERNEL_EXPORT GKGenericScenario : public GKObject
{
public:
    GKGenericScenario();
    ~GKGenericScenario() override;

    /// The sub-network this belongs to, or null.
    GKProblemNet* getProblemNet() const { return problemNet; }
    void setProblemNet(GKProblemNet* value) { problemNet = value; }

private:
    GKProblemNet* problemNet;
};
