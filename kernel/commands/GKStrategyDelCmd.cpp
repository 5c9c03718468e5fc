#include "kernel/commands/GKStrategyDelCmd.h"

GKStrategyDelCmd::GKStrategyDelCmd() = default;
GKStrategyDelCmd::~GKStrategyDelCmd() = default;
