#pragma once
// A traffic-management action of a policy (least form: the object part of its record and its policy).

#include "kernel/core/GKObject.h"
#include "kernel/vrxkernel_export.h"

class GKPolicy;

class VRXKERNEL_EXPORT GKScenarioChange : public GKObject
{
public:
    GKScenarioChange();
    ~GKScenarioChange() override;

    GKPolicy* getPolicy() const { return policy; }
    void setPolicy(GKPolicy* value) { policy = value; }

private:
    GKPolicy* policy = nullptr;
};
