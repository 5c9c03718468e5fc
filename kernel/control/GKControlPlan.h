#pragma once
// One set of traffic-control timings for the network: a junction record per controlled node and a metering
// record per ramp metering.

#include "kernel/core/GKObject.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKControlPlan : public GKObject
{
public:
    GKControlPlan();
    ~GKControlPlan() override;
};
