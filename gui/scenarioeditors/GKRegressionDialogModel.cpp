#include "gui/scenarioeditors/GKRegressionDialogModel.h"

#include "kernel/core/GKObject.h"

#include <cmath>

GKRegressionDialogModel::GKRegressionDialogModel(QObject* parent)
    : QStandardItemModel(parent)
{
    setSortRole(Qt::DisplayRole);
}

void GKRegressionDialogModel::setData(const QString& firstName, const QString& secondName,
    const QVector<GKObject*>& objects, const QVector<double>& first, const QVector<double>& second,
    const QVector<double>& geh, const QVector<double>& theil)
{
    clear();
    const int n = std::min({ objects.size(), first.size(), second.size() });
    const bool statistics = geh.size() == objects.size() && theil.size() == objects.size() && n > 0;
    QStringList titles { firstName, secondName, tr("Absolute Difference"), tr("Relative Difference (%)") };
    if (statistics)
        titles << tr("GEH") << tr("Theil");
    setHorizontalHeaderLabels(titles);
    double sums[4] = { 0, 0, 0, 0 };
    auto cell = [](double value) {
        auto item = new QStandardItem();
        item->setData(value, Qt::DisplayRole);
        item->setEditable(false);
        return item;
    };
    for (int i = 0; i < n; ++i) {
        const double a = first.at(i);
        const double b = second.at(i);
        const double larger = std::max(a, b);
        const double relative = a == b || larger == 0 ? 0.0 : (b - a) * 100.0 / larger;
        QList<QStandardItem*> row { cell(a), cell(b), cell(b - a), cell(relative) };
        sums[0] += std::fabs(a);
        sums[1] += std::fabs(b);
        if (statistics) {
            row << cell(geh.at(i)) << cell(theil.at(i));
            sums[2] += std::fabs(geh.at(i));
            sums[3] += std::fabs(theil.at(i));
        }
        appendRow(row);
        auto header = new QStandardItem(objects.at(i) ? objects.at(i)->getExtendedId() : QString());
        header->setData(QVariant::fromValue(static_cast<void*>(objects.at(i))), objectRole);
        setVerticalHeaderItem(i, header);
    }
    if (n > 0) {
        QList<QStandardItem*> mean { cell(sums[0] / n), cell(sums[1] / n), new QStandardItem(),
            new QStandardItem() };
        if (statistics)
            mean << cell(sums[2] / n) << cell(sums[3] / n);
        appendRow(mean);
        setVerticalHeaderItem(n, new QStandardItem(tr("Mean")));
    }
}

GKObject* GKRegressionDialogModel::getObject(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return nullptr;
    const QStandardItem* header = verticalHeaderItem(index.row());
    return header ? static_cast<GKObject*>(header->data(objectRole).value<void*>()) : nullptr;
}

int GKRegressionDialogModel::getRow(GKObject* object) const
{
    for (int row = 0; object && row < rowCount(); ++row)
        if (const QStandardItem* header = verticalHeaderItem(row))
            if (header->data(objectRole).value<void*>() == object)
                return row;
    return -1;
}
