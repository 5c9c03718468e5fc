#include "kernel/scenario/GKTimeDuration.h"

#include "kernel/core/GKKernelUtils.h"

#include <QDataStream>
#include <QDateTime>
#include <QStringList>
#include <QTime>

#include <cstdlib>

namespace {
const quint64 msPerHour = 3600000;
const quint64 msPerMinute = 60000;
} // namespace

GKTimeDuration::GKTimeDuration()
    : count(0)
{
}

GKTimeDuration::GKTimeDuration(int hours, int minutes, int seconds, int milliseconds)
    : count(0)
{
    setHMS(hours, minutes, seconds, milliseconds);
}

GKTimeDuration::GKTimeDuration(const QTime& time)
    : count(0)
{
    setHMS(time.hour(), time.minute(), time.second(), 0);
}

bool GKTimeDuration::isValid(int hours, int minutes, int seconds)
{
    return unsigned(hours) <= 9999 && unsigned(minutes) <= 59 && unsigned(seconds) <= 59;
}

bool GKTimeDuration::setHMS(int hours, int minutes, int seconds, int milliseconds)
{
    if (!isValid(hours, minutes, seconds)) {
        count = invalidMark;
        return false;
    }
    count = quint64(
        ((qint64(hours) * 60 + qint64(minutes)) * 60 + qint64(seconds)) * 1000 + qint64(milliseconds));
    return true;
}

qint64 GKTimeDuration::hour() const
{
    return qint64(count / msPerHour);
}
qint64 GKTimeDuration::minute() const
{
    return qint64((count % msPerHour) / msPerMinute);
}
qint64 GKTimeDuration::second() const
{
    return qint64((count / 1000) % 60);
}
qint64 GKTimeDuration::msec() const
{
    return qint64(count % 1000);
}

qint64 GKTimeDuration::toSeconds(unsigned int* milliseconds) const
{
    if (milliseconds)
        *milliseconds = unsigned(msec());
    return (hour() * 60 + minute()) * 60 + second();
}

float GKTimeDuration::toMinutes() const
{
    return float(double(hour() * 60 + minute()) + double(second()) / 60.0);
}

float GKTimeDuration::toHours() const
{
    return float(double(hour()) + double(minute()) / 60.0 + double(second()) / 3600.0);
}

qint64 GKTimeDuration::toDays(unsigned int* rest) const
{
    const qint64 days = qint64(toHours() / 24.0f);
    if (rest)
        *rest = unsigned(quint32(count - quint64(days) * Q_UINT64_C(86400000)));
    return days;
}

QTime GKTimeDuration::toQTime() const
{
    return QTime(int(hour()), int(minute()), int(second()), 0);
}

QString GKTimeDuration::toString(bool withMilliseconds) const
{
    QString text = QString::asprintf("%02lld:%02lld:%02lld", hour(), minute(), second());
    if (withMilliseconds || msec() > 0)
        text += QString::asprintf(",%03lld", msec());
    return text;
}

namespace {
// A plain unsigned decimal number, else 0.
int readField(const QString& text)
{
    bool ok = false;
    const uint value = text.toUInt(&ok, 10);
    if (!ok || text.startsWith(QLatin1Char('+')))
        return 0;
    return int(value);
}
} // namespace

GKTimeDuration GKTimeDuration::fromString(const QString& text)
{
    const QStringList fields = text.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    const QStringList parts = text.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    const int hours = fields.size() > 0 ? readField(fields[0]) : 0;
    const int minutes = fields.size() > 1 ? readField(fields[1]) : 0;
    const int seconds = fields.size() > 2 ? readField(fields[2].section(QLatin1Char('.'), 0, 0)) : 0;
    const int milliseconds = parts.size() >= 2 ? readField(parts[1]) : 0;
    GKTimeDuration result;
    result.setHMS(hours, minutes, seconds, milliseconds);
    return result;
}

GKTimeDuration GKTimeDuration::addMSecs(qint64 msecs) const
{
    GKTimeDuration result;
    result.count = count + quint64(msecs);
    return result;
}

GKTimeDuration GKTimeDuration::addSecs(qint64 secs) const
{
    return addMSecs(secs * 1000);
}

GKTimeDuration GKTimeDuration::operator+(const GKTimeDuration& other) const
{
    GKTimeDuration result;
    result.count = count + other.count;
    return result;
}

GKTimeDuration& GKTimeDuration::operator+=(const GKTimeDuration& other)
{
    count += other.count;
    return *this;
}

GKTimeDuration GKTimeDuration::operator-(const GKTimeDuration& other) const
{
    GKTimeDuration result;
    result.count = count - other.count;
    return result;
}

GKTimeDuration& GKTimeDuration::operator-=(const GKTimeDuration& other)
{
    count -= other.count;
    return *this;
}

qint64 GKTimeDuration::msecsTo(const GKTimeDuration& other) const
{
    return qint64(other.count - count);
}

qint64 GKTimeDuration::secsTo(const GKTimeDuration& other) const
{
    return msecsTo(other) / 1000;
}

GKTimeDuration GKTimeDuration::durationBetweenTimes(const QTime& a, const QTime& b)
{
    auto msOfDay = [](const QTime& t) {
        unsigned int milliseconds = 0;
        const unsigned int seconds = GKTimeToSeconds(t, &milliseconds);
        return qint64(seconds) * 1000 + qint64(milliseconds);
    };
    return GKTimeDuration().addMSecs(std::llabs(msOfDay(a) - msOfDay(b)));
}

GKTimeDuration GKTimeDuration::durationBetweenTimes(const QDateTime& a, const QDateTime& b)
{
    const qint64 seconds = std::llabs(qint64(a.toTime_t()) - qint64(b.toTime_t()));
    return GKTimeDuration().addMSecs(seconds * 1000);
}

QDataStream& operator<<(QDataStream& stream, const GKTimeDuration& duration)
{
    stream << qint64(duration.toMilliseconds());
    return stream;
}
