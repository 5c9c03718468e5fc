#include "kernel/commands/GKFunctionCostDelCmd.h"

GKFunctionCostDelCmd::GKFunctionCostDelCmd() = default;
GKFunctionCostDelCmd::~GKFunctionCostDelCmd() = default;
