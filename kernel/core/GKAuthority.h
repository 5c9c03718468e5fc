#pragma once
// A model object standing for the body responsible for a strategy or a policy.

#include "kernel/core/GKObject.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKAuthority : public GKObject
{
public:
    GKAuthority();
    ~GKAuthority() override;

    GKObjectDelCmd* getDelCmd() override;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKAuthorityFactory(GKModel* model, GKType* type);
