#include "kernel/commands/demand/GKPublicLinePlanDelCmd.h"

GKPublicLinePlanDelCmd::GKPublicLinePlanDelCmd() = default;
GKPublicLinePlanDelCmd::~GKPublicLinePlanDelCmd() = default;
