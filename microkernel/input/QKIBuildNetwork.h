#pragma once
// The kernel's network built from the plug-in's input records: sections, junctions, the lanes'
// ways out, the entity array of the step and the order of the leader information.

#include "microkernel/yxkernel_export.h"

class YXKModel;

extern "C" {
/// 0 when the network is built; else the failing step's code, with the partial network
/// cleared.
YXKERNEL_EXPORT int QKIBuildNetworkFromRX(
    const char16_t* fileName, const char16_t* directory, int roadSide, int metric, int withODDemand);
}

/// Every lane has a way out (its successors sorted by angle key); else message and 1033.
YXKERNEL_EXPORT int CheckLaneWayOuts(YXKModel& model);
/// Junction entities by (junction, index), then lane entities by section id.
YXKERNEL_EXPORT void BuildEntityArray(YXKModel& model);
/// Downstream sections before upstream ones, breadth first from the entrances.
YXKERNEL_EXPORT void BuildLeaderInfoOrder(YXKModel& model);
