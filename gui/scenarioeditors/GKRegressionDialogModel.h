#pragma once
// Least form of the table of a regression: one row per object with both values, their difference and
// relative difference, GEH and Theil's U when given, and a last "Mean" row.

#include "gui/vrxgui_export.h"

#include <QStandardItemModel>
#include <QVector>

class GKObject;

class VRXGUI_EXPORT GKRegressionDialogModel : public QStandardItemModel
{
    Q_OBJECT
public:
    explicit GKRegressionDialogModel(QObject* parent = nullptr);

    void setData(const QString& firstName, const QString& secondName, const QVector<GKObject*>& objects,
        const QVector<double>& first, const QVector<double>& second, const QVector<double>& geh,
        const QVector<double>& theil);
    using QStandardItemModel::setData;

    /// Null for the mean row and outside the rows.
    GKObject* getObject(const QModelIndex& index) const;
    int getRow(GKObject* object) const;

    static constexpr int objectRole = Qt::UserRole + 1;
};
