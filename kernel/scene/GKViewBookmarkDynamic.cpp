#include "kernel/scene/GKViewBookmarkDynamic.h"

#include "kernel/core/GKTypeDeclaration.h"

VRX_DECLARE_TYPE(GKViewBookmarkDynamic)

GKViewBookmarkDynamic::GKViewBookmarkDynamic() = default;
GKViewBookmarkDynamic::~GKViewBookmarkDynamic() = default;

GKObject* GKViewBookmarkDynamicFactory(GKModel*, GKType*)
{
    return new GKViewBookmarkDynamic();
}
