#include "gui/timeseries/GTimeSeriesObjectWidget.h"

GTimeSeriesObjectWidget::GTimeSeriesObjectWidget(QWidget* parent)
    : QWidget(parent)
    , object(nullptr)
    , pagePresent(true)
{
}

GTimeSeriesObjectWidget::~GTimeSeriesObjectWidget() = default;

void GTimeSeriesObjectWidget::setObject(GKObject* value)
{
    object = value;
}

void GTimeSeriesObjectWidget::update()
{
    QWidget::update();
}

void GTimeSeriesObjectWidget::copy() { }

void GTimeSeriesObjectWidget::editionAccepted() { }

void GTimeSeriesObjectWidget::editionCancelled() { }
