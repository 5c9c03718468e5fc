#include "kernel/commands/GKProblemNetDelCmd.h"

GKProblemNetDelCmd::GKProblemNetDelCmd() = default;
GKProblemNetDelCmd::~GKProblemNetDelCmd() = default;
