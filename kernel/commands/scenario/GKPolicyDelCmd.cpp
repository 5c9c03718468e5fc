#include "kernel/commands/scenario/GKPolicyDelCmd.h"

#include "kernel/scenario/GKPolicy.h"
#include "kernel/scenario/GKStrategy.h"

GKPolicyDelCmd::GKPolicyDelCmd() = default;
GKPolicyDelCmd::~GKPolicyDelCmd() = default;

bool GKPolicyDelCmd::init(GKObject* object)
{
    auto* policy = dynamic_cast<GKPolicy*>(object);
    if (!policy || !GKObjectDelCmd::init(object))
        return false;
    // The strategy files its policies; the generic steps then leave folders alone.
    strategy = policy->getStrategy();
    if (strategy)
        setFolder(nullptr);
    return true;
}

void GKPolicyDelCmd::doit()
{
    if (strategy)
        strategy->removePolicy(static_cast<GKPolicy*>(getObject()));
    GKObjectDelCmd::doit();
}

void GKPolicyDelCmd::undoit()
{
    GKObjectDelCmd::undoit();
    if (strategy)
        strategy->addPolicy(static_cast<GKPolicy*>(getObject()));
}
