#pragma once
// One arc of the shortest-path network: a road section with its cost and its backward star.

#include "pathforest/pathforest_export.h"

class PATHFOREST_EXPORT NSPNetArc
{
public:
    NSPNetArc();
    NSPNetArc(long id, double cost);

    int id;
    /// After completion: position of the first turning entering this arc (0 when none).
    int firstTurning;
    /// After completion: number of turnings entering this arc.
    int nbTurnings;
    double cost;
};
