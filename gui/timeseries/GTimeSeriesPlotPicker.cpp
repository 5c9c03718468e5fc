#include "gui/timeseries/GTimeSeriesPlotPicker.h"

#include "gui/mainwindow/GGui.h"
#include "gui/views/GView.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObject.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKGeoObject.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"

#include <QAction>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <qwt_scale_draw.h>

#include <cmath>

namespace {
QString number(double value)
{
    return QLocale::system().toString(value, 'g', 6);
}

QString displayName(const GKObject* object)
{
    if (auto turning = dynamic_cast<const GKTurning*>(object)) {
        return GTimeSeriesPlotPicker::tr("From %1 to %2")
            .arg(turning->getOrigin() ? turning->getOrigin()->getId() : 0)
            .arg(turning->getDestination() ? turning->getDestination()->getId() : 0);
    }
    return object->getExtendedId();
}
} // namespace

GTimeSeriesPlotPicker::GTimeSeriesPlotPicker(int xAxis, int yAxis, int selectionFlags,
    QwtPicker::RubberBand rubberBand, QwtPicker::DisplayMode trackerMode, QWidget* canvas,
    QwtScaleDraw* xBottomScaleDraw)
    : QwtPlotPicker(xAxis, yAxis, rubberBand, trackerMode, canvas)
    , propertiesAction(nullptr)
    , panAction(nullptr)
    , xBottomScale(xBottomScaleDraw)
    , regressionMode(false)
{
    if (QwtPickerMachine* machine = GKPickerMachine(selectionFlags))
        setStateMachine(machine);
    connect(
        this, qOverload<const QPointF&>(&QwtPlotPicker::selected), this, &GTimeSeriesPlotPicker::selectItem);
}

GTimeSeriesPlotPicker::~GTimeSeriesPlotPicker() = default;

QPair<GKObject*, int> GTimeSeriesPlotPicker::getObjectInX(const QPointF& point) const
{
    // Halves round up: 2.5 is position 3, -0.5 position 0.
    const int index = int(std::floor(point.x() + 0.5));
    if (index >= 0 && index < pointObjects.size())
        return qMakePair(pointObjects.at(index), index);
    return qMakePair(static_cast<GKObject*>(nullptr), index);
}

QPair<GKObject*, int> GTimeSeriesPlotPicker::getObject(const QPointF& point) const
{
    QPair<GKObject*, int> result(nullptr, -1);
    const int n = pointXValues.size();
    if (n == 0 || pointYValues.size() != n || pointObjects.size() != n)
        return result;
    const QPoint cursor = transform(point);
    int best = 5;
    for (int i = 0; i < n; ++i) {
        const int distance
            = (transform(QPointF(pointXValues.at(i), pointYValues.at(i))) - cursor).manhattanLength();
        if (distance < best) {
            best = distance;
            result = qMakePair(pointObjects.at(i), i);
        }
    }
    return result;
}

GKObject* GTimeSeriesPlotPicker::objectAt(const QPointF& point) const
{
    return regressionMode ? getObject(point).first : getObjectInX(point).first;
}

QwtText GTimeSeriesPlotPicker::trackerTextF(const QPointF& point) const
{
    if (regressionMode) {
        const QPair<GKObject*, int> found = getObject(point);
        if (!found.first)
            return QwtText();
        return QwtText(
            QStringLiteral("%1 %2: %3, %4")
                .arg(found.first->getType() ? found.first->getType()->getExternalName() : QString(),
                    displayName(found.first), number(pointXValues.at(found.second)),
                    number(pointYValues.at(found.second))));
    }
    if (GKObject* object = getObjectInX(point).first) {
        return QwtText(QStringLiteral("%1 %2: %3")
                           .arg(object->getType() ? object->getType()->getExternalName() : QString(),
                               displayName(object), number(point.y())));
    }
    if (xBottomScale) {
        const QString label = xBottomScale->label(point.x()).text();
        return QwtText(
            QStringLiteral("%1, %2").arg(label.isEmpty() ? number(point.x()) : label, number(point.y())));
    }
    return QwtPlotPicker::trackerTextF(point);
}

void GTimeSeriesPlotPicker::selectItem(const QwtDoublePoint& point)
{
    auto object = dynamic_cast<GKGeoObject*>(objectAt(point));
    if (object && object->getModel() && object->getModel()->getGui())
        object->getModel()->getGui()->pan(object);
}

void GTimeSeriesPlotPicker::widgetMouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        showGraphContextMenu(event->pos());
    else
        QwtPlotPicker::widgetMouseReleaseEvent(event);
}

void GTimeSeriesPlotPicker::showGraphContextMenu(const QPoint& pos)
{
    auto object = dynamic_cast<GKGeoObject*>(objectAt(invTransform(pos)));
    if (!object)
        return;
    QWidget* canvas = parentWidget();
    QMenu menu(canvas);
    panAction = menu.addAction(tr("P&an to Object"));
    propertiesAction = menu.addAction(tr("&Properties"));
    for (QAction* action : { panAction, propertiesAction }) {
        action->setData(QVariant::fromValue(static_cast<void*>(static_cast<GKObject*>(object))));
        connect(action, &QAction::triggered, this, &GTimeSeriesPlotPicker::executeMenuAction);
    }
    menu.exec(canvas ? canvas->mapToGlobal(pos) : pos);
    panAction = nullptr;
    propertiesAction = nullptr;
}

void GTimeSeriesPlotPicker::executeMenuAction()
{
    auto action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    auto object = dynamic_cast<GKGeoObject*>(static_cast<GKObject*>(action->data().value<void*>()));
    GGui* gui = object && object->getModel() ? object->getModel()->getGui() : nullptr;
    if (!gui)
        return;
    GView* view = gui->getActiveView(nullptr);
    if (action == panAction) {
        if (view)
            view->panToObject(object);
    } else if (action == propertiesAction) {
        gui->editThis(view, object, nullptr);
    }
}
