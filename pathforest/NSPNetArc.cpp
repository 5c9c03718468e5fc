#include "pathforest/NSPNetArc.h"

NSPNetArc::NSPNetArc()
    : id(0), firstTurning(0), nbTurnings(0), cost(0.0)
{
}

NSPNetArc::NSPNetArc(long id, double cost)
    : id(static_cast<int>(id)), firstTurning(0), nbTurnings(0), cost(cost)
{
}
