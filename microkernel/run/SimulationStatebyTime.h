#pragma once
// The clock every run uses: a warm-up, then a stationary period that ends when the statistics
// time (start of day plus stationary time) reaches the end time of day.

#include "microkernel/model/SimulationState.h"

class YXKERNEL_EXPORT SimulationStatebyTime : public SimulationState
{
public:
    /// Times in seconds: start and end of day, warm-up duration.
    SimulationStatebyTime(double startTime, double endTime, double warmUp, int nbVehicleTypes);

    bool CheckFinalSimulation() override;
    /// True (and stationary from then on) once the warm-up is over, or when the model's step
    /// exceeds the warm-up.
    bool CheckFinalTransitory() override;
    double GetEndTimeSta() const override { return endTime; }
    void SetEndTimeSta(double seconds) override { endTime = seconds; }
    double GetTimeTrans() const override { return warmUp; }

private:
    double warmUp;
    double endTime;
};
