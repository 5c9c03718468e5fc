#include "gui/editors/GKNetworkSummaryModel.h"

#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObject.h"
#include "kernel/core/GKType.h"
#include "kernel/scenario/GKTSDescription.h"
#include "kernel/scenario/GKTimeSerie.h"

#include <QMap>

namespace {
// The series' value and deviation by its aggregation; false for a series that does not aggregate.
bool aggregate(const GKTimeSerie& series, double& value, double& deviation)
{
    const GKTSDescription* description = series.getDescription();
    if (!description)
        return false;
    switch (description->getAggregationType()) {
    case GKTSDescription::eMeanAggregation:
        value = series.getMean(QDateTime(), QDateTime(), true);
        deviation = series.getStDev();
        return true;
    case GKTSDescription::eSumAggregation:
        value = series.getSum(QDateTime(), QDateTime(), true);
        deviation = -1.0;
        return true;
    case GKTSDescription::eStoredAggregation:
        value = series.getAggregatedValue();
        deviation = series.getAggregatedDeviation();
        return true;
    default:
        return false;
    }
}
} // namespace

GKNetworkSummaryModel::GKNetworkSummaryModel(GKObject* summarised, QObject* parent)
    : QAbstractTableModel(parent)
    , object(summarised)
{
    if (!object || !object->getType())
        return;
    // Keyed by user name: of two attributes with the same user name only the later stays.
    QMap<QString, GKColumn*> byName;
    for (GKColumn* column : object->getType()->getColumns(GKType::eSearchInSuperTypes, true)) {
        if (column->getColumnType() != GKColumn::TimeSerie)
            continue;
        const GKTimeSerie* series = object->getDataValueTS(column);
        if (!series || column->getName().startsWith(QLatin1String("DYNAMIC::SRC")))
            continue;
        double value = 0.0;
        double deviation = 0.0;
        if (aggregate(*series, value, deviation) && value >= 0.0)
            byName.insert(column->getExternalName(), column);
    }
    rows = byName.values().toVector();
}

GKNetworkSummaryModel::~GKNetworkSummaryModel() = default;

int GKNetworkSummaryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows.size();
}

int GKNetworkSummaryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant GKNetworkSummaryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case 0:
        return tr("Time Serie");
    case 1:
        return tr("Value");
    case 2:
        return tr("Std. Dev.");
    case 3:
        return tr("Unit");
    default:
        return QVariant();
    }
}

QVariant GKNetworkSummaryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole || index.row() >= rows.size())
        return QVariant();
    GKColumn* column = rows[index.row()];
    const GKTimeSerie* series = object->getDataValueTS(column);
    double value = 0.0;
    double deviation = 0.0;
    if (!series || !aggregate(*series, value, deviation) || value < 0.0)
        return QVariant();
    switch (index.column()) {
    case 0:
        return column->getExternalName();
    case 1:
        return value;
    case 2:
        return deviation >= 0.0 ? QVariant(deviation) : QVariant(tr("N/A"));
    case 3:
        return column->getConversionNameTranslated(
            object->getModel() ? object->getModel()->getNetworkUnits() : GKMetricUnits);
    default:
        return QVariant();
    }
}
