#pragma once
// A view bookmark of several view positions that a player moves through in turn.

#include "kernel/scene/GKViewBookmark.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKViewBookmarkDynamic : public GKViewBookmark
{
public:
    GKViewBookmarkDynamic();
    ~GKViewBookmarkDynamic() override;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKViewBookmarkDynamicFactory(GKModel* model, GKType* type);
