#pragma once
// A view bookmark: where a view looked, so that the user can return to it.

#include "kernel/core/GKObject.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKViewBookmark : public GKObject
{
public:
    GKViewBookmark();
    ~GKViewBookmark() override;
};
