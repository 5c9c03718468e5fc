#pragma once
// The chart panel of time series: the series an object's editor picks in its selector, brought onto one
// time grid and drawn as lines, areas, stacked areas or a regression graph; or series of values per
// object handed in by a caller (data mode).

#include "gui/scenarioeditors/GKRegressionContainer.h"
#include "gui/timeseries/GKTimeSeriesSelectorWidget.h"
#include "gui/vrxgui_export.h"
#include "kernel/core/GKContext.h"
#include "kernel/scenario/GKTimeDuration.h"
#include "ui_GQTTimeSeriesObjectWidget.h"

#include <QDateTime>
#include <QMap>
#include <QPair>
#include <QString>
#include <QVector>
#include <QWidget>
#include <qwt_symbol.h>

class GKColorRamp;
class GKColumn;
class GKGeoObject;
class GKModel;
class GKObject;
class GKTimeSerie;
class GKTSDescription;
class GKType;
class GTimeSeriesPlotPicker;
class QAction;
class QTabWidget;
class QwtScaleDraw;

class VRXGUI_EXPORT GTimeSeriesObjectWidget : public QWidget, public Ui::GQTTimeSeriesObjectWidget
{
    Q_OBJECT
public:
    enum GTimeSeriesObjectWidgetMode { eObjectMode = 0, eDataMode = 1 };
    enum GTimeSeriesObjectWidgetViewMode {
        eGraphView = 0,
        eRegressionView = 1,
        eTableView = 2,
        eAreaView = 3,
        eAreaSumView = 4
    };
    enum AdjustLimitsMode { eLimitsToThisObject = 0, eLimitsToAllObjects = 1, eLimitsUserDefined = 2 };

    explicit GTimeSeriesObjectWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~GTimeSeriesObjectWidget() override;

    /// Object mode: shows the series the selector picks for the object.
    void setObject(GKObject* object);
    GKObject* getObject() const { return object; }
    /// Re-reads the object's series when the selector sees new data; shows the tab again when series
    /// appeared.
    void update();
    void clear();
    /// Data mode: one series of values, one per labelled position.
    void addData(
        GKColumn* column, const QString& name, const QVector<QString>& labels, const QVector<double>& values);
    void setRegressionObjects(const QVector<GKObject*>& objects);
    void setGraphLabels(const QString& xTitle, const QString& yTitle);
    void setGraphText(const QString& text) { graphText = text; }
    /// -1 lines, else a curve style as the charts number them (2 sticks).
    void setGraphCurveStyle(int style) { graphCurveStyle = style; }
    void hideDeviation();
    void hideDate();
    void hideMean();
    void hideTheils();
    void hideGEHAndTheil() { hideGEHAndTheilActions = true; }
    void enableRegression();
    void selectObjectInTable(GKObject* object);
    void setPagePresent(bool value) { pagePresent = value; }
    bool getPagePresent() const { return pagePresent; }
    void editionAccepted();
    void editionCancelled();
    void setFilter(bool (*function)(GKColumn*, void*), void* data);
    void setAutoScale(bool value) { autoScale = value; }
    void setSymbolStyle(QwtSymbol::Style style) { symbolStyle = style; }
    QwtSymbol::Style getSymbolStyle() const { return symbolStyle; }
    QwtScaleDraw* getXAxisScaleDraw() const;
    QwtScaleDraw* getYAxisScaleDraw() const;
    GTimeSeriesPlotPicker* getPicker() { return picker; }
    void setMode(GTimeSeriesObjectWidgetMode newMode);
    GTimeSeriesObjectWidgetMode getMode() const { return mode; }
    GTimeSeriesObjectWidgetViewMode getCurrentViewMode() const { return viewMode; }
    AdjustLimitsMode getAdjustLimitsMode() const { return adjustLimitsMode; }
    unsigned int getMaxNumberOfTimeSeries() const { return maxNumberOfTimeSeries; }
    static void setInitialTimeSeries(GKType* type, const QVector<GKColumn*>& list);

    // What the views draw, as gathered last.
    const QVector<QVector<double>>& getValues() const { return values; }
    const QVector<QVector<double>>& getXValues() const { return xValues; }
    const QVector<QVector<double>>& getDeviations() const { return deviations; }
    const QVector<QString>& getSeriesNames() const { return seriesNames; }
    const QVector<QString>& getLabels() const { return labels; }
    const QDateTime& getFrom() const { return from; }
    const QDateTime& getTo() const { return to; }
    int getIntervalMs() const { return intervalMs; }
    bool getPassesMidnight() const { return passesMidnight; }
    double getAxisMin(int axis) const { return axisMin[axis]; }
    double getAxisMax(int axis) const { return axisMax[axis]; }
    GKTimeSeriesSelectorWidget* getSelector() const { return timeSeriesSelectorWidget; }

    /// Puts the process-wide settings back as a new process has them.
    static void resetStaticSettings();

public slots:
    void copy();
    void copySnapshot();
    void calculateGEH(bool);
    void calculateTheil(bool);

signals:
    void objectInTableSelected(GKGeoObject* object);

protected:
    void createButtonMenu();
    bool fillValues();
    void fillWidgets();
    void fillGraphNormal();
    void fillGraphVersus();
    void fillTable();
    void copyTheilsData();
    QVector<GKColumn*> getColumns();
    const GKTSDescription* getSerieDescription(int index);
    bool isNull(int index, double value);
    bool passMidnight(GKTimeSerie* serie);
    bool updateNeeded() { return false; }
    void setStaticSettings();
    void useStaticSettings();

private slots:
    void graphMode();
    void areaMode();
    void areaSumMode();
    void regressionMode();
    void tableMode();
    void showTimeSeriesSelector();
    void nextColumn();
    void previousColumn();
    void settingsChanged();
    void actionPressed() { }
    void objectInTableSelected(const QModelIndex& index);
    void executeActionMenu();
    void applyTimeSeriesSelector();
    void setLimits();
    void minMaxChanged(double minimum, double maximum);
    void changeMode() { fillWidgets(); }
    void adjustLimits(int) { fillWidgets(); }
    void copyData() { }
    void calculateGEH() { }
    void calculateTheil() { }

private:
    void switchView(GTimeSeriesObjectWidgetViewMode view);
    /// Drops the series and what belongs to each.
    void clearSeries();
    void checkOnly(QToolButton* button);
    /// The display value of a series at a grid time, with its deviation; the null value or -1 when none.
    double valueAt(const GKTimeSerie* serie, const GKColumn* column, const QDateTime& time, bool dateTimes,
        double* deviation) const;

    GKModel* model;
    GTimeSeriesObjectWidgetMode mode;
    GTimeSeriesObjectWidgetViewMode viewMode;
    unsigned int maxNumberOfTimeSeries;
    GKObject* object;
    GTimeSeriesPlotPicker* picker;
    bool showTheils;
    bool passesMidnight;
    GKContext context;
    GKTimeDuration interval;
    GKColorRamp* colorRamp;
    QTabWidget* tabWidget;
    bool pagePresent;
    QVector<QVector<double>> values;
    QVector<QVector<double>> xValues;
    QVector<QVector<double>> deviations;
    QVector<double> gehValues;
    QVector<double> theilValues;
    QVector<QString> seriesNames;
    QVector<QString> labels;
    QVector<const GKTSDescription*> descriptions;
    QVector<GKColumn*> columns;
    QVector<GKTimeSeriesSelectorWidget::GKTimeSeriesSelectorWidgetItem> selection;
    AdjustLimitsMode adjustLimitsMode;
    QAction* copyTableAction;
    QAction* copyTheilsAction;
    QAction* snapshotAction;
    QAction* limitsToThisObjectAction;
    QAction* limitsToAllObjectsAction;
    QAction* limitsUserDefinedAction;
    QAction* setLimitsAction;
    QDateTime from;
    QDateTime to;
    int intervalMs;
    double axisMin[4];
    double axisMax[4];
    QwtSymbol::Style symbolStyle;
    bool autoScale;
    QString xTitle;
    QString yTitle;
    int graphCurveStyle;
    QString graphText;
    GKRegressionContainer regressionContainer;
    QVector<GKObject*> regressionObjects;
    bool (*filter)(GKColumn*, void*);
    void* filterData;
    bool hideGEHAndTheilActions;

    static bool showDeviation;
    static bool useDate;
    static bool showMean;
    static bool checkTheils;
    static GKModel* previousModel;
    static GTimeSeriesObjectWidgetViewMode previousViewMode;
    static QMap<GKType*, AdjustLimitsMode> previousAdjustLimitsMode;
    static QMap<GKType*, QVector<GKColumn*>> previousColumnsValues;
    static QMap<QString, QString> selectorSettings;
    static QMap<QString, QPair<double, double>> settings;
};
