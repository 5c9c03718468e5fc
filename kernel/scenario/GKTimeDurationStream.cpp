#include "kernel/scenario/GKTimeDuration.h"

#include "kernel/storage/GKDataStream.h"

#include <QDataStream>

#include <cmath>

GKDataStream& operator>>(GKDataStream& stream, GKTimeDuration& duration)
{
    if (stream.getVersion() >= 1007) {
        static_cast<QDataStream&>(stream) >> duration;
        return stream;
    }
    // Older records hold a number of seconds; the fraction is dropped.
    float seconds = 0.0f;
    stream >> seconds;
    const double whole = std::floor(std::fabs(double(seconds)));
    duration = GKTimeDuration().addMSecs(qint64(whole) * 1000);
    return stream;
}

QDataStream& operator>>(QDataStream& stream, GKTimeDuration& duration)
{
    qint64 count = 0;
    stream >> count;
    duration = GKTimeDuration().addMSecs(count);
    return stream;
}
