#pragma once
// Gap acceptance at give-way: the parameters set before a run.

#include "microkernel/yxkernel_export.h"

class YXKERNEL_EXPORT CriticalGapManager
{
public:
    double leadGap = 0.0;
    double lagGap = 0.0;
};
