#pragma once
// An object placed on a road section over a run of its lanes (least form).

#include "kernel/geometry/GKGeoObject.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKSectionObject : public GKGeoObject
{
public:
    GKSectionObject();
    ~GKSectionObject() override;
};
