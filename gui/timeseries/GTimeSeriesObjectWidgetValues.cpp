// Gathering the selected series of the shown object onto one time grid.
#include "gui/timeseries/GTimeSeriesObjectWidget.h"

#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObject.h"
#include "kernel/scenario/GKTSDescription.h"
#include "kernel/scenario/GKTimeSerie.h"

namespace {
// Grids of a year of five-minute intervals or more are refused.
constexpr qint64 maxIntervals = 105120;

double nullOf(const GKTSDescription* description)
{
    return description && description->hasNullValue() ? description->getNullValue() : -1.0;
}

// "Flow" with the lane of a per-lane column ("flow lane 3_4_5_2" gives "lane 2") and the unit.
QString seriesName(const GKColumn* column, const QString& unit)
{
    if (unit.isEmpty())
        return column->getExternalName();
    QString lane;
    const QStringList words = column->getName().split(QLatin1Char(' '), Qt::KeepEmptyParts);
    if (words.size() >= 3 && words.at(1) == QLatin1String("lane")) {
        const QStringList parts = words.last().split(QLatin1Char('_'), Qt::KeepEmptyParts);
        if (parts.size() >= 4)
            lane = QStringLiteral("lane %1").arg(parts.at(3));
    }
    if (lane.isEmpty())
        return QStringLiteral("%1 (%2)").arg(column->getExternalName(), unit);
    return QStringLiteral("%1 %2 (%3)").arg(column->getExternalName(), lane, unit);
}
} // namespace

bool GTimeSeriesObjectWidget::passMidnight(GKTimeSerie* serie)
{
    const GKTSDescription* description = serie ? serie->getDescription() : nullptr;
    return description && description->getFromTime().date() != description->getToTime().date();
}

double GTimeSeriesObjectWidget::valueAt(const GKTimeSerie* serie, const GKColumn* column,
    const QDateTime& time, bool dateTimes, double* deviation) const
{
    const GKTSDescription* description = serie->getDescription();
    double value = nullOf(description);
    if (deviation)
        *deviation = 0;
    const int index = dateTimes ? description->getInterval(time) : description->getInterval(time.time());
    if (index < 0)
        return value;
    bool stored = false;
    value = serie->getValue(unsigned(index), &stored);
    if (stored && !description->isNull(value)) {
        const GKNetworkUnits units = model ? model->getNetworkUnits() : GKMetricUnits;
        value = column->getValueToGui(units, value);
        const double spread = serie->getDeviation(unsigned(index));
        if (deviation && spread >= 0)
            *deviation = column->getValueToGui(units, spread);
    }
    return value;
}

bool GTimeSeriesObjectWidget::fillValues()
{
    useDate = dateCheck->isChecked();
    clearSeries();
    intervalMs = 0;
    passesMidnight = false;
    if (!object)
        return false;

    // The period: the union of the selected series' periods.
    bool first = true;
    for (const auto& record : qAsConst(selection)) {
        GKTimeSerie* serie = record.yColumn ? object->getDataValueTS(record.yColumn) : nullptr;
        const GKTSDescription* description = serie ? serie->getDescription() : nullptr;
        if (!description)
            continue;
        if (passMidnight(serie))
            passesMidnight = true;
        interval = description->getIntervalTime();
        intervalMs = int(interval.toMilliseconds());
        const QDateTime start = description->getFromTime();
        const QDateTime end = start.addMSecs(description->getDuration(serie).toMilliseconds());
        if (first) {
            from = start;
            to = end;
            first = false;
        } else if (useDate || passesMidnight) {
            from = std::min(from, start);
            to = std::max(to, end);
        } else {
            if (start.time() < from.time())
                from = start;
            if (end.time() > to.time())
                to = end;
        }
    }
    context.setFrom(from);
    context.setTo(to);
    if (first || intervalMs <= 0 || to < from)
        return false;
    const bool dateTimes = useDate || passesMidnight;
    const qint64 span = dateTimes ? from.secsTo(to) * 1000 : qint64(from.time().msecsTo(to.time()));
    const qint64 n = span < 0 ? 0 : span / intervalMs + 1;
    if (n <= 0 || n >= maxIntervals)
        return false;

    const GKNetworkUnits units = model ? model->getNetworkUnits() : GKMetricUnits;
    for (const auto& record : qAsConst(selection)) {
        GKTimeSerie* serie = record.yColumn ? object->getDataValueTS(record.yColumn) : nullptr;
        if (!serie || !serie->getDescription())
            continue;
        GKTimeSerie* xSerie = record.xColumn ? object->getDataValueTS(record.xColumn) : nullptr;
        if (xSerie && !xSerie->getDescription())
            xSerie = nullptr;
        QVector<double> y(int(n), nullOf(serie->getDescription()));
        QVector<double> spread(int(n), 0.0);
        QVector<double> x
            = xSerie ? QVector<double>(int(n), nullOf(xSerie->getDescription())) : QVector<double>();
        int i = 0;
        for (QDateTime t = from; t <= to && i < n; t = t.addMSecs(intervalMs), ++i) {
            y[i] = valueAt(serie, record.yColumn, t, dateTimes, &spread[i]);
            if (xSerie)
                x[i] = valueAt(xSerie, record.yColumn, t, dateTimes, nullptr);
        }
        values.append(y);
        deviations.append(spread);
        xValues.append(x);
        columns.append(record.yColumn);
        descriptions.append(serie->getDescription());
        seriesNames.append(seriesName(record.yColumn, record.yColumn->getConversionNameTranslated(units)));
    }
    return !values.isEmpty();
}
