#pragma once
// A sub-network: an area of the model with scenarios, centroid configurations and demand of its own.

#include "kernel/geometry/GKPolygon.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKProblemNet : public GKPolygon
{
public:
    GKProblemNet();
    ~GKProblemNet() override;
};
