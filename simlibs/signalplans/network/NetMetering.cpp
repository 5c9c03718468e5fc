#include "simlibs/signalplans/network/NetMetering.h"

NetMetering::NetMetering(int arc, int value, const QString& meteringName, double at, unsigned char kind,
    double stop, unsigned char platoon)
    : arcId(arc)
    , id(value)
    , name(meteringName)
    , distance(at)
    , stopLength(stop)
    , type(kind)
    , platoonLength(platoon)
{
}

NetMetering::~NetMetering() = default;

NetMeteringAlinea::NetMeteringAlinea(int arc, int value, const QString& meteringName, double at,
    unsigned char kind, double stop, unsigned char platoon, const QVector<int>& ramp,
    const QVector<int>& main)
    : NetMetering(arc, value, meteringName, at, kind, stop, platoon)
    , rampDetectors(ramp)
    , mainDetectors(main)
{
}

NetMeteringAlinea::~NetMeteringAlinea() = default;
