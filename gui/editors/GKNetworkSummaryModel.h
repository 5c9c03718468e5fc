#pragma once
// Read-only table of an object's time-series attributes: one row per series with its aggregated
// value, deviation and unit, sorted by the attributes' user names.

#include "gui/vrxgui_export.h"

#include <QAbstractTableModel>
#include <QVector>

class GKColumn;
class GKObject;

class VRXGUI_EXPORT GKNetworkSummaryModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    /// The rows are chosen once; a new object needs a new model.
    GKNetworkSummaryModel(GKObject* object, QObject* parent = nullptr);
    ~GKNetworkSummaryModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    GKObject* object;
    QVector<GKColumn*> rows;
};
