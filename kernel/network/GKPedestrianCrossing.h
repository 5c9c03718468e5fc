#pragma once
// A pedestrian crossing at a section end (least form).

#include "kernel/network/GKSectionObject.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKPedestrianCrossing : public GKSectionObject
{
public:
    GKPedestrianCrossing();
    ~GKPedestrianCrossing() override;
};
