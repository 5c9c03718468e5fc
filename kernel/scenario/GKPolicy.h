#pragma once
// A simulation event that groups traffic-management actions and belongs to a strategy.

#include "kernel/scenario/GKSimulationEvent.h"
#include "kernel/vrxkernel_export.h"

class GKAuthority;
class GKScenarioChange;
class GKStrategy;

class VRXKERNEL_EXPORT GKPolicy : public GKSimulationEvent
{
public:
    GKPolicy();
    ~GKPolicy() override;

    /// Sets "Apply On Warmup" to false.
    void init() override;
    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    bool checkForValidity(GKDataStream& stream) override;
    void postRestore(GKDataStream& stream) override;
    bool canDecode(const QMimeData* data) const override;
    GKObjectDelCmd* getDelCmd() override;
    GKObjectDiagnosis getDiagnosis() const override;

    /// Files the action in the policy's folder and makes this its policy.
    void addChange(GKScenarioChange* change);
    /// Takes the action out of the folder; its policy pointer is left as it is.
    void removeChange(GKScenarioChange* change);
    /// The folder of actions, null before the first one.
    GKFolder* getChanges() const { return getRootFolder(); }

    GKAuthority* getAuthority() const { return authority; }
    void setAuthority(GKAuthority* value) { authority = value; }
    GKStrategy* getStrategy() const { return strategy; }
    void setStrategy(GKStrategy* value) { strategy = value; }

    static GKColumn* applyOnWarmupAtt;

private:
    GKAuthority* authority;
    GKStrategy* strategy;
};

extern "C" VRXKERNEL_EXPORT void GKPolicyInitType(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT GKObject* GKPolicyFactory(GKModel* model, GKType* type);
