#pragma once
// Least form of the comparison of two value lists over objects, as the time-series widget uses it: the
// pairs with their objects, a scatter with its least-squares line, and a table of one row per object.
// The dialog's own reading of two attribute columns, interval lists and confidence bands come later.

#include "gui/vrxgui_export.h"

#include <QString>
#include <QVector>

class GKObject;
class GTimeSeriesPlotPicker;
class QAbstractItemModel;
class QModelIndex;
class QTableView;
class QwtPlot;

class VRXGUI_EXPORT GKRegressionContainer
{
public:
    GKRegressionContainer();
    ~GKRegressionContainer();

    /// Copies of the pairs, their objects and the confidence level.
    void setData(const QVector<double>& x, const QVector<double>& y, const QVector<GKObject*>& objects,
        float confidence);
    /// Per-object GEH and Theil's U values.
    void setExtraData(const QVector<double>& first, const QVector<double>& second);

    /// Clears the plot and draws the pairs and their fitted line, or a message curve when the lists
    /// cannot be compared; a picker is switched to regression mode with the pairs and objects.
    void fillGraph(
        QwtPlot* plot, GTimeSeriesPlotPicker* picker, const QString& xName, const QString& yName) const;
    /// Gives the view a new table model of one row per object and a mean row.
    void fillTable(QTableView* view, const QString& firstName, const QString& secondName) const;
    /// The object of the index's row when the model is a regression table model, else null.
    GKObject* getObject(QAbstractItemModel* model, const QModelIndex& index) const;
    /// The object's row in a regression table model; -1 otherwise.
    int getRow(QAbstractItemModel* model, GKObject* object) const;

private:
    QVector<double> firstValues;
    QVector<double> secondValues;
    QVector<double> gehValues;
    QVector<double> theilValues;
    QVector<GKObject*> objects;
    float confidenceLevel;
};
