#pragma once
// Look-ahead lane-changing decisions of the run.

#include "microkernel/yxkernel_export.h"

class YXKERNEL_EXPORT LaneChangingDecisionManager
{
public:
    bool enabled = false;
};
