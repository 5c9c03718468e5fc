#pragma once
// The time-series view of one object that editors embed in a tab page (least form: it keeps its
// object and whether its page is shown; no curves are drawn yet).

#include "gui/vrxgui_export.h"

#include <QWidget>

class GKObject;

class VRXGUI_EXPORT GTimeSeriesObjectWidget : public QWidget
{
    Q_OBJECT
public:
    explicit GTimeSeriesObjectWidget(QWidget* parent = nullptr);
    ~GTimeSeriesObjectWidget() override;

    void setObject(GKObject* object);
    GKObject* getObject() const { return object; }
    /// Refreshes the curves.
    void update();
    /// Copies the data shown to the clipboard.
    void copy();
    // The editor closes.
    void editionAccepted();
    void editionCancelled();
    /// Whether the widget's page is in its editor's tab widget.
    bool getPagePresent() const { return pagePresent; }
    void setPagePresent(bool value) { pagePresent = value; }

private:
    GKObject* object;
    bool pagePresent;
};
