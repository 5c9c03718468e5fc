#include "kernel/commands/GKLaneTypeDelCmd.h"

GKLaneTypeDelCmd::GKLaneTypeDelCmd() = default;
GKLaneTypeDelCmd::~GKLaneTypeDelCmd() = default;
