#pragma once
// Shared description of a family of time series: period, intervals, value range and null value.

#include "kernel/core/GKColumn.h"
#include "kernel/scenario/GKTimeDuration.h"
#include "kernel/vrxkernel_export.h"

#include <QDateTime>
#include <QString>
#include <QVector>

class GKContext;
class GKTimeSerie;

class VRXKERNEL_EXPORT GKTSDescription
{
public:
    /// How an aggregated read of a series is answered.
    enum GKTSDescriptionAggregation {
        eNoAggregation = 0,     // the value of the interval of the context's now
        eMeanAggregation = 1,   // the mean of the whole series
        eSumAggregation = 2,    // the sum of the whole series
        eStoredAggregation = 3  // the stored aggregated value
    };

    /// Registers the new description in the process-wide registry.
    explicit GKTSDescription(const QString& uniqueName);
    GKTSDescription(const GKTSDescription& other) = default;
    GKTSDescription& operator=(const GKTSDescription& other) = default;

    static GKTSDescription* getCreateDescription(const QString& name, const QDateTime& from, const QDateTime& to,
                                                 const GKTimeDuration& interval,
                                                 GKTSDescriptionAggregation aggregation);
    static GKTSDescription* getCreateDescription(const QString& name);
    static GKTSDescription* getDescription(const QString& name);

    const QString& getUniqueName() const { return uniqueName; }
    void setTime(const QDateTime& from, const QDateTime& to, const GKTimeDuration& interval);
    void setFromTime(const QDateTime& value) { fromTime = value; }
    void setToTime(const QDateTime& value) { toTime = value; }
    void setIntervalTime(const GKTimeDuration& value) { intervalTime = value; }
    const QDateTime& getFromTime() const { return fromTime; }
    const QDateTime& getToTime() const { return toTime; }
    const GKTimeDuration& getIntervalTime() const { return intervalTime; }
    void setToTimeKnow(bool value) { toTimeKnown = value; }

    /// The interval of a date-time; -1 before the period or without a whole-second interval.
    int getInterval(const QDateTime& time) const;
    /// The interval of a time of day.
    int getInterval(const QTime& time) const;
    QDateTime getTimeFromInterval(int index) const;
    /// A fixed period's length; else the interval times the series' values less one (zero without values).
    GKTimeDuration getDuration(const GKTimeSerie* serie) const;
    GKContext toContext() const;

    void setMinMax(double minimumValue, double maximumValue);
    void expandMaxMin(double value);
    void resetMinMax();
    double getMinimum() const { return minimum; }
    double getMaximum() const { return maximum; }
    void setNullValue(double value);
    bool hasNullValue() const { return nullValueDeclared; }
    double getNullValue() const { return nullValue; }
    bool isNull(double value) const { return nullValueDeclared && value == nullValue; }

    GKTSDescriptionAggregation getAggregationType() const { return aggregation; }
    void setAggregationType(GKTSDescriptionAggregation value) { aggregation = value; }
    int getExtraInfo() const { return extraInfo; }
    void setExtraInfo(int value) { extraInfo = value; }
    GKColumn::GKColumnConversion getConversion() const { return conversion; }
    void setConversion(GKColumn::GKColumnConversion value) { conversion = value; }
    const QString& getTypeName() const { return typeName; }
    void setTypeName(const QString& value) { typeName = value; }
    void setNumberOfObjects(int count, bool modelObjects);
    int getNumberOfObjects() const { return numberOfObjects; }
    bool areObjectsGKObjects() const { return objectsAreModelObjects; }

private:
    GKColumn::GKColumnConversion conversion;
    QString uniqueName;
    QDateTime fromTime;
    QDateTime toTime;
    GKTimeDuration intervalTime;
    QString typeName;
    double minimum;
    double maximum;
    double nullValue;
    bool toTimeKnown;
    bool nullValueDeclared;
    int extraInfo;
    GKTSDescriptionAggregation aggregation;
    int numberOfObjects;
    bool objectsAreModelObjects;

    static QVector<GKTSDescription*> descriptions;
};
