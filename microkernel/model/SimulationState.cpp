#include "microkernel/model/SimulationState.h"

SimulationState::SimulationState(double statisticsStart, int nbVehicleTypes)
    : statisticsBase(static_cast<std::int32_t>(statisticsStart * 1000.0))
{
    counters.Init(nbVehicleTypes);
}

void SimulationState::SetTime(double seconds)
{
    clock = static_cast<std::uint32_t>(seconds * 1000.0);
    time = clock / 1000.0;
}

void SimulationState::IncreaseTime(double step)
{
    clock += static_cast<std::uint32_t>(step * 1000.0);
    time = clock / 1000.0;
}
