#include "kernel/scenario/GKScenario.h"

#include "kernel/core/GKTypeDeclaration.h"

VRX_DECLARE_TYPE(GKScenario)

GKObject* GKScenarioFactory(GKModel*, GKType*)
{
    return new GKScenario();
}
