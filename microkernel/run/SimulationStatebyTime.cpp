#include "microkernel/run/SimulationStatebyTime.h"

#include "microkernel/model/YXKModel.h"

SimulationStatebyTime::SimulationStatebyTime(
    double startTime, double end, double warmUpDuration, int nbVehicleTypes)
    : SimulationState(startTime, nbVehicleTypes)
    , warmUp(warmUpDuration)
    , endTime(end)
{
}

bool SimulationStatebyTime::CheckFinalSimulation()
{
    return endTime <= GetTimeSta();
}

bool SimulationStatebyTime::CheckFinalTransitory()
{
    if (GetTime() >= warmUp || YXKModel::getModel()->simulationStep > warmUp)
        SetStationary(true);
    return IsStationary();
}
