#pragma once
// Time window in which time-dependent attribute values are read.

#include "kernel/vrxkernel_export.h"

#include <QDateTime>

class VRXKERNEL_EXPORT GKContext
{
public:
    GKContext();

    const QDateTime& getFrom() const { return from; }
    void setFrom(const QDateTime& value) { from = value; }
    const QDateTime& getTo() const { return to; }
    void setTo(const QDateTime& value) { to = value; }
    const QDateTime& getNow() const { return now; }
    /// Sets now to the given time plus msecs milliseconds.
    void setNow(const QDateTime& value, unsigned int msecs = 0);
    /// Sets from, to and now, each plus msecs milliseconds.
    void setTime(const QDateTime& fromTime, const QDateTime& toTime, const QDateTime& nowTime,
                 unsigned int msecs = 0);
    /// Whether from and to fall on the same calendar date.
    bool sameDay() const;

    bool isAggregated() const { return aggregated; }
    void setAggregated(bool value) { aggregated = value; }

    /// Stands for no particular time; the default of every attribute read.
    static const GKContext anyContext;

private:
    QDateTime from;
    QDateTime to;
    QDateTime now;
    bool aggregated;
};
