#include "gui/plugin/GGuiPlugin.h"

#include "gui/framework/GKGUISystem.h"
#include "gui/mainwindow/GGui.h"
#include "gui/tools/GSelectionActionTool.h"
#include "kernel/core/GKModel.h"
#include "kernel/geometry/GKGeoModel.h"

namespace {
// The tool bar entry that creates a sub-network from a selected polygon.
GSelectionActionTool* subNetworkTool(GGui* gui)
{
    return gui ? gui->findChild<GSelectionActionTool*>(QStringLiteral("sub-network creation")) : nullptr;
}
} // namespace

GGuiPlugin::GGuiPlugin() = default;

GGuiPlugin::~GGuiPlugin() = default;

void GGuiPlugin::initModel(GKModel* model)
{
    GKGUISystem::getGUISystem().docOpened(model);
}

void GGuiPlugin::docOpened(GGui* gui, GKModel* model)
{
    if (GSelectionActionTool* tool = subNetworkTool(gui)) {
        tool->enableCondition(&model->getGeoModel().getSelection(),
            model->getType(QStringLiteral("GKPolygon")), 1, eExactlySelected);
    }
}

void GGuiPlugin::docClosed(GGui* gui, GKModel* model)
{
    if (GSelectionActionTool* tool = subNetworkTool(gui))
        tool->disableCondition();
    GKGUISystem::getGUISystem().docClosed(model);
}

GGuiPlugin* GGuiPluginFactory()
{
    return new GGuiPlugin();
}
