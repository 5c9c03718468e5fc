#include "kernel/control/GKControlPlanChange.h"

#include "kernel/control/GKControlPlan.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"

VRX_DECLARE_TYPE(GKControlPlanChange)

GKControlPlanChange::GKControlPlanChange()
    : controlPlan(nullptr)
{
}

GKControlPlanChange::~GKControlPlanChange() = default;

void GKControlPlanChange::store(GKDataStream& stream)
{
    GKScenarioChange::store(stream);
    stream.storeReference(const_cast<GKControlPlan*>(controlPlan), GKDataStream::eReferencedObject);
}

void GKControlPlanChange::restore(GKDataStream& stream)
{
    GKScenarioChange::restore(stream);
    controlPlan = GKReadReference<GKControlPlan>(stream);
}

GKObject* GKControlPlanChangeFactory(GKModel*, GKType*)
{
    return new GKControlPlanChange();
}
