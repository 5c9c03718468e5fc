#pragma once
// The values of one time-dependent attribute of one object, one per interval, with deviations.

#include "kernel/network/GKSegmentedAttribute.h"
#include "kernel/vrxkernel_export.h"

#include <QDateTime>
#include <QPair>
#include <QVector>

class GKContext;
class GKTSDescription;

class VRXKERNEL_EXPORT GKTimeSerie : public GKSegmentedAttribute
{
public:
    /// Which optional vectors a series has.
    enum ExtraInfo { eNoExtraInfo = 0, eDeviationInfo = 1, eDeviationAndBandInfo = 2 };

    explicit GKTimeSerie(int capacity = 0);
    GKTimeSerie(GKTSDescription* description, int capacity);
    GKTimeSerie(const GKTimeSerie& other);
    /// Copies values, deviations, bands, description and aggregated value.
    GKTimeSerie& operator=(const GKTimeSerie& other);
    ~GKTimeSerie() override;

    using GKSegmentedAttribute::appendValue;
    using GKSegmentedAttribute::getValue;
    using GKSegmentedAttribute::setValue;

    void clear() override;
    virtual void setValue(unsigned int index, double value, double deviation, double band);
    virtual void appendValue(double value, double deviation, double band);
    /// The value of the interval of the context's now, or the aggregate for an aggregated context.
    virtual double getValue(const GKContext& context, bool* ok = nullptr) const;
    virtual double getDeviation(const GKContext& context, bool* ok = nullptr) const;
    virtual double getDeviation(unsigned int index, bool* ok = nullptr) const;
    virtual QPair<double, double> getBand(const GKContext& context, bool* ok = nullptr) const;
    virtual QPair<double, double> getBand(unsigned int index, bool* ok = nullptr) const;

    const GKTSDescription* getDescription() const { return description; }
    void setDescription(GKTSDescription* value) { description = value; }
    ExtraInfo getExtraInfo() const;
    void setAggregatedValue(double value, double deviation);
    double getAggregatedValue() const { return aggregatedValue; }
    double getAggregatedDeviation() const { return aggregatedDeviation; }
    void setMultiObjects(const QVector<unsigned int>& value) { multiObjects = value; }
    const QVector<unsigned int>& getMultiObjects() const { return multiObjects; }

    /// Over the whole series when either time is invalid; -1 when nothing counts.
    double getMean(const QDateTime& from, const QDateTime& to, bool useDate) const;
    double getSum(const QDateTime& from, const QDateTime& to, bool useDate) const;
    /// Population deviation of all values (null values included) from the whole-series mean; 0 when empty.
    double getStDev() const;
    bool hasAnyData() const;

private:
    void expandDescription(double value);
    bool sumValues(const QDateTime& from, const QDateTime& to, bool useDate, double& sum, int& count) const;
    int contextInterval(int interval) const;

    GKTSDescription* description;
    QVector<double>* deviations;
    QVector<double>* bands;
    QVector<unsigned int> multiObjects;
    double aggregatedValue;
    double aggregatedDeviation;
};
