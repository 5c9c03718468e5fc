#include "kernel/commands/GKTrafficStateDelCmd.h"

GKTrafficStateDelCmd::GKTrafficStateDelCmd() = default;
GKTrafficStateDelCmd::~GKTrafficStateDelCmd() = default;
