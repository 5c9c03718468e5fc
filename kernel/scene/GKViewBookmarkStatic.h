#pragma once
// A view bookmark of one view position.

#include "kernel/scene/GKViewBookmark.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKViewBookmarkStatic : public GKViewBookmark
{
public:
    GKViewBookmarkStatic();
    ~GKViewBookmarkStatic() override;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKViewBookmarkStaticFactory(GKModel* model, GKType* type);
