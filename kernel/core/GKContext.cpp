#include "kernel/core/GKContext.h"

const GKContext GKContext::anyContext;

GKContext::GKContext() : aggregated(false) {}

void GKContext::setNow(const QDateTime& value, unsigned int msecs)
{
    now = value.addMSecs(msecs);
}

void GKContext::setTime(const QDateTime& fromTime, const QDateTime& toTime, const QDateTime& nowTime,
                        unsigned int msecs)
{
    from = fromTime.addMSecs(msecs);
    to = toTime.addMSecs(msecs);
    now = nowTime.addMSecs(msecs);
}

bool GKContext::sameDay() const
{
    return from.date() == to.date();
}
