#pragma once
// A route along which the simulators gather statistics for the scenarios that list it.

#include "kernel/network/GKRoute.h"
#include "kernel/vrxkernel_export.h"

class GKCommand;

class VRXKERNEL_EXPORT GKStatStream : public GKRoute
{
public:
    GKStatStream();
    ~GKStatStream() override;

    GKObjectDelCmd* getDelCmd() override;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKStatStreamFactory(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT GKCommand* GKStatStreamNewCmdFactory(GKModel* model, GKType* type);
