#pragma once
// The legend dock (least form: the name of the view mode shown in the active view).

#include "gui/vrxgui_export.h"

#include <QLabel>

class GGui;
class GKViewMode;
class GView;

class VRXGUI_EXPORT GLegendWindow : public QLabel
{
    Q_OBJECT
public:
    explicit GLegendWindow(QWidget* parent = nullptr);
    ~GLegendWindow() override;

    void setGui(GGui* value) { gui = value; }
    void setMode(GView* view, GKViewMode* mode);
    GKViewMode* getMode() const { return mode; }

private:
    GGui* gui;
    GView* view;
    GKViewMode* mode;
};
