#include "kernel/core/GKAuthority.h"

#include "kernel/commands/scenario/GKAuthorityDelCmd.h"
#include "kernel/core/GKTypeDeclaration.h"

VRX_DECLARE_TYPE(GKAuthority)

GKAuthority::GKAuthority() = default;
GKAuthority::~GKAuthority() = default;

GKObjectDelCmd* GKAuthority::getDelCmd()
{
    auto* command = new GKAuthorityDelCmd();
    return GKObjectDelCmd::prepare(command, this);
}

GKObject* GKAuthorityFactory(GKModel*, GKType*)
{
    return new GKAuthority();
}
