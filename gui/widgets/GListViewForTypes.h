#pragma once
// The types list of the main window (least form: the names of the model's types).

#include "gui/vrxgui_export.h"

#include <QListWidget>

class GGui;
class GKModel;

class VRXGUI_EXPORT GListViewForTypes : public QListWidget
{
    Q_OBJECT
public:
    GListViewForTypes(GGui* gui, QWidget* parent = nullptr);
    ~GListViewForTypes() override;

    void setModel(GKModel& model);
    void clear();

private:
    GGui* gui;
};
