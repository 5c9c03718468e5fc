#pragma once
// A measuring device over a run of lanes of a section (least form).

#include "kernel/network/GKSectionObject.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKDetector : public GKSectionObject
{
public:
    GKDetector();
    ~GKDetector() override;
};
