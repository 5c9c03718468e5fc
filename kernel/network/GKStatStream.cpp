#include "kernel/network/GKStatStream.h"

#include "kernel/commands/demand/GKStatStreamDelCmd.h"
#include "kernel/commands/demand/GKStatStreamNewCmd.h"
#include "kernel/core/GKTypeDeclaration.h"

VRX_DECLARE_TYPE(GKStatStream)

GKStatStream::GKStatStream() = default;

GKStatStream::~GKStatStream() = default;

GKObjectDelCmd* GKStatStream::getDelCmd()
{
    return GKObjectDelCmd::prepare(new GKStatStreamDelCmd(), this);
}

GKObject* GKStatStreamFactory(GKModel*, GKType*)
{
    return new GKStatStream();
}

GKCommand* GKStatStreamNewCmdFactory(GKModel*, GKType*)
{
    return new GKStatStreamNewCmd();
}
