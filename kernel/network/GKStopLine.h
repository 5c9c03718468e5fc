#pragma once
// Where vehicles making a turning stop: a position along the turning's curve and an extent back from it.

#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKStopLine
{
public:
    GKStopLine()
        : position(0.0f)
        , length(0.0f)
    {
    }
    GKStopLine(float aPosition, float aLength)
        : position(aPosition)
        , length(aLength)
    {
    }

    float getPosition() const { return position; }
    void setPosition(float value) { position = value; }
    /// 0 or less: no length was given.
    float getLength() const { return length; }
    void setLength(float value) { length = value; }

private:
    float position;
    float length;
};
