#pragma once
// Where a lane connection stops, gives way or meets a pedestrian crossing, along its polyline. The
// microscopic simulator copies the fields in this order into its own records.

#include "kernel/vrxkernel_export.h"

#include <QtGlobal>

class VRXKERNEL_EXPORT GKTurningGiveWayInf
{
public:
    /// 0 stop line without sign, 1 give way, 2 stop (also turn on red), 3 pedestrian crossing.
    enum Kind : quint8 { eStopLine = 0, eGiveWay = 1, eStop = 2, ePedestrianCrossing = 3 };

    GKTurningGiveWayInf() = default;
    GKTurningGiveWayInf(
        double aPosition, double aLength, quint8 aKind, double aCrossingLength, bool aYellowBox)
        : position(aPosition)
        , length(aLength)
        , kind(aKind)
        , crossingLength(aCrossingLength)
        , yellowBox(aYellowBox)
    {
    }

    /// By position only.
    bool operator<(const GKTurningGiveWayInf& other) const { return position < other.position; }

    /// Distance along the connection's polyline from its first point.
    double position = 0.0;
    /// The stretch before position that belongs to the record.
    double length = 0.0;
    quint8 kind = eGiveWay;
    double crossingLength = 0.0;
    bool yellowBox = true;
};
