#pragma once
// A policy without a strategy that a scenario uses directly.

#include "kernel/scenario/GKPolicy.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKTrafficCondition : public GKPolicy
{
public:
    GKTrafficCondition();
    ~GKTrafficCondition() override;

    GKObjectDelCmd* getDelCmd() override;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKTrafficConditionFactory(GKModel* model, GKType* type);
