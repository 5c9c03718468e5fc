#pragma once
// Vehicle sources of an O/D run. The sources come with the generation of vehicles.

#include "microkernel/yxkernel_export.h"

class YXKERNEL_EXPORT SourceContainer
{
public:
    void Reset() { }
};
