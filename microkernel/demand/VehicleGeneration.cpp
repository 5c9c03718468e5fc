#include "microkernel/demand/VehicleGeneration.h"

#include "microkernel/model/SimulationState.h"
#include "microkernel/model/YXKModel.h"

int BuildSectionArrivals(YXKModel&)
{
    return 0;
}

void RescheduleSectionArrivals(YXKModel&, int) { }

int GenerateSectionVehicles(YXKModel&)
{
    return 0;
}

int BuildSources(YXKModel&)
{
    return 0;
}

void RescheduleSourceArrivals(YXKModel&, int) { }

int GenerateSourceVehicles(YXKModel&)
{
    return 0;
}

void ReleaseEntranceQueues(YXKModel&) { }

bool DemandSliceBeganInStep(YXKModel& model)
{
    const SimulationState* state = model.getSimulationState();
    if (!state || model.sliceStarts.size() < 2)
        return false;
    // Slices start at times of day; the step just done covers (ts − step, ts].
    const double now = state->GetTimeSta();
    const double before = now - model.simulationStep;
    for (size_t i = 1; i < model.sliceStarts.size(); ++i)
        if (model.sliceStarts[i] > before && model.sliceStarts[i] <= now)
            return true;
    return false;
}

void FreeSectionArrivals(YXKModel&) { }
