#include "kernel/commands/GKAuthorityDelCmd.h"

GKAuthorityDelCmd::GKAuthorityDelCmd() = default;
GKAuthorityDelCmd::~GKAuthorityDelCmd() = default;
