#include "kernel/commands/GKTrafficConditionDelCmd.h"

GKTrafficConditionDelCmd::GKTrafficConditionDelCmd() = default;
GKTrafficConditionDelCmd::~GKTrafficConditionDelCmd() = default;
