#pragma once
// A named traffic problem that strategies address; it carries nothing beyond its name.

#include "kernel/core/GKObject.h"
#include "kernel/vrxkernel_export.h"

class GKCommand;

class VRXKERNEL_EXPORT GKProblem : public GKObject
{
public:
    GKProblem();
    ~GKProblem() override;

    GKObjectDelCmd* getDelCmd() override;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKProblemFactory(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT GKCommand* GKProblemNewCmdFactory(GKModel* model, GKType* type);
