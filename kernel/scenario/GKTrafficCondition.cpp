#include "kernel/scenario/GKTrafficCondition.h"

#include "kernel/commands/scenario/GKTrafficConditionDelCmd.h"
#include "kernel/core/GKTypeDeclaration.h"

VRX_DECLARE_TYPE(GKTrafficCondition)

GKTrafficCondition::GKTrafficCondition() = default;
GKTrafficCondition::~GKTrafficCondition() = default;

GKObjectDelCmd* GKTrafficCondition::getDelCmd()
{
    auto* command = new GKTrafficConditionDelCmd();
    if (!command->init(this)) {
        delete command;
        return nullptr;
    }
    return command;
}

GKObject* GKTrafficConditionFactory(GKModel*, GKType*)
{
    return new GKTrafficCondition();
}
