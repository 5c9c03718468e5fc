#include "gui/timeseries/GKTimeSeriesScaleDraw.h"

#include "kernel/core/GKKernelUtils.h"

#include <QLocale>
#include <QTime>
#include <cmath>

namespace {
constexpr qint64 dayMs = 24 * 3600 * 1000;

// The time of day ms milliseconds after midnight, wrapping at 24 hours; 64-bit so that long spans fit.
QTime timeOfDay(qint64 ms)
{
    return QTime(0, 0).addMSecs(int(((ms % dayMs) + dayMs) % dayMs));
}
} // namespace

GKTimeSeriesScaleDraw::GKTimeSeriesScaleDraw()
    : timesOn(false)
    , withDate(false)
    , labelsOn(false)
    , twelveHour(false)
    , ticksOn(false)
    , startSeconds(0)
    , stepMs(0)
{
    const QString now = QTime::currentTime().toString(QLocale::system().timeFormat()).toLower();
    twelveHour = now.contains(QLatin1String("am")) || now.contains(QLatin1String("pm"));
    timeFormat = twelveHour ? QStringLiteral("hh:mm:ss AP") : QStringLiteral("hh:mm:ss");
}

GKTimeSeriesScaleDraw::GKTimeSeriesScaleDraw(const GKTimeSeriesScaleDraw& other)
    : QwtScaleDraw()
    , timesOn(other.timesOn)
    , withDate(other.withDate)
    , labelsOn(other.labelsOn)
    , twelveHour(other.twelveHour)
    , ticksOn(other.ticksOn)
    , timeFormat(other.timeFormat)
    , startSeconds(other.startSeconds)
    , stepMs(other.stepMs)
    , startTime(other.startTime)
    , endTime(other.endTime)
    , labelList(other.labelList)
{
}

GKTimeSeriesScaleDraw& GKTimeSeriesScaleDraw::operator=(const GKTimeSeriesScaleDraw& other)
{
    timesOn = other.timesOn;
    withDate = other.withDate;
    labelsOn = other.labelsOn;
    twelveHour = other.twelveHour;
    ticksOn = other.ticksOn;
    timeFormat = other.timeFormat;
    startSeconds = other.startSeconds;
    stepMs = other.stepMs;
    startTime = other.startTime;
    endTime = other.endTime;
    labelList = other.labelList;
    invalidateCache();
    return *this;
}

GKTimeSeriesScaleDraw::~GKTimeSeriesScaleDraw() = default;

QString GKTimeSeriesScaleDraw::timeOfDayFormat(qint64 s) const
{
    QString format;
    if (stepMs % 1000 != 0)
        format = QStringLiteral("hh:mm:ss.z");
    else if (s % 60 != 0 || (stepMs / 1000) % 60 != 0)
        format = QStringLiteral("hh:mm:ss");
    else
        format = QStringLiteral("hh:mm");
    return format;
}

void GKTimeSeriesScaleDraw::useTimes(qint64 start, qint64 step)
{
    labelsOn = ticksOn = withDate = false;
    timesOn = true;
    startSeconds = start;
    stepMs = step;
    timeFormat = timeOfDayFormat(startSeconds) + (twelveHour ? QStringLiteral(" AP") : QString());
    invalidateCache();
}

void GKTimeSeriesScaleDraw::useTicks(const QDateTime& start, qint64 step)
{
    timesOn = withDate = labelsOn = false;
    ticksOn = true;
    startTime = start;
    stepMs = step;
    timeFormat
        = timeOfDayFormat(GKTimeToSeconds(start.time())) + (twelveHour ? QStringLiteral(" AP") : QString());
    invalidateCache();
}

void GKTimeSeriesScaleDraw::useTimes(const QDateTime& from, const QDateTime& to, qint64 step)
{
    timesOn = withDate = labelsOn = ticksOn = false;
    startTime = from;
    endTime = to;
    stepMs = step;
    timesOn = true;
    if (std::abs(from.date().daysTo(to.date())) >= 2) {
        withDate = true;
        const QString date
            = from.date().year() == to.date().year() ? QStringLiteral("dd MM") : QStringLiteral("dd MM yyyy");
        timeFormat = date + QLatin1Char(' ') + timeOfDayFormat(GKTimeToSeconds(from.time()))
            + (twelveHour ? QStringLiteral(" AP") : QString());
    } else {
        useTimes(qint64(GKTimeToSeconds(from.time())), step);
    }
    invalidateCache();
}

void GKTimeSeriesScaleDraw::useLabels(const QVector<QString>& labels)
{
    timesOn = withDate = ticksOn = false;
    labelList = labels;
    labelsOn = true;
}

QwtText GKTimeSeriesScaleDraw::label(double value) const
{
    const qint64 offset = qint64(double(stepMs) * value);
    if (labelsOn) {
        if (value >= 0 && value < labelList.size()) {
            if (value != std::floor(value))
                return QwtText(QString());
            return QwtText(labelList.at(int(value)));
        }
        return QwtScaleDraw::label(value);
    }
    if (timesOn && withDate)
        return QwtText(startTime.addMSecs(offset).toString(timeFormat));
    if (timesOn)
        return QwtText(timeOfDay(startSeconds * 1000 + offset).toString(timeFormat));
    if (ticksOn)
        return QwtText(
            timeOfDay(qint64(startTime.time().msecsSinceStartOfDay()) + offset).toString(timeFormat));
    return QwtScaleDraw::label(value);
}
