#include "kernel/scenario/GKTimeDuration.h"

#include <QDataStream>

// Until the project stream exists every stream is read in the current layout.
QDataStream& operator>>(QDataStream& stream, GKTimeDuration& duration)
{
    qint64 count = 0;
    stream >> count;
    duration = GKTimeDuration().addMSecs(count);
    return stream;
}
