#include "gui/scenarioeditors/GKRegressionContainer.h"

#include "gui/scenarioeditors/GKRegressionDialogModel.h"
#include "gui/timeseries/GTimeSeriesPlotPicker.h"

#include <QHeaderView>
#include <QPen>
#include <QTableView>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_symbol.h>

#include <algorithm>
#include <cmath>

namespace {
void message(QwtPlot* plot, const QString& text)
{
    auto curve = new QwtPlotCurve(text);
    curve->attach(plot);
    plot->replot();
}
} // namespace

GKRegressionContainer::GKRegressionContainer()
    : confidenceLevel(0)
{
}

GKRegressionContainer::~GKRegressionContainer() = default;

void GKRegressionContainer::setData(const QVector<double>& x, const QVector<double>& y,
    const QVector<GKObject*>& objectList, float confidence)
{
    firstValues = x;
    secondValues = y;
    objects = objectList;
    confidenceLevel = confidence;
}

void GKRegressionContainer::setExtraData(const QVector<double>& first, const QVector<double>& second)
{
    gehValues = first;
    theilValues = second;
}

void GKRegressionContainer::fillGraph(
    QwtPlot* plot, GTimeSeriesPlotPicker* picker, const QString& xName, const QString& yName) const
{
    if (!plot)
        return;
    if (picker) {
        picker->setRegressionMode(true);
        picker->setPointObjects(objects);
        picker->setPointValues(firstValues, secondValues);
    }
    plot->detachItems(QwtPlotItem::Rtti_PlotCurve, true);
    plot->detachItems(QwtPlotItem::Rtti_PlotMarker, true);
    const QString tooFew
        = QObject::tr("Not enough values in each time series. At least three values are needed.");
    if (firstValues.size() != secondValues.size() && firstValues.size() > 2) {
        message(plot, QObject::tr("These two time series have different numbers of values."));
        return;
    }
    if (firstValues.size() < 3) {
        message(plot, tooFew);
        return;
    }
    QVector<double> x, y;
    for (int i = 0; i < firstValues.size(); ++i) {
        if (!std::isnan(firstValues.at(i)) && !std::isnan(secondValues.at(i))) {
            x.append(firstValues.at(i));
            y.append(secondValues.at(i));
        }
    }
    const int n = x.size();
    if (n < 3) {
        message(plot, tooFew);
        return;
    }
    auto scatter = new QwtPlotCurve(QObject::tr("Values"));
    scatter->setPen(QPen(Qt::black));
    scatter->setStyle(QwtPlotCurve::NoCurve);
    scatter->setSymbol(new QwtSymbol(QwtSymbol::Ellipse, QBrush(Qt::blue), QPen(Qt::blue), QSize(8, 8)));
    scatter->setSamples(x, y);
    scatter->attach(plot);
    plot->setAxisTitle(QwtPlot::xBottom, xName);
    plot->setAxisTitle(QwtPlot::yLeft, yName);

    // Least squares of y on x.
    double sx = 0, sy = 0;
    for (int i = 0; i < n; ++i) {
        sx += x.at(i);
        sy += y.at(i);
    }
    const double mx = sx / n, my = sy / n;
    double sxx = 0, sxy = 0, syy = 0;
    for (int i = 0; i < n; ++i) {
        sxx += (x.at(i) - mx) * (x.at(i) - mx);
        sxy += (x.at(i) - mx) * (y.at(i) - my);
        syy += (y.at(i) - my) * (y.at(i) - my);
    }
    const double slope = sxx > 0 ? sxy / sxx : std::nan("");
    const double intercept = my - slope * mx;
    const double r = sxx > 0 && syy > 0 ? sxy / std::sqrt(sxx * syy) : (sxx > 0 ? 1.0 : std::nan(""));
    double squares = 0;
    const int common = std::min(firstValues.size(), secondValues.size());
    for (int i = 0; i < common; ++i)
        squares += (firstValues.at(i) - secondValues.at(i)) * (firstValues.at(i) - secondValues.at(i));
    const double rms = common > 0 ? std::sqrt(squares / common) : 0;

    const QString equation
        = QStringLiteral("y = %1 %2 %3 x")
              .arg(QString::number(intercept, 'g', 6), slope >= 0 ? QStringLiteral("+") : QStringLiteral("-"),
                  QString::number(std::fabs(slope), 'g', 6));
    const QString statistics
        = QStringLiteral("Rsq=%1, RMS=%2").arg(QString::number(r * r, 'g', 6), QString::number(rms, 'g', 2));
    QVector<double> sorted = x;
    std::sort(sorted.begin(), sorted.end());
    QVector<double> estimates;
    for (double value : qAsConst(sorted))
        estimates.append(intercept + slope * value);
    auto line = new QwtPlotCurve(equation + QLatin1Char('\n') + statistics);
    line->setPen(QPen(Qt::blue));
    line->setStyle(QwtPlotCurve::Lines);
    line->setSamples(sorted, estimates);
    line->attach(plot);
    plot->replot();
}

void GKRegressionContainer::fillTable(
    QTableView* view, const QString& firstName, const QString& secondName) const
{
    if (!view)
        return;
    delete view->model();
    auto model = new GKRegressionDialogModel(view);
    model->setData(firstName, secondName, objects, firstValues, secondValues, gehValues, theilValues);
    view->setModel(model);
    view->resizeColumnsToContents();
    view->sortByColumn(3, Qt::DescendingOrder);
}

GKObject* GKRegressionContainer::getObject(QAbstractItemModel* model, const QModelIndex& index) const
{
    auto table = qobject_cast<GKRegressionDialogModel*>(model);
    return table ? table->getObject(index) : nullptr;
}

int GKRegressionContainer::getRow(QAbstractItemModel* model, GKObject* object) const
{
    auto table = qobject_cast<GKRegressionDialogModel*>(model);
    return table ? table->getRow(object) : -1;
}
