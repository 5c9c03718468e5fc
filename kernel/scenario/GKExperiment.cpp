#include "kernel/scenario/GKExperiment.h"

#include "kernel/core/GKTypeDeclaration.h"

#include "kernel/scenario/GKScenario.h"

GKScenario* GKExperiment::getScenario() const
{
    return dynamic_cast<GKScenario*>(GKGenericExperiment::getScenario());
}

VRX_DECLARE_TYPE(GKExperiment)

GKObject* GKExperimentFactory(GKModel*, GKType*)
{
    return new GKExperiment();
}
