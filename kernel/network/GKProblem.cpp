#include "kernel/network/GKProblem.h"

#include "kernel/commands/demand/GKProblemDelCmd.h"
#include "kernel/commands/demand/GKProblemNewCmd.h"
#include "kernel/core/GKTypeDeclaration.h"

VRX_DECLARE_TYPE(GKProblem)

GKProblem::GKProblem() = default;

GKProblem::~GKProblem() = default;

GKObjectDelCmd* GKProblem::getDelCmd()
{
    return GKObjectDelCmd::prepare(new GKProblemDelCmd(), this);
}

GKObject* GKProblemFactory(GKModel*, GKType*)
{
    return new GKProblem();
}

GKCommand* GKProblemNewCmdFactory(GKModel*, GKType*)
{
    return new GKProblemNewCmd();
}
