#include "microkernel/behaviour/CriticalGapManager.h"

#include "microkernel/behaviour/veh.h"
#include "microkernel/model/YXKModel.h"
#include "simlibs/dynassign/DTARandom.h"

#include <algorithm>
#include <cmath>

void CriticalGapManager::SetLeadParam(double constant, double max, double min, double alpha, double sigma)
{
    lead = { constant, max, min, alpha, sigma };
}

void CriticalGapManager::SetLagParam(double constant, double max, double min, double alpha, double sigma)
{
    lag = { constant, max, min, alpha, sigma };
}

double CriticalGapManager::evaluate(
    const Parameters& p, const YXKModel& model, double dv, const veh* vehicle, int* seed)
{
    double aggressiveness = 0.0;
    if (vehicle && vehicle->type >= 1 && static_cast<size_t>(vehicle->type) < model.vehicleTypes.size())
        aggressiveness = model.vehicleTypes[static_cast<size_t>(vehicle->type)].aggressiveness;
    const double epsilon = seed ? DrawTruncatedNormal(seed, 0.0, p.sigma) : 0.0;
    return std::exp(p.constant + p.max * std::min(dv, 0.0) + p.min * std::max(dv, 0.0)
        + p.alpha * aggressiveness + epsilon);
}

double CriticalGapManager::EvaluateLeadGap(
    const YXKModel& model, double dv, const veh* vehicle, int* seed) const
{
    return evaluate(lead, model, dv, vehicle, seed);
}

double CriticalGapManager::EvaluateLagGap(
    const YXKModel& model, double dv, const veh* vehicle, int* seed) const
{
    return evaluate(lag, model, dv, vehicle, seed);
}
