#include "kernel/commands/GKVehicleDelCmd.h"

GKVehicleDelCmd::GKVehicleDelCmd() = default;
GKVehicleDelCmd::~GKVehicleDelCmd() = default;
