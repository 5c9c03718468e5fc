#include "pathforest/NSPTreeStats.h"

#include "pathforest/NSPStreamIO.h"

QDataStream& operator<<(QDataStream& stream, const NSPTreeStats& stats)
{
    stream << quint32(stats.vehiclesAssigned) << quint32(stats.vehiclesEntered);
    NSPStreamIO::writeF32(stream, stats.enteredTimeSum);
    NSPStreamIO::writeF32(stream, stats.enteredTimeSquareSum);
    stream << quint32(stats.vehiclesExited);
    NSPStreamIO::writeF32(stream, stats.exitedTimeSum);
    NSPStreamIO::writeF32(stream, stats.exitedTimeSquareSum);
    return stream;
}

QDataStream& operator>>(QDataStream& stream, NSPTreeStats& stats)
{
    const bool old = NSPStreamIO::oldForms(stream);
    quint32 assigned = 0, entered = 0, exited = 0;
    stream >> assigned >> entered;
    stats.vehiclesAssigned = assigned;
    stats.vehiclesEntered = entered;
    stats.enteredTimeSum = NSPStreamIO::readReal(stream, old);
    stats.enteredTimeSquareSum = NSPStreamIO::readReal(stream, old);
    stream >> exited;
    stats.vehiclesExited = exited;
    stats.exitedTimeSum = NSPStreamIO::readReal(stream, old);
    stats.exitedTimeSquareSum = NSPStreamIO::readReal(stream, old);
    return stream;
}
