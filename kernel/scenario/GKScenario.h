#pragma once
// A dynamic scenario: a generic scenario with the output settings of its runs.

#include "kernel/scenario/GKGenericScenario.h"
#include "kernel/scenario/GKScenarioInputData.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKScenario : public GKGenericScenario
{
public:
    GKScenarioInputData& getInputData() { return inputData; }
    const GKScenarioInputData& getInputData() const { return inputData; }

private:
    GKScenarioInputData inputData;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKScenarioFactory(GKModel* model, GKType* type);
