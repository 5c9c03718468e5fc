#include "gui/tests/support/VemoraGuiTestEnvironment.h"

#include "gui/framework/GKGUISystem.h"
#include "gui/mainwindow/GGui.h"
#include "kernel/core/GKSystem.h"

#include <QCoreApplication>

namespace {
VemoraGuiTestEnvironment* theGuiEnvironment = nullptr;
} // namespace

VemoraGuiTestEnvironment::VemoraGuiTestEnvironment(int argc, char** argv)
    : VemoraTestEnvironment(argc, argv)
{
    theGuiEnvironment = this;
    setCopyPlugins(true);
}

VemoraGuiTestEnvironment::~VemoraGuiTestEnvironment()
{
    theGuiEnvironment = nullptr;
}

VemoraGuiTestEnvironment* VemoraGuiTestEnvironment::guiInstance()
{
    return theGuiEnvironment;
}

void VemoraGuiTestEnvironment::startSystem()
{
    GKSystem& system = GKSystem::getSystem();
    system.setEnablePython(false);
    const QStringList args = { QCoreApplication::applicationFilePath(), "-home", homeFolder() };
    system.init(args.size(), args, arguments(), true);
    gui = new GGui();
    system.initFromGui(args.size(), args, arguments(), gui, nullptr);
    GKGUISystem::getGUISystem().setActiveGui(gui);
}

void VemoraGuiTestEnvironment::stopSystem()
{
    delete gui;
    gui = nullptr;
    GKGUISystem::deleteGUISystem();
}
