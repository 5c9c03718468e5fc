#pragma once
// Critical gaps of gap acceptance: the space a vehicle needs to its new leader (lead) and from its
// new follower (lag), from the experiment's ten parameters and a normal draw.

#include "microkernel/yxkernel_export.h"

class YXKModel;
struct veh;

class YXKERNEL_EXPORT CriticalGapManager
{
public:
    void SetLeadParam(double constant, double max, double min, double alpha, double sigma);
    void SetLagParam(double constant, double max, double min, double alpha, double sigma);
    /// Metres; dv is the other vehicle's speed minus the vehicle's own (m/s). One normal draw
    /// from `seed`, the stream of the vehicle's section.
    double EvaluateLeadGap(const YXKModel& model, double dv, const veh* vehicle, int* seed) const;
    double EvaluateLagGap(const YXKModel& model, double dv, const veh* vehicle, int* seed) const;

private:
    struct Parameters
    {
        double constant = 0.0;
        /// Multiplies the negative part of dv.
        double max = 0.0;
        /// Multiplies the positive part of dv.
        double min = 0.0;
        double alpha = 0.0;
        double sigma = 0.0;
    };
    static double evaluate(
        const Parameters& p, const YXKModel& model, double dv, const veh* vehicle, int* seed);

    Parameters lead;
    Parameters lag;
};
