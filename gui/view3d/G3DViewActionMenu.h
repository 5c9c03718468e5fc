#pragma once
// The context menu of empty 3D-view space: copy a snapshot of the view, or close it.

#include "gui/framework/GKActionMenu.h"
#include "gui/vrxgui_export.h"

class QAction;

class VRXGUI_EXPORT G3DViewActionMenu : public GKActionMenu
{
    Q_OBJECT
public:
    G3DViewActionMenu();
    ~G3DViewActionMenu() override;

    void addMenus(QMenu* menu) override;

public slots:
    void executeAction() override;

private:
    QAction* copyAction = nullptr;
    QAction* closeAction = nullptr;
};
