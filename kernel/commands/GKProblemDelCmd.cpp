#include "kernel/commands/GKProblemDelCmd.h"

GKProblemDelCmd::GKProblemDelCmd() = default;
GKProblemDelCmd::~GKProblemDelCmd() = default;
