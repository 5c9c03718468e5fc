// The plug-in reached the way the kernel reaches it: its description in the plug-ins folder.
#include "kernel/core/GKModel.h"
#include "kernel/core/GKPluginInfo.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKTask.h"
#include "kernel/core/GKType.h"
#include "kernel/tests/support/VemoraTestEnvironment.h"
#include "plugins/micro/module/GTulvexModule.h"
#include "plugins/micro/run/GKVemoraExtension.h"
#include "plugins/micro/run/GVemoraSimulatorPrivate.h"
#include "plugins/micro/vehicles/GKSimVehicle.h"

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QFile>

#include <memory>

TEST(MicroPluginLoadTest, DescriptionLoadsTheModuleWhichDeclaresTheSimulationTypes)
{
    const QString built = VemoraTestEnvironment::buildFolder() + QStringLiteral("/plugins");
    QFile description(built + QStringLiteral("/VemoraMicroPlugin.xml"));
    ASSERT_TRUE(description.open(QIODevice::ReadOnly))
        << "the build copies the description beside the library";
    QDomDocument document;
    ASSERT_TRUE(document.setContent(&description));
    const QDomElement root = document.documentElement();
    EXPECT_EQ(root.tagName(), "plugin");
    EXPECT_EQ(root.firstChildElement("name").text(), "GTulvex");
    EXPECT_EQ(root.firstChildElement("lib").text(), "vemoramicroplugin6");
    description.close();

    // The home's plug-ins folder gets the description and the built library.
    GKSystem& system = GKSystem::getSystem();
    const QString plugins = system.getPluginsHome();
    ASSERT_TRUE(QFile::copy(description.fileName(), plugins + QStringLiteral("/VemoraMicroPlugin.xml")));
    ASSERT_TRUE(QFile::link(built + QStringLiteral("/libvemoramicroplugin6.so"),
        plugins + QStringLiteral("/libvemoramicroplugin6.so")));
    GKTask* task = system.createTask(nullptr, nullptr);
    system.readPlugins(task);

    auto* module = qobject_cast<GTulvexModule*>(system.getPlugin(QStringLiteral("GTulvex")));
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->getName(), "Vemora Microscopic Simulator");
    EXPECT_EQ(GVemoraSimulatorPrivate::gm, module);
    // A loaded plug-in is listed under its user-visible name.
    bool loaded = false;
    for (const GKPluginInfo& info : system.getPluginsInfo())
        if (info.getName() == "Vemora Microscopic Simulator")
            loaded = info.getStatus() == GKPluginInfo::eLoaded;
    EXPECT_TRUE(loaded);
    // Extension code reaches the exported functions of loaded libraries by name.
    EXPECT_EQ(GKVemoraExtensionGetSymbol("GKSimVehicleFactory"), reinterpret_cast<void*>(&GKSimVehicleFactory));
    EXPECT_EQ(GKVemoraExtensionGetSymbol("NoSuchVemoraSymbol"), nullptr);
    EXPECT_EQ(GKVemoraExtensionGetSymbol(nullptr), nullptr);

    // Every model made from now on has the simulated-vehicle types.
    std::unique_ptr<GKModel> model(
        dynamic_cast<GKModel*>(GKSystem::newObject(QStringLiteral("GKModel"), nullptr, -1, true)));
    ASSERT_NE(model, nullptr);
    model->initNewModel();
    struct Expected
    {
        const char* name;
        const char* super;
        const char* user;
        bool artificial;
    };
    const Expected types[] = { { "GKSimVehicle", "GKDPoint", "Simulation Vehicle", false },
        { "GKSimPTVehicle", "GKSimVehicle", "Simulation PT Vehicle", false },
        { "GKSimIncident", "GKSimVehicle", "Simulation Incident", true } };
    for (const Expected& expected : types) {
        SCOPED_TRACE(expected.name);
        const GKType* type = model->getType(QLatin1String(expected.name));
        ASSERT_NE(type, nullptr);
        ASSERT_NE(type->getSuperType(), nullptr);
        EXPECT_EQ(type->getSuperType()->getName(), QLatin1String(expected.super));
        EXPECT_EQ(type->getExternalName(), QLatin1String(expected.user));
        EXPECT_TRUE(type->isInstanciable());
        EXPECT_EQ(type->isArtificial(), expected.artificial);
    }
    model->destroy(nullptr);
}
