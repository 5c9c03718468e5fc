// Durations as seconds.
#include "kernel/core/GKKernelUtils.h"

#include "kernel/scenario/GKTimeDuration.h"

unsigned int GKTimeToSeconds(const GKTimeDuration& duration, unsigned int* milliseconds)
{
    unsigned int rest = 0;
    const unsigned int seconds = static_cast<unsigned int>(duration.toSeconds(&rest));
    if (milliseconds)
        *milliseconds = rest;
    return seconds;
}

double GKTimeToSecondsDouble(const GKTimeDuration& duration)
{
    const qint64 hours = duration.hour();
    const qint64 minutes = duration.minute();
    const qint64 seconds = duration.second();
    const qint64 milliseconds = duration.msec();
    return milliseconds / 1000.0 + static_cast<double>(seconds + (hours * 3600 + minutes * 60));
}
