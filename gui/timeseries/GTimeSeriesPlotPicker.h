#pragma once
// The mouse companion of the time-series plots: tells what lies under the cursor (the object of an x
// position, or in regression mode the nearest plotted point), pans the view to a clicked object and
// offers "Pan to Object" and "Properties" on the right button.

#include "gui/timeseries/GKQwtCompat.h"
#include "gui/vrxgui_export.h"

#include <QPair>
#include <QVector>
#include <qwt_plot_picker.h>

class GKObject;
class QAction;
class QwtScaleDraw;

class VRXGUI_EXPORT GTimeSeriesPlotPicker : public QwtPlotPicker
{
    Q_OBJECT
public:
    GTimeSeriesPlotPicker(int xAxis, int yAxis, int selectionFlags, QwtPicker::RubberBand rubberBand,
        QwtPicker::DisplayMode trackerMode, QWidget* canvas, QwtScaleDraw* xBottomScale);
    ~GTimeSeriesPlotPicker() override;

    void setRegressionMode(bool value) { regressionMode = value; }
    bool getRegressionMode() const { return regressionMode; }
    void setXBottomScale(QwtScaleDraw* value) { xBottomScale = value; }
    QwtScaleDraw* getXBottomScale() const { return xBottomScale; }
    /// The object of each whole x position, or of each point in regression mode.
    void setPointObjects(const QVector<GKObject*>& objects) { pointObjects = objects; }
    void setPointValues(const QVector<double>& x, const QVector<double>& y)
    {
        pointXValues = x;
        pointYValues = y;
    }
    void showGraphContextMenu(const QPoint& pos);

    /// The tracker text of a point in plot coordinates.
    QwtText trackerTextF(const QPointF& point) const override;
    /// Object and index at the nearest whole x; the object is null outside the objects.
    QPair<GKObject*, int> getObjectInX(const QPointF& point) const;
    /// Object and index of the first nearest point under 5 pixels (Manhattan); (null, -1) when none.
    QPair<GKObject*, int> getObject(const QPointF& point) const;

public slots:
    void selectItem(const QwtDoublePoint& point);
    void executeMenuAction();

protected:
    void widgetMouseReleaseEvent(QMouseEvent* event) override;

private:
    /// The object under a plot point, by the way the mode finds it.
    GKObject* objectAt(const QPointF& point) const;

    QVector<double> pointXValues;
    QVector<double> pointYValues;
    QVector<GKObject*> pointObjects;
    QAction* propertiesAction;
    QAction* panAction;
    QwtScaleDraw* xBottomScale;
    bool regressionMode;
};
