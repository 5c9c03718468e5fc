#pragma once
// The table view dock's widget (least form: it keeps the model it is given).

#include "gui/vrxgui_export.h"

#include <QTableWidget>

class GGui;
class GKModel;

class VRXGUI_EXPORT GKTableView : public QTableWidget
{
    Q_OBJECT
public:
    GKTableView(QWidget* parent, GGui* gui);
    ~GKTableView() override;

    void setModel(GKModel* model) { shown = model; }
    GKModel* getModel() const { return shown; }

private:
    GGui* gui;
    GKModel* shown;
};
