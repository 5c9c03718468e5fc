#include "kernel/commands/shapes/GKExtrudedPolylineDelCmd.h"

GKExtrudedPolylineDelCmd::GKExtrudedPolylineDelCmd() = default;
GKExtrudedPolylineDelCmd::~GKExtrudedPolylineDelCmd() = default;
