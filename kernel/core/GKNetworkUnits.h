#pragma once
// Unit system in which values are shown to the user; model values are always metric.

enum GKNetworkUnits {
    GKMetricUnits = 1,
    GKEnglishUnits = 2
};
