#pragma once
// A traffic-management action that switches the network to another control plan.

#include "kernel/scenario/GKScenarioChange.h"
#include "kernel/vrxkernel_export.h"

class GKControlPlan;

class VRXKERNEL_EXPORT GKControlPlanChange : public GKScenarioChange
{
public:
    GKControlPlanChange();
    GKControlPlanChange(const GKControlPlanChange& other) = default;
    GKControlPlanChange& operator=(const GKControlPlanChange& other) = default;
    ~GKControlPlanChange() override;

    /// The change's own part, then the plan as a plain reference.
    void store(GKDataStream& stream) override;
    /// Anything but a control plan reads as no plan.
    void restore(GKDataStream& stream) override;

    const GKControlPlan* getControlPlan() const { return controlPlan; }
    void setControlPlan(const GKControlPlan* value) { controlPlan = value; }

private:
    const GKControlPlan* controlPlan;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKControlPlanChangeFactory(GKModel* model, GKType* type);
