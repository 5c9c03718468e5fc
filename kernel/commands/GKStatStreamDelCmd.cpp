#include "kernel/commands/GKStatStreamDelCmd.h"

GKStatStreamDelCmd::GKStatStreamDelCmd() = default;
GKStatStreamDelCmd::~GKStatStreamDelCmd() = default;
