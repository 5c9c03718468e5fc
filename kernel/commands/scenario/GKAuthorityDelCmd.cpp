#include "kernel/commands/scenario/GKAuthorityDelCmd.h"

GKAuthorityDelCmd::GKAuthorityDelCmd() = default;
GKAuthorityDelCmd::~GKAuthorityDelCmd() = default;
