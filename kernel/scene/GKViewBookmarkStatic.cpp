#include "kernel/scene/GKViewBookmarkStatic.h"

#include "kernel/core/GKTypeDeclaration.h"

VRX_DECLARE_TYPE(GKViewBookmarkStatic)

GKViewBookmarkStatic::GKViewBookmarkStatic() = default;
GKViewBookmarkStatic::~GKViewBookmarkStatic() = default;

GKObject* GKViewBookmarkStaticFactory(GKModel*, GKType*)
{
    return new GKViewBookmarkStatic();
}
