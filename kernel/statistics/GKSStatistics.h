#pragma once
// Descriptive statistics of a series of doubles, shared by the classification methods.

#include "kernel/vrxkernel_export.h"

#include <vector>

/// The sum divided by the count; 0 without values.
VRXKERNEL_EXPORT double gksMean(const std::vector<double>& values);
VRXKERNEL_EXPORT double gksMean(const double* values, int count);
/// The sum of the squared deviations from the mean; 0 without values.
VRXKERNEL_EXPORT double gksSumSquaredDeviations(const std::vector<double>& values);
/// Divided by the count minus one; below two values the undivided sum, which is 0.
VRXKERNEL_EXPORT double gksSampleVariance(const std::vector<double>& values);
VRXKERNEL_EXPORT double gksSampleVariance(const double* values, int count);
VRXKERNEL_EXPORT double gksSampleStdDev(const std::vector<double>& values);
VRXKERNEL_EXPORT double gksSampleStdDev(const double* values, int count);
