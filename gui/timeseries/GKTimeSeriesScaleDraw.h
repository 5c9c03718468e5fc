#pragma once
// The bottom axis of the time-series plots: turns an interval index into a clock time, a date with a time,
// or a label from a list, in a format chosen from the span and the step.

#include "gui/vrxgui_export.h"

#include <QDateTime>
#include <QString>
#include <QVector>
#include <qwt_scale_draw.h>

class VRXGUI_EXPORT GKTimeSeriesScaleDraw : public QwtScaleDraw
{
public:
    /// No mode; 12- or 24-hour times as the system shows them.
    GKTimeSeriesScaleDraw();
    GKTimeSeriesScaleDraw(const GKTimeSeriesScaleDraw& other);
    GKTimeSeriesScaleDraw& operator=(const GKTimeSeriesScaleDraw& other);
    ~GKTimeSeriesScaleDraw() override;

    /// Times of day from a start in seconds after midnight, one axis unit lasting stepMs.
    void useTimes(qint64 startSeconds, qint64 stepMs);
    /// Times of day from the time of a start date and time.
    void useTicks(const QDateTime& start, qint64 stepMs);
    /// The span of the shown series: with dates when its ends lie two or more days apart.
    void useTimes(const QDateTime& from, const QDateTime& to, qint64 stepMs);
    void notUseTimes() { timesOn = false; }
    void setUseLabels(bool value) { labelsOn = value; }
    /// One label per axis unit.
    void useLabels(const QVector<QString>& labels);

    QwtText label(double value) const override;

    const QString& getTimeFormat() const { return timeFormat; }
    bool isTwelveHour() const { return twelveHour; }

private:
    /// The time-of-day format for a start of s seconds after midnight and the step.
    QString timeOfDayFormat(qint64 s) const;

    bool timesOn;
    bool withDate;
    bool labelsOn;
    bool twelveHour;
    bool ticksOn;
    QString timeFormat;
    qint64 startSeconds;
    qint64 stepMs;
    QDateTime startTime;
    QDateTime endTime;
    QVector<QString> labelList;
};
