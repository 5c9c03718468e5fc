#include "kernel/commands/network/GKDetectorDelCmd.h"

GKDetectorDelCmd::GKDetectorDelCmd() = default;
GKDetectorDelCmd::~GKDetectorDelCmd() = default;
