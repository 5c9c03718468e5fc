#include "kernel/commands/demand/GKFunctionCostDelCmd.h"

GKFunctionCostDelCmd::GKFunctionCostDelCmd() = default;
GKFunctionCostDelCmd::~GKFunctionCostDelCmd() = default;
