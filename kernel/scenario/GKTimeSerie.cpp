#include "kernel/scenario/GKTimeSerie.h"

#include "kernel/core/GKContext.h"
#include "kernel/scenario/GKTSDescription.h"

#include <cmath>

GKTimeSerie::GKTimeSerie(int capacity)
    : GKSegmentedAttribute(capacity), description(nullptr), deviations(nullptr), bands(nullptr),
      aggregatedValue(-1.0), aggregatedDeviation(-1.0)
{
}

GKTimeSerie::GKTimeSerie(GKTSDescription* d, int capacity)
    : GKSegmentedAttribute(capacity), description(d), deviations(nullptr), bands(nullptr),
      aggregatedValue(d ? d->getNullValue() : -1.0), aggregatedDeviation(d ? d->getNullValue() : -1.0)
{
}

GKTimeSerie::GKTimeSerie(const GKTimeSerie& other)
    : GKSegmentedAttribute(other), description(other.description),
      deviations(other.deviations ? new QVector<double>(*other.deviations) : nullptr),
      bands(other.bands ? new QVector<double>(*other.bands) : nullptr), multiObjects(other.multiObjects),
      aggregatedValue(other.aggregatedValue), aggregatedDeviation(other.aggregatedDeviation)
{
}

GKTimeSerie& GKTimeSerie::operator=(const GKTimeSerie& other)
{
    if (this == &other)
        return *this;
    values = other.values;
    if (other.deviations) {
        if (!deviations)
            deviations = new QVector<double>();
        *deviations = *other.deviations;
        if (other.bands) {
            if (!bands)
                bands = new QVector<double>();
            *bands = *other.bands;
        } else {
            delete bands;
            bands = nullptr;
        }
    } else {
        delete deviations;
        deviations = nullptr;
        delete bands;
        bands = nullptr;
    }
    description = other.description;
    aggregatedValue = other.aggregatedValue;
    return *this;
}

GKTimeSerie::~GKTimeSerie()
{
    delete deviations;
    delete bands;
}

void GKTimeSerie::clear()
{
    values.clear();
    delete deviations;
    deviations = nullptr;
    delete bands;
    bands = nullptr;
    aggregatedValue = -1.0;
    aggregatedDeviation = -1.0;
    multiObjects.clear();
}

GKTimeSerie::ExtraInfo GKTimeSerie::getExtraInfo() const
{
    if (!deviations)
        return eNoExtraInfo;
    return bands ? eDeviationAndBandInfo : eDeviationInfo;
}

void GKTimeSerie::expandDescription(double value)
{
    if (description)
        description->expandMaxMin(value);
}

void GKTimeSerie::appendValue(double value, double deviation, double band)
{
    values.append(value);
    expandDescription(value);
    if (!(deviation >= 0.0))
        return;
    if (!deviations)
        deviations = new QVector<double>();
    deviations->append(deviation);
    if (band >= 0.0) {
        if (!bands)
            bands = new QVector<double>();
        bands->append(band);
    }
    if (description)
        description->setExtraInfo(getExtraInfo());
}

void GKTimeSerie::setValue(unsigned int index, double value, double deviation, double band)
{
    GKSegmentedAttribute::setValue(index, value);
    expandDescription(value);
    if (!(deviation >= 0.0))
        return;
    auto store = [index](QVector<double>*& vector, int capacity, double x) {
        if (!vector) {
            vector = new QVector<double>();
            vector->reserve(capacity);
        }
        if (unsigned(vector->size()) <= index)
            vector->resize(int(index) + 1);
        (*vector)[int(index)] = x;
    };
    store(deviations, values.capacity(), deviation);
    if (band >= 0.0)
        store(bands, values.capacity(), band);
    if (description)
        description->setExtraInfo(getExtraInfo());
}

int GKTimeSerie::contextInterval(int interval) const
{
    if (interval >= values.size())
        return values.size() - 1;
    return interval;
}

double GKTimeSerie::getValue(const GKContext& context, bool* ok) const
{
    if (ok)
        *ok = false;
    if (!description || values.isEmpty())
        return -1.0;
    const int interval = description->getInterval(context.getNow());
    if (interval < 0)
        return -1.0;
    if (context.isAggregated()) {
        switch (description->getAggregationType()) {
        case GKTSDescription::eMeanAggregation:
            return getMean(QDateTime(), QDateTime(), true);
        case GKTSDescription::eSumAggregation:
            return getSum(QDateTime(), QDateTime(), true);
        case GKTSDescription::eStoredAggregation:
            return aggregatedValue;
        default:
            break;
        }
    }
    return GKSegmentedAttribute::getValue(unsigned(contextInterval(interval)), ok);
}

double GKTimeSerie::getDeviation(unsigned int index, bool* ok) const
{
    if (!deviations || int(index) < 0 || int(index) >= deviations->size()) {
        if (ok)
            *ok = false;
        return -1.0;
    }
    if (ok)
        *ok = true;
    return (*deviations)[int(index)];
}

double GKTimeSerie::getDeviation(const GKContext& context, bool* ok) const
{
    if (ok)
        *ok = false;
    if (!description || values.isEmpty() || context.isAggregated())
        return -1.0;
    const int interval = description->getInterval(context.getNow().time());
    if (interval < 0)
        return -1.0;
    return getDeviation(unsigned(contextInterval(interval)), ok);
}

QPair<double, double> GKTimeSerie::getBand(unsigned int index, bool* ok) const
{
    if (!deviations || !bands || int(index) < 0 || int(index) >= deviations->size()
        || int(index) >= bands->size()) {
        if (ok)
            *ok = false;
        return qMakePair(-1.0, -1.0);
    }
    if (ok)
        *ok = true;
    return qMakePair((*deviations)[int(index)], (*bands)[int(index)]);
}

QPair<double, double> GKTimeSerie::getBand(const GKContext& context, bool* ok) const
{
    if (ok)
        *ok = false;
    if (!description || values.isEmpty() || context.isAggregated())
        return qMakePair(-1.0, -1.0);
    const int interval = description->getInterval(context.getNow().time());
    if (interval < 0)
        return qMakePair(-1.0, -1.0);
    return getBand(unsigned(contextInterval(interval)), ok);
}

void GKTimeSerie::setAggregatedValue(double value, double deviation)
{
    aggregatedValue = value;
    aggregatedDeviation = deviation;
}

bool GKTimeSerie::sumValues(const QDateTime& from, const QDateTime& to, bool useDate, double& sum, int& count) const
{
    sum = 0.0;
    count = 0;
    int first = 0;
    int last = values.size() - 1;
    if (description && from.isValid() && to.isValid()) {
        first = useDate ? description->getInterval(from) : description->getInterval(from.time());
        last = useDate ? description->getInterval(to) : description->getInterval(to.time());
        if (first < 0 || last < 0 || last < first || first >= values.size())
            return false;
        last = qMin(last, values.size() - 1);
    }
    for (int i = first; i <= last; ++i) {
        const double value = values[i];
        if (description && description->isNull(value))
            continue;
        sum += value;
        ++count;
    }
    return count > 0;
}

double GKTimeSerie::getSum(const QDateTime& from, const QDateTime& to, bool useDate) const
{
    double sum = 0.0;
    int count = 0;
    return sumValues(from, to, useDate, sum, count) ? sum : -1.0;
}

double GKTimeSerie::getMean(const QDateTime& from, const QDateTime& to, bool useDate) const
{
    double sum = 0.0;
    int count = 0;
    return sumValues(from, to, useDate, sum, count) ? sum / count : -1.0;
}

double GKTimeSerie::getStDev() const
{
    if (values.isEmpty())
        return 0.0;
    const double mean = getMean(QDateTime(), QDateTime(), true);
    double squares = 0.0;
    for (double value : values)
        squares += (value - mean) * (value - mean);
    return std::sqrt(squares / values.size());
}

bool GKTimeSerie::hasAnyData() const
{
    const double marker = (description && description->hasNullValue()) ? description->getNullValue() : -1.0;
    for (double value : values) {
        if (value != marker)
            return true;
    }
    return false;
}
