#include "kernel/commands/demand/GKProblemNetDelCmd.h"

GKProblemNetDelCmd::GKProblemNetDelCmd() = default;
GKProblemNetDelCmd::~GKProblemNetDelCmd() = default;
