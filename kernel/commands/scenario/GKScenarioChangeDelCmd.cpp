#include "kernel/commands/scenario/GKScenarioChangeDelCmd.h"

#include "kernel/core/GKFolder.h"
#include "kernel/demand/GKVehicleClass.h"
#include "kernel/scenario/GKPolicy.h"
#include "kernel/scenario/GKScenarioChange.h"

GKScenarioChangeDelCmd::GKScenarioChangeDelCmd() = default;
GKScenarioChangeDelCmd::~GKScenarioChangeDelCmd() = default;

bool GKScenarioChangeDelCmd::init(GKObject* object)
{
    auto* change = dynamic_cast<GKScenarioChange*>(object);
    if (!change || !GKObjectDelCmd::init(object))
        return false;
    // The policy files its actions; the generic steps then leave folders alone.
    policy = change->getPolicy();
    if (policy)
        setFolder(nullptr);
    return true;
}

void GKScenarioChangeDelCmd::doit()
{
    auto* change = static_cast<GKScenarioChange*>(getObject());
    GKFolder* changes = policy ? policy->getChanges() : nullptr;
    index = changes ? changes->getContents().indexOf(change) : -1;
    if (policy)
        policy->removeChange(change);
    GKObjectDelCmd::doit();
}

void GKScenarioChangeDelCmd::undoit()
{
    GKObjectDelCmd::undoit();
    if (!policy)
        return;
    auto* change = static_cast<GKScenarioChange*>(getObject());
    GKFolder* changes = policy->getChanges();
    if (index >= 0 && changes && !changes->getContents().contains(change)) {
        changes->insert(index, change);
        change->setPolicy(policy);
    } else {
        policy->addChange(change);
    }
}

void GKScenarioChangeDelVehicleClassConnectionCmd::doit()
{
    GKObjectConnectionDelCmd::doit();
    if (auto* change = dynamic_cast<GKScenarioChange*>(getOwner()))
        change->setVehicleClass(nullptr);
}

void GKScenarioChangeDelVehicleClassConnectionCmd::undoit()
{
    GKObjectConnectionDelCmd::undoit();
    if (auto* change = dynamic_cast<GKScenarioChange*>(getOwner()))
        change->setVehicleClass(dynamic_cast<GKVehicleClass*>(getRemoved()));
}

void GKScenarioChangeDelVMSConnectionCmd::doit()
{
    GKObjectConnectionDelCmd::doit();
    auto* change = dynamic_cast<GKScenarioChange*>(getOwner());
    if (!change)
        return;
    hadMessage = change->getMessages().contains(getRemoved());
    text = change->getMessage(getRemoved());
    change->removeMessage(getRemoved());
}

void GKScenarioChangeDelVMSConnectionCmd::undoit()
{
    GKObjectConnectionDelCmd::undoit();
    auto* change = dynamic_cast<GKScenarioChange*>(getOwner());
    if (change && hadMessage)
        change->setMessage(getRemoved(), text);
}
