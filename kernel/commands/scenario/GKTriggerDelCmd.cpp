#include "kernel/commands/scenario/GKTriggerDelCmd.h"

GKTriggerDelCmd::GKTriggerDelCmd() = default;
GKTriggerDelCmd::~GKTriggerDelCmd() = default;
