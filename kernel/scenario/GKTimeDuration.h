#pragma once
// A length of time in milliseconds, shown and typed as hours, minutes and seconds.

#include "kernel/vrxkernel_export.h"

#include <QString>
#include <QtGlobal>

class GKDataStream;
class QDataStream;
class QDateTime;
class QTime;

class VRXKERNEL_EXPORT GKTimeDuration
{
public:
    /// 500 h 59 min 59 s: every count from here upwards is invalid.
    static constexpr quint64 invalidMark = Q_UINT64_C(1803599000);

    GKTimeDuration();
    GKTimeDuration(int hours, int minutes, int seconds, int milliseconds);
    explicit GKTimeDuration(const QTime& time);

    /// False, leaving the invalid mark, when a field is out of range; milliseconds are not checked.
    bool setHMS(int hours, int minutes, int seconds, int milliseconds);
    static bool isValid(int hours, int minutes, int seconds);

    bool isValid() const { return count < invalidMark; }
    bool isNull() const { return count == 0; }
    qint64 hour() const;
    qint64 minute() const;
    qint64 second() const;
    qint64 msec() const;
    qint64 toMilliseconds() const { return qint64(count); }
    /// Whole seconds; the remaining milliseconds go to the out-parameter when given.
    qint64 toSeconds(unsigned int* milliseconds = nullptr) const;
    float toMinutes() const;
    float toHours() const;
    qint64 toDays(unsigned int* rest = nullptr) const;
    /// The duration as a time of day without milliseconds; invalid from 24 hours.
    QTime toQTime() const;
    /// "HH:MM:SS", with ",mmm" when asked or when there are milliseconds.
    QString toString(bool withMilliseconds = false) const;
    static GKTimeDuration fromString(const QString& text);

    GKTimeDuration addMSecs(qint64 msecs) const;
    GKTimeDuration addSecs(qint64 secs) const;
    GKTimeDuration operator+(const GKTimeDuration& other) const;
    GKTimeDuration& operator+=(const GKTimeDuration& other);
    GKTimeDuration operator-(const GKTimeDuration& other) const;
    GKTimeDuration& operator-=(const GKTimeDuration& other);
    qint64 msecsTo(const GKTimeDuration& other) const;
    qint64 secsTo(const GKTimeDuration& other) const;
    static GKTimeDuration durationBetweenTimes(const QTime& a, const QTime& b);
    static GKTimeDuration durationBetweenTimes(const QDateTime& a, const QDateTime& b);

    bool operator==(const GKTimeDuration& other) const { return count == other.count; }
    bool operator!=(const GKTimeDuration& other) const { return count != other.count; }
    bool operator<(const GKTimeDuration& other) const { return count < other.count; }
    bool operator<=(const GKTimeDuration& other) const { return count <= other.count; }
    bool operator>(const GKTimeDuration& other) const { return count > other.count; }
    bool operator>=(const GKTimeDuration& other) const { return count >= other.count; }

private:
    quint64 count;
};

/// The count as one signed 64-bit integer.
VRXKERNEL_EXPORT QDataStream& operator<<(QDataStream& stream, const GKTimeDuration& duration);
/// Reads the layout of the project stream's version: a float of seconds before 1007, else the count.
VRXKERNEL_EXPORT GKDataStream& operator>>(GKDataStream& stream, GKTimeDuration& duration);
/// A plain data stream carries no version: the current layout (the count).
VRXKERNEL_EXPORT QDataStream& operator>>(QDataStream& stream, GKTimeDuration& duration);
