#include "kernel/commands/GKPublicLinePlanDelCmd.h"

GKPublicLinePlanDelCmd::GKPublicLinePlanDelCmd() = default;
GKPublicLinePlanDelCmd::~GKPublicLinePlanDelCmd() = default;
