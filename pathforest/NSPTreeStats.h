#pragma once
// What happened to the vehicles on one stored path for one origin, connector and interval.

#include "pathforest/pathforest_export.h"

class QDataStream;

class PATHFOREST_EXPORT NSPTreeStats
{
public:
    unsigned int vehiclesEntered = 0;
    float enteredTimeSum = 0.0f;
    float enteredTimeSquareSum = 0.0f;
    unsigned int vehiclesExited = 0;
    float exitedTimeSum = 0.0f;
    float exitedTimeSquareSum = 0.0f;
    unsigned int vehiclesAssigned = 0;
};

/// Writes the record in the current form (28 bytes, the assigned count first).
PATHFOREST_EXPORT QDataStream& operator<<(QDataStream& stream, const NSPTreeStats& stats);
/// Reads the record; streams of a version below 1002 hold the old form with doubles.
PATHFOREST_EXPORT QDataStream& operator>>(QDataStream& stream, NSPTreeStats& stats);
