#include "kernel/control/GKControlPlanChange.h"

#include "kernel/control/GKControlPlan.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/storage/GKDataStream.h"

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
    GKObject* object = stream.restoreReference();
    controlPlan = object == GKDataStream::lastItemMark ? nullptr : dynamic_cast<GKControlPlan*>(object);
}

GKObject* GKControlPlanChangeFactory(GKModel*, GKType*)
{
    return new GKControlPlanChange();
}
