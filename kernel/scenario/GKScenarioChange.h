#pragma once
// A traffic-management action of a scenario (least form: the object part of its record).

#include "kernel/core/GKObject.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKScenarioChange : public GKObject
{
public:
    GKScenarioChange();
    ~GKScenarioChange() override;
};
