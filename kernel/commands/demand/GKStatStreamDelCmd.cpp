#include "kernel/commands/demand/GKStatStreamDelCmd.h"

GKStatStreamDelCmd::GKStatStreamDelCmd() = default;
GKStatStreamDelCmd::~GKStatStreamDelCmd() = default;
