#include "gui/timeseries/GTimeSeriesObjectWidget.h"

#include "gui/mainwindow/GGui.h"
#include "gui/timeseries/GKQwtCompat.h"
#include "gui/timeseries/GKTimeSeriesScaleDraw.h"
#include "gui/timeseries/GMinMaxLimits.h"
#include "gui/timeseries/GTimeSeriesPlotPicker.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObject.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKGeoObject.h"
#include "kernel/scenario/GKTSDescription.h"
#include "kernel/scenario/GKTimeSerie.h"
#include "kernel/scene/GKColorRamp.h"

#include <QMenu>
#include <QSignalBlocker>
#include <QTabWidget>
#include <qwt_legend.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_draw.h>

#include <algorithm>

bool GTimeSeriesObjectWidget::showDeviation = false;
bool GTimeSeriesObjectWidget::useDate = false;
bool GTimeSeriesObjectWidget::showMean = false;
bool GTimeSeriesObjectWidget::checkTheils = true;
GKModel* GTimeSeriesObjectWidget::previousModel = nullptr;
GTimeSeriesObjectWidget::GTimeSeriesObjectWidgetViewMode GTimeSeriesObjectWidget::previousViewMode
    = GTimeSeriesObjectWidget::eGraphView;
QMap<GKType*, GTimeSeriesObjectWidget::AdjustLimitsMode> GTimeSeriesObjectWidget::previousAdjustLimitsMode;
QMap<GKType*, QVector<GKColumn*>> GTimeSeriesObjectWidget::previousColumnsValues;
QMap<QString, QString> GTimeSeriesObjectWidget::selectorSettings;
QMap<QString, QPair<double, double>> GTimeSeriesObjectWidget::settings;

void GTimeSeriesObjectWidget::resetStaticSettings()
{
    showDeviation = false;
    useDate = false;
    showMean = false;
    checkTheils = true;
    previousModel = nullptr;
    previousViewMode = eGraphView;
    previousAdjustLimitsMode.clear();
    previousColumnsValues.clear();
    selectorSettings.clear();
    settings.clear();
}

GTimeSeriesObjectWidget::GTimeSeriesObjectWidget(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , model(nullptr)
    , mode(eObjectMode)
    , viewMode(eGraphView)
    , maxNumberOfTimeSeries(10)
    , object(nullptr)
    , picker(nullptr)
    , showTheils(true)
    , passesMidnight(false)
    , colorRamp(nullptr)
    , tabWidget(nullptr)
    , pagePresent(true)
    , adjustLimitsMode(eLimitsToThisObject)
    , copyTableAction(nullptr)
    , copyTheilsAction(nullptr)
    , snapshotAction(nullptr)
    , limitsToThisObjectAction(nullptr)
    , limitsToAllObjectsAction(nullptr)
    , limitsUserDefinedAction(nullptr)
    , setLimitsAction(nullptr)
    , intervalMs(0)
    , axisMin { 1, 1, 1, 1 }
    , axisMax { 0, 0, 0, 0 }
    , symbolStyle(QwtSymbol::Rect)
    , autoScale(true)
    , graphCurveStyle(-1)
    , filter(nullptr)
    , filterData(nullptr)
    , hideGEHAndTheilActions(false)
{
    setupUi(this);
    createButtonMenu();

    auto scaleDraw = new GKTimeSeriesScaleDraw();
    graph->setAxisScaleDraw(QwtPlot::xBottom, scaleDraw);
    graph->setCanvasBackground(Qt::white);
    graph->setFrameStyle(QFrame::NoFrame);
    if (auto canvas = qobject_cast<QwtPlotCanvas*>(graph->canvas()))
        canvas->setFrameStyle(QFrame::NoFrame);
    picker = new GTimeSeriesPlotPicker(QwtPlot::xBottom, QwtPlot::yLeft, 1, QwtPicker::NoRubberBand,
        QwtPicker::AlwaysOn, graph->canvas(), scaleDraw);
    picker->setTrackerPen(QPen(Qt::black));

    colorRamp = GKColorRamp::getRamp(QStringLiteral("TIME_SERIES_WIDGET"));
    if (!colorRamp)
        colorRamp = GKColorRamp::getRamp(QStringLiteral("HSV_RED_YELLOW_GREEN"));

    for (QCheckBox* box : { deviationCheck, dateCheck, meanCheck, theilCheck }) {
        const QSignalBlocker blocker(box);
        box->setChecked(box == deviationCheck ? showDeviation
                : box == dateCheck            ? useDate
                : box == meanCheck            ? showMean
                                              : checkTheils);
    }

    connect(graphButton, &QToolButton::clicked, this, &GTimeSeriesObjectWidget::graphMode);
    connect(areaButton, &QToolButton::clicked, this, &GTimeSeriesObjectWidget::areaMode);
    connect(areaSumButton, &QToolButton::clicked, this, &GTimeSeriesObjectWidget::areaSumMode);
    connect(regressionButton, &QToolButton::clicked, this, &GTimeSeriesObjectWidget::regressionMode);
    connect(tableButton, &QToolButton::clicked, this, &GTimeSeriesObjectWidget::tableMode);
    connect(dataButton, &QToolButton::clicked, this, &GTimeSeriesObjectWidget::showTimeSeriesSelector);
    connect(nextButton, &QToolButton::clicked, this, &GTimeSeriesObjectWidget::nextColumn);
    connect(previousButton, &QToolButton::clicked, this, &GTimeSeriesObjectWidget::previousColumn);
    for (QCheckBox* box : { deviationCheck, meanCheck, dateCheck, theilCheck })
        connect(box, &QCheckBox::clicked, this, &GTimeSeriesObjectWidget::settingsChanged);
    connect(actionButton, &QPushButton::pressed, this, &GTimeSeriesObjectWidget::actionPressed);
    connect(table, &QTableView::clicked, this,
        qOverload<const QModelIndex&>(&GTimeSeriesObjectWidget::objectInTableSelected));
    for (QToolButton* button :
        { dataButton, graphButton, areaButton, areaSumButton, regressionButton, tableButton })
        button->setCheckable(true);
    regressionButton->hide();
    // The table view comes with the table, copy and snapshot actions.
    tableButton->hide();
}

GTimeSeriesObjectWidget::~GTimeSeriesObjectWidget() = default;

// ---- embedding ----

void GTimeSeriesObjectWidget::setObject(GKObject* value)
{
    mode = eObjectMode;
    object = value;
    model = value ? value->getModel() : nullptr;
    timeSeriesSelectorWidget->setObject(value);
    if (!value)
        return;
    if (value->getType() && selectorSettings.contains(value->getType()->getName()))
        timeSeriesSelectorWidget->fromString(selectorSettings.value(value->getType()->getName()));
    if (model == previousModel && previousAdjustLimitsMode.contains(value->getType()))
        adjustLimitsMode = previousAdjustLimitsMode.value(value->getType());
    if (QWidget* page = parentWidget()) {
        if (QWidget* stack = page->parentWidget())
            tabWidget = qobject_cast<QTabWidget*>(stack->parentWidget());
    }
    selection = timeSeriesSelectorWidget->getSelection();
    timeSeriesSelectorWidget->initUpdates();
    if (!selection.isEmpty() && selection.first().yColumn) {
        fillValues();
    } else if (tabWidget) {
        const int index = tabWidget->indexOf(parentWidget());
        if (index >= 0)
            tabWidget->removeTab(index);
        pagePresent = false;
    }
    if (model == previousModel)
        useStaticSettings();
    if (pagePresent) {
        if (values.isEmpty())
            showTimeSeriesSelector();
        else
            fillWidgets();
    }
}

void GTimeSeriesObjectWidget::update()
{
    if (!tabWidget || (pagePresent && !timeSeriesSelectorWidget->updateNeeded()))
        return;
    timeSeriesSelectorWidget->update();
    selection = timeSeriesSelectorWidget->getSelection();
    timeSeriesSelectorWidget->initUpdates();
    if (!pagePresent && !selection.isEmpty() && selection.first().yColumn) {
        tabWidget->addTab(parentWidget(), tr("Time Series"));
        pagePresent = true;
    }
    if (fillValues()) {
        if (widgetStack->currentWidget() == selectorPage)
            showTimeSeriesSelector();
        else
            fillWidgets();
    } else {
        showTimeSeriesSelector();
    }
}

void GTimeSeriesObjectWidget::clearSeries()
{
    values.clear();
    xValues.clear();
    columns.clear();
    deviations.clear();
    descriptions.clear();
    seriesNames.clear();
}

void GTimeSeriesObjectWidget::clear()
{
    clearSeries();
    labels.clear();
    fillGraphVersus();
    fillGraphNormal();
    fillTable();
}

void GTimeSeriesObjectWidget::addData(GKColumn* column, const QString& name,
    const QVector<QString>& newLabels, const QVector<double>& newValues)
{
    if (column)
        columns.append(column);
    values.append(newValues);
    deviations.append(QVector<double>(newValues.size(), 0.0));
    xValues.append(QVector<double>());
    descriptions.append(nullptr);
    seriesNames.append(name);
    const int c = newLabels.size();
    if (labels.size() < c)
        labels.resize(c);
    std::copy(newLabels.cbegin(), newLabels.cend(), labels.begin());
    // Room after the last label, so that the last position is not drawn on the plot's edge.
    if (c > 0) {
        const int rest = c % 10;
        if (rest == 0)
            labels.append(QString());
        else if (rest >= 2)
            labels.append(QVector<QString>(12 - rest));
    }
    if (auto scaleDraw = dynamic_cast<GKTimeSeriesScaleDraw*>(graph->axisScaleDraw(QwtPlot::xBottom)))
        scaleDraw->useLabels(labels);
    if (mode == eObjectMode) {
        for (QToolButton* button : { areaButton, areaSumButton, dataButton, nextButton, previousButton })
            button->hide();
        mode = eDataMode;
    }
    fillWidgets();
}

void GTimeSeriesObjectWidget::setRegressionObjects(const QVector<GKObject*>& objects)
{
    if (!objects.isEmpty() && objects.first())
        model = objects.first()->getModel();
    regressionObjects = objects;
    picker->setPointObjects(objects);
}

void GTimeSeriesObjectWidget::setGraphLabels(const QString& x, const QString& y)
{
    xTitle = x;
    yTitle = y;
}

void GTimeSeriesObjectWidget::hideDeviation()
{
    deviationCheck->hide();
}

void GTimeSeriesObjectWidget::hideDate()
{
    dateCheck->hide();
}

void GTimeSeriesObjectWidget::hideMean()
{
    meanCheck->hide();
}

void GTimeSeriesObjectWidget::hideTheils()
{
    theilCheck->hide();
    theilsTable->hide();
    showTheils = false;
}

void GTimeSeriesObjectWidget::enableRegression()
{
    regressionButton->show();
}

void GTimeSeriesObjectWidget::selectObjectInTable(GKObject* target)
{
    const int row = regressionContainer.getRow(table->model(), target);
    if (row >= 0)
        table->selectRow(row);
}

void GTimeSeriesObjectWidget::objectInTableSelected(const QModelIndex& index)
{
    if (regressionButton->isHidden())
        return;
    auto geo = dynamic_cast<GKGeoObject*>(regressionContainer.getObject(table->model(), index));
    if (!geo)
        return;
    if (geo->getModel() && geo->getModel()->getGui())
        geo->getModel()->getGui()->pan(geo);
    emit objectInTableSelected(geo);
}

void GTimeSeriesObjectWidget::editionAccepted()
{
    setStaticSettings();
}

void GTimeSeriesObjectWidget::editionCancelled()
{
    setStaticSettings();
}

void GTimeSeriesObjectWidget::setFilter(bool (*function)(GKColumn*, void*), void* data)
{
    filter = function;
    filterData = data;
}

QwtScaleDraw* GTimeSeriesObjectWidget::getXAxisScaleDraw() const
{
    return graph->axisScaleDraw(QwtPlot::xBottom);
}

QwtScaleDraw* GTimeSeriesObjectWidget::getYAxisScaleDraw() const
{
    return graph->axisScaleDraw(QwtPlot::yLeft);
}

void GTimeSeriesObjectWidget::setMode(GTimeSeriesObjectWidgetMode newMode)
{
    if (newMode == eDataMode) {
        for (QToolButton* button : { areaButton, areaSumButton, dataButton, nextButton, previousButton })
            button->hide();
    }
    mode = newMode;
}

void GTimeSeriesObjectWidget::setInitialTimeSeries(GKType* type, const QVector<GKColumn*>& list)
{
    previousColumnsValues[type] = list;
}

QVector<GKColumn*> GTimeSeriesObjectWidget::getColumns()
{
    QVector<GKColumn*> result;
    if (!object || !object->getType())
        return result;
    for (GKColumn* column : object->getType()->getColumns(GKType::eSearchInSuperTypes, true))
        if (!filter || filter(column, filterData))
            result.append(column);
    return result;
}

const GKTSDescription* GTimeSeriesObjectWidget::getSerieDescription(int index)
{
    return index >= 0 && index < descriptions.size() ? descriptions.at(index) : nullptr;
}

bool GTimeSeriesObjectWidget::isNull(int index, double value)
{
    const GKTSDescription* description = getSerieDescription(index);
    return description && description->isNull(value);
}

// ---- settings kept between widgets ----

void GTimeSeriesObjectWidget::setStaticSettings()
{
    if (!object)
        return;
    GKType* type = object->getType();
    if (!columns.isEmpty())
        previousColumnsValues[type] = columns;
    previousAdjustLimitsMode[type] = adjustLimitsMode;
    previousModel = object->getModel();
    previousViewMode = viewMode;
    if (type)
        selectorSettings[type->getName()] = timeSeriesSelectorWidget->toString();
}

void GTimeSeriesObjectWidget::useStaticSettings()
{
    if (!object || previousColumnsValues.value(object->getType()).isEmpty())
        return;
    switch (previousViewMode) {
    case eGraphView:
        graphMode();
        break;
    case eRegressionView:
        regressionMode();
        break;
    case eTableView:
        tableMode();
        break;
    case eAreaView:
        areaMode();
        break;
    case eAreaSumView:
        areaSumMode();
        break;
    }
}

// ---- views ----

void GTimeSeriesObjectWidget::checkOnly(QToolButton* button)
{
    for (QToolButton* each :
        { graphButton, areaButton, areaSumButton, regressionButton, tableButton, dataButton })
        each->setChecked(each == button);
}

void GTimeSeriesObjectWidget::fillWidgets()
{
    checkOnly(nullptr);
    showDeviation = deviationCheck->isChecked();
    showMean = meanCheck->isChecked();
    checkTheils = theilCheck->isChecked();
    switch (viewMode) {
    case eRegressionView:
        regressionButton->setChecked(true);
        theilCheck->hide();
        widgetStack->setCurrentIndex(0);
        fillGraphVersus();
        break;
    case eGraphView:
    case eAreaView:
    case eAreaSumView:
        (viewMode == eGraphView         ? graphButton
                : viewMode == eAreaView ? areaButton
                                        : areaSumButton)
            ->setChecked(true);
        theilCheck->hide();
        widgetStack->setCurrentIndex(0);
        fillGraphNormal();
        break;
    case eTableView: {
        tableButton->setChecked(true);
        const bool theils = values.size() == 2 && showTheils;
        theilCheck->setVisible(theils);
        theilsTable->setVisible(theils && theilCheck->isChecked());
        widgetStack->setCurrentIndex(1);
        fillTable();
        break;
    }
    }
    createButtonMenu();
}

void GTimeSeriesObjectWidget::switchView(GTimeSeriesObjectWidgetViewMode view)
{
    applyTimeSeriesSelector();
    viewMode = view;
    checkOnly(view == eGraphView      ? graphButton
            : view == eAreaView       ? areaButton
            : view == eAreaSumView    ? areaSumButton
            : view == eRegressionView ? regressionButton
                                      : tableButton);
    fillWidgets();
}

void GTimeSeriesObjectWidget::graphMode()
{
    switchView(eGraphView);
}

void GTimeSeriesObjectWidget::areaMode()
{
    switchView(eAreaView);
}

void GTimeSeriesObjectWidget::areaSumMode()
{
    switchView(eAreaSumView);
}

void GTimeSeriesObjectWidget::regressionMode()
{
    switchView(eRegressionView);
}

void GTimeSeriesObjectWidget::tableMode()
{
    switchView(eTableView);
}

void GTimeSeriesObjectWidget::showTimeSeriesSelector()
{
    widgetStack->setCurrentWidget(selectorPage);
    checkOnly(dataButton);
}

void GTimeSeriesObjectWidget::applyTimeSeriesSelector()
{
    if (mode == eDataMode)
        return;
    selection = timeSeriesSelectorWidget->getSelection();
    timeSeriesSelectorWidget->initUpdates();
    fillValues();
    fillWidgets();
}

void GTimeSeriesObjectWidget::nextColumn()
{
    if (mode == eDataMode)
        return;
    timeSeriesSelectorWidget->nextColumn();
    applyTimeSeriesSelector();
}

void GTimeSeriesObjectWidget::previousColumn()
{
    if (mode == eDataMode)
        return;
    timeSeriesSelectorWidget->previousColumn();
    applyTimeSeriesSelector();
}

void GTimeSeriesObjectWidget::settingsChanged()
{
    // Data-mode series were handed in and cannot be gathered again: only redraw them.
    if (mode == eObjectMode)
        fillValues();
    fillWidgets();
}

// ---- action menu and limits ----

void GTimeSeriesObjectWidget::createButtonMenu()
{
    auto menu = new QMenu(actionButton);
    // The statistics, table copies and snapshots come with their own views.
    copyTableAction = nullptr;
    copyTheilsAction = nullptr;
    snapshotAction = nullptr;
    QMenu* limits = menu->addMenu(QCoreApplication::translate("General", "Adjust Limits"));
    limitsToThisObjectAction = limits->addAction(tr("To this object"));
    limitsToAllObjectsAction = limits->addAction(tr("To all objects"));
    limitsUserDefinedAction = limits->addAction(tr("User defined"));
    setLimitsAction = limits->addAction(tr("Set Limits..."));
    for (QAction* action :
        { limitsToThisObjectAction, limitsToAllObjectsAction, limitsUserDefinedAction, setLimitsAction })
        connect(action, &QAction::triggered, this, &GTimeSeriesObjectWidget::executeActionMenu);
    QMenu* previous = actionButton->menu();
    actionButton->setMenu(menu);
    if (previous && previous != menu)
        previous->deleteLater();
}

void GTimeSeriesObjectWidget::executeActionMenu()
{
    QObject* action = sender();
    if (action == copyTableAction && copyTableAction) {
        copy();
    } else if (action == copyTheilsAction && copyTheilsAction) {
        copyTheilsData();
    } else if (action == snapshotAction && snapshotAction) {
        copySnapshot();
    } else if (action == limitsToThisObjectAction || action == limitsToAllObjectsAction
        || action == limitsUserDefinedAction) {
        adjustLimitsMode = action == limitsToThisObjectAction ? eLimitsToThisObject
            : action == limitsToAllObjectsAction              ? eLimitsToAllObjects
                                                              : eLimitsUserDefined;
        fillWidgets();
    } else if (action == setLimitsAction) {
        setLimits();
    }
}

void GTimeSeriesObjectWidget::setLimits()
{
    double minimum = axisMin[QwtPlot::yLeft];
    double maximum = axisMax[QwtPlot::yLeft];
    if (!GKAskLimits(this, minimum, maximum, true))
        return;
    adjustLimitsMode = eLimitsUserDefined;
    minMaxChanged(minimum, maximum);
}

void GTimeSeriesObjectWidget::minMaxChanged(double minimum, double maximum)
{
    if (!(minimum < maximum))
        return;
    graph->setAxisScale(QwtPlot::yLeft, minimum, maximum);
    if (mode == eDataMode) {
        for (const QString& label : qAsConst(labels))
            settings[label] = qMakePair(minimum, maximum);
    } else if (const GKTSDescription* description = getSerieDescription(0)) {
        settings[description->getUniqueName()] = qMakePair(minimum, maximum);
    }
    fillWidgets();
}

// The table view, its copies and the statistics come later.
void GTimeSeriesObjectWidget::fillTable() { }

void GTimeSeriesObjectWidget::copyTheilsData() { }

void GTimeSeriesObjectWidget::copy() { }

void GTimeSeriesObjectWidget::copySnapshot() { }

void GTimeSeriesObjectWidget::calculateGEH(bool) { }

void GTimeSeriesObjectWidget::calculateTheil(bool) { }
