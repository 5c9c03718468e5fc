#include "kernel/scenario/GKTSDescription.h"
#include "kernel/scenario/GKTimeSerie.h"

#include "kernel/core/GKContext.h"

QVector<GKTSDescription*> GKTSDescription::descriptions;

GKTSDescription::GKTSDescription(const QString& name)
    : conversion(GKColumn::eNoConversion), uniqueName(name), minimum(1.0), maximum(0.0), nullValue(-1.0),
      toTimeKnown(true), nullValueDeclared(false), extraInfo(0), aggregation(eNoAggregation), numberOfObjects(0),
      objectsAreModelObjects(true)
{
    descriptions.append(this);
}

GKTSDescription* GKTSDescription::getCreateDescription(const QString& name, const QDateTime& from,
                                                       const QDateTime& to, const GKTimeDuration& interval,
                                                       GKTSDescriptionAggregation type)
{
    GKTSDescription* found = nullptr;
    for (GKTSDescription* description : descriptions) {
        if (description->uniqueName == name && description->fromTime == from && description->toTime == to
            && description->intervalTime == interval) {
            found = description;
            break;
        }
    }
    if (!found)
        found = new GKTSDescription(name);
    found->setTime(from, to, interval);
    found->aggregation = type;
    return found;
}

GKTSDescription* GKTSDescription::getCreateDescription(const QString& name)
{
    GKTSDescription* found = getDescription(name);
    return found ? found : new GKTSDescription(name);
}

GKTSDescription* GKTSDescription::getDescription(const QString& name)
{
    for (GKTSDescription* description : descriptions) {
        if (description->uniqueName == name)
            return description;
    }
    return nullptr;
}

void GKTSDescription::setTime(const QDateTime& from, const QDateTime& to, const GKTimeDuration& interval)
{
    fromTime = from;
    toTime = to;
    intervalTime = interval;
}

int GKTSDescription::getInterval(const QDateTime& time) const
{
    if (time == fromTime)
        return 0;
    if (time < fromTime)
        return -1;
    const qint64 intervalSeconds = intervalTime.toSeconds();
    if (intervalSeconds <= 0)
        return -1;
    return int(fromTime.secsTo(time) / intervalSeconds);
}

int GKTSDescription::getInterval(const QTime& time) const
{
    const QTime start = fromTime.time();
    if (time == start)
        return 0;
    if (time < start || intervalTime.toMilliseconds() <= 0)
        return -1;
    return int(GKTimeDuration::durationBetweenTimes(start, time).toMilliseconds() / intervalTime.toMilliseconds());
}

QDateTime GKTSDescription::getTimeFromInterval(int index) const
{
    return fromTime.addMSecs(qint64(index) * intervalTime.toMilliseconds());
}

GKTimeDuration GKTSDescription::getDuration(const GKTimeSerie* serie) const
{
    if (toTimeKnown)
        return GKTimeDuration().addMSecs(qMax<qint64>(0, fromTime.msecsTo(toTime)));
    const int count = serie ? serie->size() : 0;
    return GKTimeDuration().addMSecs(count > 0 ? qint64(count - 1) * intervalTime.toMilliseconds() : 0);
}

GKContext GKTSDescription::toContext() const
{
    GKContext context;
    context.setFrom(fromTime);
    context.setTo(toTime);
    context.setNow(fromTime, 0);
    return context;
}

void GKTSDescription::setMinMax(double minimumValue, double maximumValue)
{
    if (maximum < minimum) {
        minimum = minimumValue;
        maximum = maximumValue;
        return;
    }
    minimum = qMin(minimum, minimumValue);
    maximum = qMax(maximum, maximumValue);
}

void GKTSDescription::expandMaxMin(double value)
{
    if (isNull(value))
        return;
    setMinMax(value, value);
}

void GKTSDescription::resetMinMax()
{
    minimum = 1.0;
    maximum = 0.0;
}

void GKTSDescription::setNullValue(double value)
{
    nullValue = value;
    nullValueDeclared = true;
}

void GKTSDescription::setNumberOfObjects(int count, bool modelObjects)
{
    numberOfObjects = count;
    objectsAreModelObjects = modelObjects;
}
