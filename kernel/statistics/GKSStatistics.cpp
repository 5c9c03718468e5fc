#include "kernel/statistics/GKSStatistics.h"

#include <cmath>

double gksMean(const double* values, int count)
{
    if (!values || count <= 0)
        return 0.0;
    double sum = 0.0;
    for (int i = 0; i < count; ++i)
        sum += values[i];
    return sum / count;
}

double gksMean(const std::vector<double>& values)
{
    return gksMean(values.data(), int(values.size()));
}

namespace {
double sumSquaredDeviations(const double* values, int count)
{
    const double mean = gksMean(values, count);
    double sum = 0.0;
    for (int i = 0; i < count; ++i)
        sum += (values[i] - mean) * (values[i] - mean);
    return sum;
}
} // namespace

double gksSumSquaredDeviations(const std::vector<double>& values)
{
    return sumSquaredDeviations(values.data(), int(values.size()));
}

double gksSampleVariance(const double* values, int count)
{
    if (!values || count <= 0)
        return 0.0;
    const double sum = sumSquaredDeviations(values, count);
    return count < 2 ? sum : sum / (count - 1);
}

double gksSampleVariance(const std::vector<double>& values)
{
    return gksSampleVariance(values.data(), int(values.size()));
}

double gksSampleStdDev(const double* values, int count)
{
    return std::sqrt(gksSampleVariance(values, count));
}

double gksSampleStdDev(const std::vector<double>& values)
{
    return gksSampleStdDev(values.data(), int(values.size()));
}
