// The graph views of the time-series widget: lines, areas, stacked areas and the regression graph.
#include "gui/timeseries/GTimeSeriesObjectWidget.h"

#include "gui/timeseries/GKQwtCompat.h"
#include "gui/timeseries/GKTimeSeriesScaleDraw.h"
#include "gui/timeseries/GTimeSeriesPlotPicker.h"
#include "kernel/scenario/GKTSDescription.h"
#include "kernel/scene/GKColorRamp.h"

#include <qwt_legend.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_draw.h>

#include <algorithm>

namespace {
enum NullState { eNoNullSeen, eOnlyTrailing, eFollowedByValues };

void clearPlot(QwtPlot* plot)
{
    plot->detachItems(QwtPlotItem::Rtti_PlotCurve, true);
    plot->detachItems(QwtPlotItem::Rtti_PlotMarker, true);
}
} // namespace

void GTimeSeriesObjectWidget::fillGraphNormal()
{
    bool fixed[4] = { false, false, false, false };
    for (int a = 0; a < 4; ++a) {
        axisMin[a] = 1.0;
        axisMax[a] = 0.0;
    }
    int highestAxis = 0;
    clearPlot(graph);
    graph->setTitle(QString());
    picker->setRegressionMode(false);
    const auto widen = [this](int a, double low, double high) {
        if (axisMin[a] > axisMax[a]) {
            axisMin[a] = low;
            axisMax[a] = high;
        } else {
            axisMin[a] = std::min(axisMin[a], low);
            axisMax[a] = std::max(axisMax[a], high);
        }
    };
    const int seriesCount = std::min(values.size(), xValues.size());

    if (adjustLimitsMode == eLimitsUserDefined) {
        for (int i = 0; i < values.size(); ++i) {
            const int a = i < selection.size() ? selection.at(i).axis : 0;
            QString key;
            if (mode == eDataMode)
                key = i < labels.size() ? labels.at(i) : QString();
            else if (const GKTSDescription* description = getSerieDescription(i))
                key = description->getUniqueName();
            if (!key.isNull() && settings.contains(key)) {
                axisMin[a] = settings.value(key).first;
                axisMax[a] = settings.value(key).second;
                fixed[a] = axisMax[a] > axisMin[a];
            }
        }
    }

    const bool areas = viewMode == eAreaView || viewMode == eAreaSumView;
    const bool stacked = viewMode == eAreaSumView;
    QVector<double> runningSum;
    bool withXColumn = false;
    for (int i = 0; i < seriesCount; ++i) {
        int a = 0;
        QColor color;
        withXColumn = false;
        if (i < selection.size()) {
            const auto& record = selection.at(i);
            a = record.axis;
            highestAxis = std::max(highestAxis, a);
            withXColumn = record.xColumn != nullptr;
            color = record.color;
            graph->setAxisTitle(a, record.yLegend);
            if (withXColumn)
                graph->setAxisTitle(QwtPlot::xBottom, record.xLegend);
        } else {
            highestAxis = 0;
            if (colorRamp)
                color = colorRamp->getColor(i, seriesCount);
        }
        const GKTSDescription* description = getSerieDescription(i);
        if (adjustLimitsMode == eLimitsToAllObjects && description
            && description->getMaximum() >= description->getMinimum()) {
            widen(a, description->getMinimum(), description->getMaximum());
            fixed[a] = axisMax[a] > axisMin[a];
        }
        const QVector<double>& series = values.at(i);
        const QVector<double>& spread = deviations.value(i);
        const int n = series.size();
        if (stacked && i == 0)
            runningSum = QVector<double>(n, 0.0);
        QVector<double> x(n), y(n), upper(n), lower(n);
        int drawn = 0;
        NullState state = eNoNullSeen;
        double sum = 0;
        for (int j = 0; j < n; ++j) {
            double value = series.at(j);
            if (stacked && j < runningSum.size()) {
                value += runningSum.at(j);
                runningSum[j] = value;
            }
            y[j] = value;
            x[j] = withXColumn ? xValues.at(i).value(j) : j;
            const bool band = !stacked && j < spread.size();
            upper[j] = band ? value + spread.at(j) : value;
            lower[j] = band ? value - spread.at(j) : value;
            if (description && description->isNull(value)) {
                if (state == eNoNullSeen)
                    state = eOnlyTrailing;
            } else {
                widen(a, lower[j], upper[j]);
                if (stacked)
                    axisMin[a] = 0;
                ++drawn;
                if (state == eOnlyTrailing)
                    state = eFollowedByValues;
            }
        }
        const int points = state == eOnlyTrailing ? drawn : n;
        for (int j = 0; j < points; ++j)
            sum += series.at(j);

        auto curve = new QwtPlotCurve(seriesNames.value(i));
        curve->setYAxis(a == 1 ? QwtPlot::yRight : QwtPlot::yLeft);
        curve->setRenderHint(QwtPlotItem::RenderAntialiased);
        curve->setPen(QPen(color));
        if (areas) {
            curve->setBrush(QBrush(color));
            curve->setZ(10000 - i);
        }
        curve->setStyle(withXColumn ? QwtPlotCurve::Dots : GKCurveStyle(graphCurveStyle));
        if (symbolStyle == QwtSymbol::NoSymbol || areas)
            curve->setSymbol(new QwtSymbol(QwtSymbol::NoSymbol, QBrush(color), QPen(color), QSize(1, 1)));
        else
            curve->setSymbol(new QwtSymbol(symbolStyle, QBrush(color), QPen(color), QSize(8, 8)));
        curve->setSamples(x.mid(0, points), y.mid(0, points));
        curve->attach(graph);

        if (!stacked && showDeviation && !spread.isEmpty()) {
            for (const QVector<double>* band : { &upper, &lower }) {
                auto edge = new QwtPlotCurve(QString());
                edge->setYAxis(curve->yAxis());
                edge->setPen(QPen(color));
                edge->setStyle(QwtPlotCurve::Lines);
                edge->setSymbol(new QwtSymbol(QwtSymbol::NoSymbol, QBrush(color), QPen(color), QSize(1, 1)));
                edge->setItemAttribute(QwtPlotItem::Legend, false);
                edge->setSamples(x.mid(0, points), band->mid(0, points));
                edge->attach(graph);
            }
        }
        // A series with no point drawn has no mean to show.
        if (showMean && points > 0) {
            auto marker = new QwtPlotMarker();
            marker->setYAxis(curve->yAxis());
            marker->setLineStyle(QwtPlotMarker::HLine);
            marker->setLinePen(QPen(QBrush(color), 0, Qt::DashDotLine, Qt::SquareCap, Qt::BevelJoin));
            marker->setLabelAlignment(Qt::AlignRight | Qt::AlignBottom);
            marker->setValue(0, sum / points);
            marker->attach(graph);
        }
    }

    QwtScaleDraw* current = graph->axisScaleDraw(QwtPlot::xBottom);
    auto timeScale = dynamic_cast<GKTimeSeriesScaleDraw*>(current);
    if (withXColumn) {
        deviationCheck->setChecked(false);
        meanCheck->setChecked(false);
        deviationCheck->setEnabled(false);
        meanCheck->setEnabled(false);
        if (timeScale) {
            auto plain = new QwtScaleDraw();
            graph->setAxisScaleDraw(QwtPlot::xBottom, plain);
            picker->setXBottomScale(plain);
        }
    } else {
        deviationCheck->setEnabled(true);
        meanCheck->setEnabled(true);
        if (!timeScale) {
            timeScale = new GKTimeSeriesScaleDraw();
            if (mode == eDataMode)
                timeScale->useLabels(labels);
            graph->setAxisScaleDraw(QwtPlot::xBottom, timeScale);
            picker->setXBottomScale(timeScale);
        }
        timeScale->setUseLabels(true);
        if (mode == eObjectMode && autoScale)
            timeScale->useTimes(from, to, intervalMs);
    }
    for (int a = 0; a < 4; ++a) {
        if (fixed[a] && axisMax[a] > axisMin[a])
            graph->setAxisScale(a, axisMin[a], axisMax[a]);
        else
            graph->setAxisAutoScale(a);
    }
    if (!xTitle.isEmpty())
        graph->setAxisTitle(QwtPlot::xBottom, xTitle);
    if (!yTitle.isEmpty())
        graph->setAxisTitle(QwtPlot::yLeft, yTitle);
    graph->enableAxis(QwtPlot::yRight, highestAxis >= 1);
    if (!graph->legend())
        graph->insertLegend(new QwtLegend(), QwtPlot::BottomLegend, -1);
    regressionLineFrame->hide();
    graph->replot();
}

void GTimeSeriesObjectWidget::fillGraphVersus()
{
    if (auto timeScale = dynamic_cast<GKTimeSeriesScaleDraw*>(graph->axisScaleDraw(QwtPlot::xBottom))) {
        timeScale->notUseTimes();
        timeScale->setUseLabels(false);
    }
    graph->insertLegend(nullptr, QwtPlot::BottomLegend, -1);
    regressionLineFrame->show();
    if (values.size() == 2) {
        graph->setTitle(QString());
        picker->setRegressionMode(true);
        regressionContainer.setData(values.at(0), values.at(1), regressionObjects, 0.95f);
        regressionContainer.setExtraData(gehValues, theilValues);
        regressionContainer.fillGraph(graph, picker, seriesNames.at(0), seriesNames.at(1));
        for (QwtPlotItem* item : graph->itemList()) {
            const QString title = item->title().text();
            if (title.startsWith(QLatin1String("y = ")))
                regressionLineLabel->setText(title);
        }
        return;
    }
    // Earlier curves would otherwise stay under the message, which no legend shows: clear the plot and
    // give the message as its title.
    const QString message = tr("Regression can only be calculated between two time series.");
    clearPlot(graph);
    auto curve = new QwtPlotCurve(message);
    curve->attach(graph);
    graph->setTitle(message);
    graph->replot();
    regressionLineLabel->clear();
}
