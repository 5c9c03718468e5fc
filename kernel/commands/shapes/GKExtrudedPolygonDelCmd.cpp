#include "kernel/commands/shapes/GKExtrudedPolygonDelCmd.h"

GKExtrudedPolygonDelCmd::GKExtrudedPolygonDelCmd() = default;
GKExtrudedPolygonDelCmd::~GKExtrudedPolygonDelCmd() = default;
