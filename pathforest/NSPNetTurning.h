#pragma once
// One turning of the shortest-path network: the passage from one arc into another, with its cost.

#include "pathforest/pathforest_export.h"

class PATHFOREST_EXPORT NSPNetTurning
{
public:
    NSPNetTurning();
    NSPNetTurning(long fromArc, long toArc, double cost);

    /// Section id until completion, then the internal arc index (-1 when the network lacks it).
    int fromArc;
    /// Same as fromArc, for the section entered.
    int toArc;
    double cost;
};
