#include "kernel/commands/network/GKMeteringDelCmd.h"

GKMeteringDelCmd::GKMeteringDelCmd() = default;
GKMeteringDelCmd::~GKMeteringDelCmd() = default;
