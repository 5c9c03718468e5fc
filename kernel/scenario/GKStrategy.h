#pragma once
// The policies with which one operating authority addresses one traffic problem.

#include "kernel/core/GKObject.h"
#include "kernel/vrxkernel_export.h"

class GKAuthority;
class GKPolicy;
class GKProblem;

class VRXKERNEL_EXPORT GKStrategy : public GKObject
{
public:
    GKStrategy();
    ~GKStrategy() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    void postRestore(GKDataStream& stream) override;
    bool canDecode(const QMimeData* data) const override;
    GKObjectDelCmd* getDelCmd() override;

    /// Files the policy in the strategy's folder and makes this its strategy.
    void addPolicy(GKPolicy* policy);
    void removePolicy(GKPolicy* policy);
    /// The folder of policies, null before the first one.
    GKFolder* getPolicies() const { return getRootFolder(); }

    GKAuthority* getAuthority() const { return authority; }
    void setAuthority(GKAuthority* value) { authority = value; }
    /// The traffic problem addressed, or null.
    GKProblem* getProblem() const { return problem; }
    void setProblem(GKProblem* value) { problem = value; }

private:
    GKAuthority* authority;
    GKProblem* problem;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKStrategyFactory(GKModel* model, GKType* type);
