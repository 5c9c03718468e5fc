#include "kernel/commands/GKTriggerDelCmd.h"

GKTriggerDelCmd::GKTriggerDelCmd() = default;
GKTriggerDelCmd::~GKTriggerDelCmd() = default;
