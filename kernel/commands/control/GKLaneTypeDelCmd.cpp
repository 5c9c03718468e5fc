#include "kernel/commands/control/GKLaneTypeDelCmd.h"

GKLaneTypeDelCmd::GKLaneTypeDelCmd() = default;
GKLaneTypeDelCmd::~GKLaneTypeDelCmd() = default;
