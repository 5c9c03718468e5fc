#include "kernel/commands/demand/GKVehicleDelCmd.h"

GKVehicleDelCmd::GKVehicleDelCmd() = default;
GKVehicleDelCmd::~GKVehicleDelCmd() = default;
