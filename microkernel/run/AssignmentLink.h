#pragma once
// Ties the kernel's network to the assignment network built from the same model: each side's
// sections, turnings and centroids learn their counterpart, so that O/D vehicles get paths.

#include "microkernel/yxkernel_export.h"

class DTANetwork;
class YXKModel;

YXKERNEL_EXPORT void LinkAssignmentNetwork(YXKModel& model, const DTANetwork& network);
