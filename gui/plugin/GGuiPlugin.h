#pragma once
// The GUI library's own plug-in (least form: it prepares and drops each model's GUI state in the
// registry and follows the selection with the sub-network creation button).

#include "gui/vrxgui_export.h"
#include "kernel/core/GKPlugin.h"

class VRXGUI_EXPORT GGuiPlugin : public GKPlugin
{
    Q_OBJECT
public:
    GGuiPlugin();
    ~GGuiPlugin() override;

    /// Prepares the model's drawer maps in the registry.
    void initModel(GKModel* model) override;
    /// Enables the sub-network creation button while exactly one polygon is selected.
    void docOpened(GGui* gui, GKModel* model) override;
    /// Stops following the selection and drops the model's menus, editor templates and drawers.
    void docClosed(GGui* gui, GKModel* model) override;
};

/// Created by the kernel when it starts from the GUI.
extern "C" VRXGUI_EXPORT GGuiPlugin* GGuiPluginFactory();
