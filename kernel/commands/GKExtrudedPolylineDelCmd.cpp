#include "kernel/commands/GKExtrudedPolylineDelCmd.h"

GKExtrudedPolylineDelCmd::GKExtrudedPolylineDelCmd() = default;
GKExtrudedPolylineDelCmd::~GKExtrudedPolylineDelCmd() = default;
