// Plug-in descriptions read from the plug-ins folder and the loading of the test plug-in.
#include "kernel/core/GKPlugin.h"
#include "kernel/core/GKPluginInfo.h"
#include "kernel/core/GKSimulatorExtensionDescription.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKTask.h"
#include "kernel/scenario/GKSimulatorExtension.h"
#include "kernel/tests/core/GKSystemTestSupport.h"

#include <QSignalSpy>

#include <memory>

#include <gtest/gtest.h>

using namespace GKSystemTestSupport;

namespace {
const char* const libraryFile = "libvemoratestplugin.so";

QByteArray description(const QString& children)
{
    return ("<plugin>\n" + children + "</plugin>\n").toUtf8();
}

// Every description of the plug-ins folder is loaded once per process; the descriptions
// written here are removed again so that later restarts do not see them.
class GKSystemPluginsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plugins = GKSystem::getSystem().getPluginsHome();
        ASSERT_TRUE(QFile::exists(VemoraTestEnvironment::testPluginsFolder() + "/" + libraryFile));
        QFile::remove(plugins + "/" + libraryFile);
        ASSERT_TRUE(QFile::copy(VemoraTestEnvironment::testPluginsFolder() + "/" + libraryFile,
                                plugins + "/" + libraryFile));
    }

    void TearDown() override
    {
        for (const QString& file : written)
            QFile::remove(file);
    }

    void write(const QString& fileName, const QByteArray& contents)
    {
        written.append(plugins + "/" + fileName);
        ASSERT_TRUE(writeFile(plugins + "/" + fileName, contents));
    }

    QString plugins;
    QStringList written;
};
}

TEST_F(GKSystemPluginsTest, DescriptionsLoadInNameOrderWithTheirOutcome)
{
    GKSystem& system = GKSystem::getSystem();

    write("a.xml", description("<name>VemoraTestPlugin</name>\n<sign>ignored</sign>\n<lib>vemoratestplugin</lib>\n"
                               "<home>$PLUGINS_HOME/testhome</home>\n<location>$PLUGIN_HOME/tr/test_</location>\n"));
    write("B.xml", description("<name>VemoraOtherPlugin</name>\n<lib>" + plugins + "/" + libraryFile + "</lib>\n"));
    write("c.xml", description("<name>VemoraTestPlugin</name>\n<lib>vemoratestplugin</lib>\n"));
    write("d.xml", description("<name>VemoraNoLib</name>\n"));
    write("e.xml", description("<name>VemoraMissing</name>\n<lib>nosuchlibrary</lib>\n"));
    write("f.xml", description("<name>VemoraNoFactory</name>\n<lib>vemoratestplugin</lib>\n"));
    write("g.xml", description("<name>VemoraUnnamedPlugin</name>\n<lib>vemoratestplugin</lib>\n"));
    write("Z.XML", description("<name>VemoraNullPlugin</name>\n<lib>vemoratestplugin</lib>\n"));
    write("h.txt", description("<name>VemoraNotADescription</name>\n<lib>vemoratestplugin</lib>\n"));
    write("i.xml", "<plugin><name>VemoraBroken</name>");
    write("j.xml", "<other><name>VemoraForeign</name></other>");

    const int before = system.getPlugins().size();
    GKTask* task = system.createTask(nullptr, nullptr);
    QSignalSpy ended(task, &GKTask::taskEnded);
    system.readPlugins(task);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(system.getTasks().contains(task));

    // Loaded in file-name order ignoring case: a, B, then g; the others failed.
    const QList<GKPlugin*>& loaded = system.getPlugins();
    ASSERT_EQ(loaded.size(), before + 3);
    EXPECT_EQ(loaded[before]->getInternalName(), "VemoraTestPlugin");
    EXPECT_EQ(loaded[before + 1]->getInternalName(), "VemoraOtherPlugin");
    EXPECT_EQ(loaded[before + 2]->getInternalName(), "VemoraUnnamedPlugin");

    GKPlugin* plugin = system.getPlugin("VemoraTestPlugin");
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->getName(), "Vemora Test Plug-in");
    EXPECT_EQ(plugin->getHome(), plugins + "/testhome");
    EXPECT_EQ(plugin->getLocaleFileName(), plugins + "/testhome/tr/test_");
    EXPECT_EQ(plugin->property("installCount").toInt(), 1);
    EXPECT_EQ(system.getPlugin("VemoraOtherPlugin")->getHome(), plugins);

    // The plug-in's simulator-extension kind is found by its internal name.
    GKSimulatorExtensionDescription* extension = system.getVemoraExtension("VemoraTestExtension");
    ASSERT_NE(extension, nullptr);
    EXPECT_EQ(extension->getName(), "Vemora Test Extension");
    EXPECT_EQ(extension->getDefaultParameters(), "rate=1");
    std::unique_ptr<GKSimulatorExtension> created(extension->createExtension());
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->getDescription(), extension);
    EXPECT_FALSE(created->isAborted());

    // Records, ordered by plug-in name.
    const QVector<GKPluginInfo> infos = system.getPluginsInfo();
    ASSERT_EQ(infos.size(), 7);

    struct Expected {
        const char* name;
        GKPluginInfo::Status status;
        QString message;
    };
    const Expected expected[] = {
        {"VemoraMissing", GKPluginInfo::eFailed, "The plug-in does not exist: " + plugins + "/nosuchlibrary"},
        {"VemoraNoFactory", GKPluginInfo::eFailed, "Factory missing for plug-in VemoraNoFactory."},
        {"VemoraNoLib", GKPluginInfo::eFailed, ""},
        {"VemoraNullPlugin", GKPluginInfo::eFailed, "The factory returns a NULL object."},
        {"VemoraOtherPlugin", GKPluginInfo::eLoaded, "Plug-In Vemora Other Plug-in added (home: " + plugins + ")"},
        // The second description of the same name replaced the first record.
        {"VemoraTestPlugin", GKPluginInfo::eFailed, ""},
        {"VemoraUnnamedPlugin", GKPluginInfo::eFailed, ""},
    };
    for (int i = 0; i < infos.size(); ++i) {
        EXPECT_EQ(infos[i].getStatus(), expected[i].status) << expected[i].name;
        EXPECT_EQ(infos[i].getStatusPython(), GKPluginInfo::eNoPython) << expected[i].name;
        EXPECT_EQ(infos[i].getStatusInfo(), expected[i].message) << expected[i].name;
    }
    EXPECT_EQ(infos[4].getName(), "Vemora Other Plug-in");
    EXPECT_EQ(infos[2].getName(), "VemoraNoLib");

    // Loading the library ran its type declarations.
    EXPECT_TRUE(GKSystem::isDeclaredType("VemoraTestType"));
    EXPECT_FALSE(GKSystem::isDeclaredType("VemoraUndeclaredType"));
}

TEST_F(GKSystemPluginsTest, MissingCatalogueIsReportedAfterTheLoadMessage)
{
    GKSystem& system = GKSystem::getSystem();
    write("k.xml", description("<name>VemoraTranslated</name>\n<lib>vemoratestplugin</lib>\n"
                               "<location>$PLUGINS_HOME/tr/first_</location>\n<location></location>\n"
                               "<location>$PLUGINS_HOME/tr/second_</location>\n"));
    GKPluginInfo info;
    info.readDescription(plugins + "/k.xml");
    EXPECT_EQ(info.getName(), "VemoraTranslated");
    EXPECT_EQ(info.getLibrary(), plugins + "/vemoratestplugin");
    EXPECT_EQ(info.getLocation(), plugins + "/tr/second_");
    EXPECT_EQ(info.getHome(), plugins);

    // The library holds no factory of that name, so its loading fails after the reports.
    QStringList locations = {plugins + "/tr/first_", plugins + "/tr/second_"};
    system.addPlugin(info, "VemoraTranslated", "VemoraTranslated", plugins, plugins + "/vemoratestplugin", locations,
                     QString(), QString());
    const QString language = system.getLanguage();
    if (language == "en" || language == "en_us" || language == "en_gb") {
        EXPECT_EQ(info.getStatusInfo(), "Factory missing for plug-in VemoraTranslated.");
        return;
    }
    EXPECT_EQ(info.getStatusInfo(),
              "Factory missing for plug-in VemoraTranslated. Cannot load translation file: " + plugins + "/tr/first_" +
                  language + ".qm. English will be used instead. Cannot load translation file: " + plugins +
                  "/tr/second_" + language + ".qm. English will be used instead.");
}

TEST_F(GKSystemPluginsTest, RegisteringAnObjectInstallsItFirst)
{
    GKSystem& system = GKSystem::getSystem();
    struct Probe : GKPlugin {
        bool registeredDuringInstall = true;
        void install() override { registeredDuringInstall = GKSystem::getSystem().getPlugin("VemoraProbe") != nullptr; }
    };
    auto* probe = new Probe();
    system.addPlugin(probe, "VemoraProbe");
    EXPECT_FALSE(probe->registeredDuringInstall);
    EXPECT_EQ(probe->getInternalName(), "VemoraProbe");
    EXPECT_EQ(system.getPlugin("VemoraProbe"), probe);
    EXPECT_EQ(system.getPlugins().last(), probe);
}
