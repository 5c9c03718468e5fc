#include "kernel/commands/scenario/GKTrafficConditionDelCmd.h"

#include "kernel/scenario/GKTrafficCondition.h"

GKTrafficConditionDelCmd::GKTrafficConditionDelCmd() = default;
GKTrafficConditionDelCmd::~GKTrafficConditionDelCmd() = default;

bool GKTrafficConditionDelCmd::accepts(GKObject* object) const
{
    return dynamic_cast<GKTrafficCondition*>(object) != nullptr;
}
