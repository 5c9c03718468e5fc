#include "kernel/commands/network/GKBusStopDelCmd.h"

GKBusStopDelCmd::GKBusStopDelCmd() = default;
GKBusStopDelCmd::~GKBusStopDelCmd() = default;
