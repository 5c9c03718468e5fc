#include "pathforest/NSPNetTurning.h"

NSPNetTurning::NSPNetTurning()
    : fromArc(0), toArc(0), cost(0.0)
{
}

NSPNetTurning::NSPNetTurning(long fromArc, long toArc, double cost)
    : fromArc(static_cast<int>(fromArc)), toArc(static_cast<int>(toArc)), cost(cost)
{
}
