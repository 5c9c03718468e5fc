#include "kernel/demand/GKScheduleDemandItem.h"

#include <QDateTime>

GKScheduleDemandItem::GKScheduleDemandItem()
    : from(0)
    , item(nullptr)
    , factor(QStringLiteral("100"))
{
}

void GKScheduleDemandItem::setDuration(unsigned int seconds)
{
    duration = GKTimeDuration().addSecs(qint64(seconds));
}

QString GKScheduleDemandItem::fromString() const
{
    return QTime(0, 0).addSecs(int(from % 86400)).toString();
}

bool GKScheduleDemandItem::operator==(const GKScheduleDemandItem& other) const
{
    return item == other.item && from == other.from && getDuration() == other.getDuration();
}

bool GKScheduleDemandItem::overlaps(const GKScheduleDemandItem& other) const
{
    const quint64 end = quint64(from) + getDuration();
    const quint64 otherEnd = quint64(other.from) + other.getDuration();
    return *this == other || (other.from >= from && other.from < end)
        || (from >= other.from && from < otherEnd);
}
