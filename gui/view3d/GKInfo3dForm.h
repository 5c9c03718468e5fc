#pragma once
// The 3D information dock (least form: it keeps the main window and the model it is given).

#include "gui/vrxgui_export.h"

#include <QWidget>

class GGui;
class GKModel;

class VRXGUI_EXPORT GKInfo3dForm : public QWidget
{
    Q_OBJECT
public:
    explicit GKInfo3dForm(QWidget* parent = nullptr);
    ~GKInfo3dForm() override;

    void setGui(GGui* value) { gui = value; }
    void setModel(GKModel* value) { model = value; }

private:
    GGui* gui;
    GKModel* model;
};
