#include "kernel/commands/GKExtrudedPolygonDelCmd.h"

GKExtrudedPolygonDelCmd::GKExtrudedPolygonDelCmd() = default;
GKExtrudedPolygonDelCmd::~GKExtrudedPolygonDelCmd() = default;
