// The system object: command line, home folder search, start-up and its registries.
#include "kernel/core/GKPlugin.h"
#include "kernel/core/GKPreferences.h"
#include "kernel/core/GKSimulatorExtensionDescription.h"
#include "kernel/core/GKSystemScript.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKTask.h"
#include "kernel/tests/core/GKSystemTestSupport.h"

#include <QGuiApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace GKSystemTestSupport;

TEST(GKSystemArgumentsTest, OptionValues)
{
    struct Case {
        QStringList args;
        QString name;
        QString expected;
    };
    const Case cases[] = {
        {{"vemora", "-home", "/x"}, "-home", "/x"},
        {{"vemora", "-home"}, "-home", ""},
        {{"vemora", "-home", "/x", "-home", "/y"}, "-home", "/y"},
        {{"vemora", "-HOME", "/x"}, "-home", ""},
        {{"-home", "/x"}, "-home", ""},
        {{"vemora", "-locale", "ES"}, "-locale", "ES"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GKSystem::getArgValue(0, c.args, c.name), c.expected) << qPrintable(c.args.join(' '));
}

TEST(GKSystemArgumentsTest, FreeArgumentIsTheProjectFile)
{
    struct Case {
        QStringList args;
        QString expected;
    };
    const Case cases[] = {
        {{"vemora", "-sg", "net.vrx"}, "net.vrx"},
        {{"vemora", "-fg", "net.vrx"}, "net.vrx"},
        {{"vemora", "-silent", "net.vrx"}, "net.vrx"},
        {{"vemora", "-home", "C:/x"}, ""},
        {{"vemora", "-locale", "es"}, ""},
        {{"vemora", "-script", "start.py"}, ""},
        {{"vemora", "-script", "start.py", "net.vrx"}, "net.vrx"},
        {{"vemora", "a.vrx", "b.vrx"}, "b.vrx"},
        {{"vemora", "  net.vrx  "}, "net.vrx"},
        {{"vemora"}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GKSystem::getArgValue(0, c.args, QString()), c.expected) << qPrintable(c.args.join(' '));
}

TEST(GKSystemArgumentsTest, IsArgValueIgnoresCaseAndIncludesProgram)
{
    EXPECT_TRUE(GKSystem::IsArgValue(0, {"vemora", "net.vrx", "-SILENT"}, "-silent"));
    EXPECT_TRUE(GKSystem::IsArgValue(0, {"-silent"}, "-silent"));
    EXPECT_FALSE(GKSystem::IsArgValue(0, {"vemora", "-silently"}, "-silent"));
}

TEST(GKSystemHomeTest, TestHomePathNeedsBothSubFolders)
{
    QTemporaryDir root;
    const QString base = root.path();
    QDir(base).mkpath("good/Plugins");
    QDir(base).mkpath("good/shared");
    QDir(base).mkpath("file/shared");
    writeFile(base + "/file/plugins", "not a folder");
    QDir(base).mkpath("half/plugins");

    EXPECT_TRUE(GKSystem::testHomePath(base + "/good"));
    EXPECT_FALSE(GKSystem::testHomePath(base + "/file"));
    EXPECT_FALSE(GKSystem::testHomePath(base + "/half"));
    EXPECT_FALSE(GKSystem::testHomePath(base + "/missing"));
    EXPECT_FALSE(GKSystem::testHomePath(QString()));
    writeFile(base + "/plainfile", "x");
    EXPECT_FALSE(GKSystem::testHomePath(base + "/plainfile"));
}

TEST(GKSystemStartTest, HeadlessStartUp)
{
    GKSystem& system = GKSystem::getSystem();
    VemoraTestEnvironment* environment = VemoraTestEnvironment::instance();
    EXPECT_TRUE(GKSystem::isInitialized());
    EXPECT_EQ(system.getHome(), environment->homeFolder());
    EXPECT_EQ(system.getResourcesHome(), environment->homeFolder());
    EXPECT_EQ(system.getPluginsHome(), environment->homeFolder() + "/plugins");
    EXPECT_EQ(system.getUserHome(), environment->userHome());
    EXPECT_FALSE(system.getComputerName().isEmpty());
    EXPECT_FALSE(system.getUserName().isEmpty());
    EXPECT_FALSE(system.getIPAddress().isEmpty());
    EXPECT_FLOAT_EQ(system.getVersion(), 1.01f);
    // The environment's home holds a copy of the build tree's resources.
    EXPECT_TRUE(QFile::exists(environment->homeFolder() + "/shared/README"));
    EXPECT_EQ(QCoreApplication::organizationName(), "Orrandel");
    EXPECT_EQ(QCoreApplication::applicationName(), "Vemora");
    EXPECT_EQ(QCoreApplication::applicationVersion(), "6.1.1");

    EXPECT_TRUE(logHas(GKLogEntry::eInfo, "Welcome to Vemora 6.1.1 (R4318) . Visit us at <a href="));
    EXPECT_TRUE(logHas(GKLogEntry::eInfo, "Vemora Home " + environment->homeFolder()));
    EXPECT_TRUE(logHas(GKLogEntry::eInfo, "QT Home "));
    EXPECT_TRUE(logHas(GKLogEntry::eInfo, "Application Locale "));
    EXPECT_FALSE(logHas(GKLogEntry::eError, "No Kernel Plugin"));

    // Without a GUI the second half ran at once: the kernel plug-in comes first.
    ASSERT_FALSE(system.getPlugins().isEmpty());
    GKPlugin* kernel = system.getPlugins().first();
    EXPECT_EQ(kernel->getInternalName(), "GKKernelPlugin");
    EXPECT_EQ(kernel->getName(), "Vemora Kernel");
    EXPECT_EQ(system.getPlugin("GKKernelPlugin"), kernel);
    EXPECT_EQ(system.getPlugin("GGuiPlugin"), nullptr);
    EXPECT_TRUE(system.getPreferencesDefinition().getGroup("3D::General") != nullptr);

    EXPECT_TRUE(QDir(system.getUserPreferencesPath()).exists());
    EXPECT_TRUE(QDir(system.getUserFilesPath()).exists());
    EXPECT_TRUE(system.getUserPreferencesPath().startsWith(environment->userHome()));
}

TEST(GKSystemStartTest, SecondInitOnlyReports)
{
    GKSystem& system = GKSystem::getSystem();
    const int entries = system.getLog().getEntries().size();
    const int plugins = system.getPlugins().size();
    const QStringList args = {"vemora", "-home", "/elsewhere"};
    system.init(args.size(), args, nullptr, false);
    EXPECT_EQ(system.getLog().getEntries().size(), entries);
    EXPECT_EQ(system.getPlugins().size(), plugins);
    EXPECT_EQ(system.getHome(), VemoraTestEnvironment::instance()->homeFolder());
}

TEST(GKSystemStartTest, HomeFallsBackToWorkingFolderThenSettingsStore)
{
    QTemporaryDir installed;
    QDir(installed.path()).mkpath("plugins");
    QDir(installed.path()).mkpath("shared");

    // Neither -home nor the working folder is a home: the stored installation home serves.
    {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Orrandel", "Vemora");
        settings.setValue("6.1.0/HomeDir", installed.path());
    }
    const QString working = QDir::currentPath();
    GKSystem& system = restart({"vemora", "-home"});
    EXPECT_EQ(system.getHome(), installed.path());
    EXPECT_FALSE(system.inSilentMode());

    // A valid working folder comes before the store.
    QDir::setCurrent(VemoraTestEnvironment::instance()->homeFolder());
    GKSystem& second = restart({"vemora", "-home", "/no/such/folder", "-Silent"});
    EXPECT_EQ(second.getHome(), VemoraTestEnvironment::instance()->homeFolder());
    EXPECT_TRUE(second.inSilentMode());
    QDir::setCurrent(working);

    // Nothing valid anywhere: the last candidate, the working folder, is kept.
    {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Orrandel", "Vemora");
        settings.remove("6.1.0/HomeDir");
    }
    GKSystem& third = restart({"vemora"});
    EXPECT_EQ(third.getHome(), QDir::currentPath());

    restartAsEnvironment();
}

TEST(GKSystemModelsTest, AddAndRemoveModels)
{
    GKSystem& system = GKSystem::getSystem();
    QSignalSpy loaded(&system, &GKSystem::modelLoaded);
    QSignalSpy closed(&system, &GKSystem::modelClosed);
    // The registry only keeps pointers; it never touches the models.
    auto* first = reinterpret_cast<GKModel*>(0x1000);
    auto* second = reinterpret_cast<GKModel*>(0x2000);
    const int before = system.getModels().size();

    system.addModel(first);
    system.addModel(second);
    EXPECT_EQ(system.getActiveModel(), second);
    EXPECT_EQ(loaded.count(), 2);

    system.removeModel(first);
    EXPECT_EQ(system.getActiveModel(), second);
    system.removeModel(second);
    EXPECT_EQ(system.getActiveModel(), nullptr);
    EXPECT_EQ(closed.count(), 2);
    system.removeModel(second);
    EXPECT_EQ(closed.count(), 3);
    EXPECT_EQ(system.getModels().size(), before);
}

TEST(GKSystemTasksTest, CreatedTasksAreListedAndAnnounced)
{
    qRegisterMetaType<GKTask*>("GKTask*");
    GKSystem& system = GKSystem::getSystem();
    QSignalSpy started(&system, &GKSystem::newTaskStarted);
    GKTask* task = system.createTask(nullptr, nullptr);
    EXPECT_TRUE(system.getTasks().contains(task));
    emit task->taskStarted();
    ASSERT_EQ(started.count(), 1);
    EXPECT_EQ(started.first().first().value<GKTask*>(), task);
    system.removeTask(task);
    EXPECT_FALSE(system.getTasks().contains(task));
    delete task;
}

TEST(GKSystemRegistryTest, ExtensionsFoldersAndLastFolder)
{
    GKSystem& system = GKSystem::getSystem();
    // The system keeps the descriptions for the whole process without owning them.
    // Found by the internal name; the first registered of two wins.
    static GKSimulatorExtensionDescription micro;
    micro.setInternalName("Micro");
    micro.setName("Emissions");
    static GKSimulatorExtensionDescription other;
    other.setInternalName("Micro");
    system.registerVemoraExtension(&micro);
    system.registerVemoraExtension(&other);
    EXPECT_EQ(system.getVemoraExtension("Micro"), &micro);
    EXPECT_EQ(system.getVemoraExtension("micro"), nullptr);
    EXPECT_EQ(system.getVemoraExtension("Emissions"), nullptr);
    EXPECT_EQ(GKSimulatorExtensionGetSymbol("GKSimulatorExtensionGetSymbol"),
        reinterpret_cast<void*>(&GKSimulatorExtensionGetSymbol));
    EXPECT_EQ(GKSimulatorExtensionGetSymbol("NoLibraryExportsThisName"), nullptr);

    system.registerLastUsedFolder("/data/nets");
    system.registerLastUsedFolder(QString());
    EXPECT_EQ(system.getLastUsedFolder(), "/data/nets");
    system.registerLastUsedFile("/data/other/net.vrx");
    EXPECT_EQ(system.getLastUsedFolder(), "/data/other");
    system.registerLastUsedFile(QString());
    EXPECT_EQ(system.getLastUsedFolder(), "/data/other");

    // Without a GUI the wait cursor is never pushed.
    system.enableWaitCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    system.disableWaitCursor();
}

TEST(GKSystemScriptsTest, SharedScriptsAreReadAtStart)
{
    const QString folder = VemoraTestEnvironment::instance()->homeFolder() + "/shared/scripts";
    writeFile(folder + "/a.py", "print('a')\n");
    writeFile(folder + "/B.PY", "print('b')\n");
    writeFile(folder + "/c.txt", "not a script\n");
    writeFile(folder + "/export.net.py", "x = 1\n");
    QDir(folder).mkpath("d.py");

    GKSystem& system = restartAsEnvironment();
    QStringList names;
    for (GKSystemScript* script : system.getSystemScripts())
        names.append(script->getName());
    EXPECT_EQ(names, (QStringList{"a", "B", "export"}));
    GKSystemScript* first = system.getSystemScripts().first();
    EXPECT_EQ(first->getFileName(), folder + "/a.py");
    EXPECT_EQ(first->getCode(), "print('a')\n");

    // The file is the master copy: edits in memory are replaced on the next read.
    first->setCode("changed");
    writeFile(folder + "/a.py", "print('new')\n");
    EXPECT_EQ(first->getCode(), "print('new')\n");

    QDir(folder).removeRecursively();
    restartAsEnvironment();
}

TEST(GKSystemScriptsTest, ExecuteRunsTheCodeInTheEmbeddedInterpreter)
{
    QTemporaryDir folder;
    const QString output = folder.path() + "/out.txt";
    writeFile(folder.path() + "/write.py",
              QString("with open('%1', 'w') as f:\r\n    f.write('ran')\r\n").arg(output).toUtf8());
    writeFile(folder.path() + "/fail.py", "raise ValueError('expected')\n");

    // Python is started by init when enabled.
    GKSystem::deleteSystem();
    GKSystem& system = GKSystem::getSystem();
    system.setEnablePython(true);
    const QStringList args = environmentArgs();
    system.init(args.size(), args, nullptr, false);

    GKSystemScript script;
    script.setFileName(folder.path() + "/write.py");
    script.restore();
    script.execute(nullptr);
    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "ran");

    // A Python error is reported, not thrown.
    GKSystemScript failing;
    failing.setFileName(folder.path() + "/fail.py");
    failing.restore();
    failing.execute(nullptr);
    EXPECT_EQ(system.getActiveModel(), nullptr);

    restartAsEnvironment();
}
