#pragma once
// One green interval of a signal group within the cycle: start and duration in seconds.

#include "kernel/vrxkernel_export.h"

class GKControlPlanSignal;

class VRXKERNEL_EXPORT GKControlPlanSignalStartDuration
{
public:
    GKControlPlanSignalStartDuration()
        : start(0.0f)
        , duration(0.0f)
        , signal(nullptr)
    {
    }
    GKControlPlanSignalStartDuration(GKControlPlanSignal* signal, float start, float duration)
        : start(start)
        , duration(duration)
        , signal(signal)
    {
    }

    float getStart() const { return start; }
    void setStart(float value) { start = value; }
    float getDuration() const { return duration; }
    void setDuration(float value) { duration = value; }
    GKControlPlanSignal* getControlPlanSignal() const { return signal; }

private:
    float start;
    float duration;
    GKControlPlanSignal* signal;
};
