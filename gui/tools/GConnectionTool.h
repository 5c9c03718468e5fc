#pragma once
// Connects two objects of a 2D view by dragging from one to the other: the drawer under the press is
// asked first and, when it declines, the drawer under the release is asked the other way round.

#include "gui/tools/GTool.h"
#include "gui/vrxgui_export.h"

#include <QMouseEvent>
#include <memory>

class VRXGUI_EXPORT GConnectionTool : public GTool
{
    Q_OBJECT
public:
    explicit GConnectionTool(GToolBar* toolBar);
    ~GConnectionTool() override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void cancel(bool switchedOff) override;

private:
    std::unique_ptr<QMouseEvent> press;
};
