#include "simlibs/signalplans/heads/CtrlSeed.h"

#include "simlibs/dynassign/DTARandom.h"

#include <cmath>

CtrlSeed::CtrlSeed(int seed)
    : z(seed)
    , initialSeed(seed)
{
}

double CtrlSeed::URand()
{
    return randomUniform(&z);
}

double CtrlSeed::Normal(double mean, double deviation)
{
    if (deviation < 0 || std::isnan(deviation))
        return mean;
    const double low = mean - 2 * deviation;
    const double high = mean + 2 * deviation;
    for (int attempt = 0; attempt < dtarandom_detail::maxNormalAttempts; ++attempt) {
        const double u1 = URand();
        const double u2 = URand();
        const double x = std::sqrt(-2 * std::log(u1)) * std::cos(6.283 * u2) * deviation + mean;
        if (low <= x && x <= high)
            return x;
    }
    return mean;
}
