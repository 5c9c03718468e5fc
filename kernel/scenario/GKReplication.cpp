#include "kernel/scenario/GKReplication.h"

#include "kernel/core/GKTypeDeclaration.h"

VRX_DECLARE_TYPE(GKReplication)

GKObject* GKReplicationFactory(GKModel*, GKType*)
{
    return new GKReplication();
}
