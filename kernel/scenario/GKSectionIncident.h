#pragma once
// Blocks a lane range of a section over a stretch.

#include "kernel/scenario/GKSectionChange.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKSectionIncident : public GKSectionChange
{
public:
    GKSectionIncident();
    ~GKSectionIncident() override;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKSectionIncidentFactory(GKModel* model, GKType* type);
