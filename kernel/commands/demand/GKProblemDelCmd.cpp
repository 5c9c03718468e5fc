#include "kernel/commands/demand/GKProblemDelCmd.h"

GKProblemDelCmd::GKProblemDelCmd() = default;
GKProblemDelCmd::~GKProblemDelCmd() = default;
