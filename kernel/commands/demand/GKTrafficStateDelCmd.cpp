#include "kernel/commands/demand/GKTrafficStateDelCmd.h"

GKTrafficStateDelCmd::GKTrafficStateDelCmd() = default;
GKTrafficStateDelCmd::~GKTrafficStateDelCmd() = default;
