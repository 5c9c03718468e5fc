#include "kernel/core/GKSystem.h"

#include "kernel/scene/GK3DSystem.h"
#include "kernel/core/GKComputerInfo.h"
#include "kernel/core/GKKernelPlugin.h"
#include "kernel/core/GKPlugin.h"
#include "kernel/core/GKPreferences.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/core/GKSimulatorExtensionDescription.h"
#include "kernel/core/GKSystemScript.h"
#include "kernel/core/GKTask.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibrary>
#include <QLocale>
#include <QMessageBox>
#include <QSettings>
#include <QTranslator>

#include <gdal.h>

#include <cstdlib>
#include <ctime>

namespace {
const char* const releaseText = "6.1.1";
const int revisionNumber = 4318;
const char* const editionText = "";
// Installation release whose recorded home folder is looked up.
const char* const installedRelease = "6.1.0";
const char* const makerAddress = "https://www.orrandel.com";
const char* const makerDomain = "orrandel.com";

// A sub-folder of folder whose name equals name ignoring case.
bool hasSubFolder(const QDir& folder, const QString& name)
{
    const QFileInfoList entries = folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
}

GKSystem* GKSystem::instance = nullptr;
bool GKSystem::systenInitialized = false;

GKSystem::GKSystem()
    : preferences(new GKPreferencesValues()), preferencesDefinition(new GKPreferences())
{
    QCoreApplication::setOrganizationName("Orrandel");
    QCoreApplication::setApplicationName("Vemora");
    QCoreApplication::setApplicationVersion(releaseText);
    QCoreApplication::setOrganizationDomain(makerDomain);
}

GKSystem::~GKSystem()
{
    // A system that never started never read the file: writing would wipe the user's values.
    if (systenInitialized)
        writePreferencesFile();
    importFilters.clear();
    exportFilters.clear();
    qDeleteAll(systemScripts);
    systemScripts.clear();
    // A task removes itself from the list when it is deleted.
    const QVector<GKTask*> ownedTasks = tasks;
    tasks.clear();
    qDeleteAll(ownedTasks);
    const QList<GKPlugin*> ownedPlugins = plugins;
    plugins.clear();
    pluginsByName.clear();
    qDeleteAll(ownedPlugins);
    for (QTranslator* translator : qAsConst(translators)) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    translators.clear();
    // The libraries themselves stay loaded: their symbols may still be cached or in use.
    qDeleteAll(addedLibraries);
    addedLibraries.clear();
    qDeleteAll(failedLibraries);
    failedLibraries.clear();
}

GKSystem& GKSystem::getSystem()
{
    if (!instance)
        instance = new GKSystem();
    return *instance;
}

void GKSystem::deleteSystem()
{
    if (!isInitialized())
        qDebug("GKSystem::deleteSystem error: the system was not initialized.");
    delete instance;
    instance = nullptr;
    systenInitialized = false;
}

bool GKSystem::isInitialized()
{
    return systenInitialized;
}

GKPreferencesValues& GKSystem::getPreferences()
{
    return *preferences;
}

GKPreferences& GKSystem::getPreferencesDefinition()
{
    return *preferencesDefinition;
}

// ---------------------------------------------------------------------------
// Command line

bool GKSystem::IsArgValue(int, const QStringList& args, const QString& name)
{
    for (const QString& arg : args) {
        if (arg.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString GKSystem::getArgValue(int, const QStringList& args, const QString& name)
{
    QString result;
    if (!name.isEmpty()) {
        for (int i = 1; i + 1 < args.size(); ++i) {
            if (args[i] == name)
                result = args[i + 1];
        }
        return result;
    }
    // The free argument: anything not an option and not the value of an option that takes one.
    static const QStringList optionsWithValue = {"-home", "-locale", "-script"};
    for (int i = 1; i < args.size(); ++i) {
        const QString arg = args[i].trimmed();
        if (arg.startsWith('-'))
            continue;
        const QString previous = args[i - 1].trimmed();
        if (!optionsWithValue.contains(previous))
            result = arg;
    }
    return result;
}

bool GKSystem::testHomePath(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.exists() || !info.isDir())
        return false;
    const QDir folder(path);
    return hasSubFolder(folder, "plugins") && hasSubFolder(folder, "shared");
}

// ---------------------------------------------------------------------------
// Start-up

void GKSystem::init(int argc, const QStringList& args, char** argv, bool withGui)
{
    if (systenInitialized) {
        qDebug("GKSystem::init error: the system was already initialized.");
        return;
    }
    guiMode = withGui;
    GDALAllRegister();
    systenInitialized = true;

    silentMode = IsArgValue(argc, args, "-silent");
    home = findHome(args);

    if (!qEnvironmentVariableIsSet("QTDIR"))
        qputenv("QTDIR", home.toLocal8Bit());

    log.addInfo(tr("Welcome to Vemora %1 (R%2) %3. Visit us at ")
                    .arg(releaseText)
                    .arg(revisionNumber)
                    .arg(editionText)
                + QString("<a href=\"%1\">%1</a>").arg(makerAddress));
    log.addInfo(tr("Vemora Home %1").arg(home));
    if (qEnvironmentVariableIsSet("QTDIR"))
        log.addInfo(tr("QT Home %1").arg(QString::fromLocal8Bit(qgetenv("QTDIR"))));

    userName = GKComputerInfo::userName();
    computerName = GKComputerInfo::computerName();
    if (computerName.isEmpty())
        computerName = "<no computer name>";
    ipAddress = GKComputerInfo::address();

    userHome = qEnvironmentVariableIsSet("HOME") ? QString::fromLocal8Bit(qgetenv("HOME")) : home;

    createUserSettingsFolder();
    readPreferencesFile();
    preferencesChanged();

    if (pythonEnabled)
        initPython(argc, argv);

    std::srand(static_cast<unsigned int>(std::time(nullptr)));

    QCoreApplication::addLibraryPath(home);
    QCoreApplication::addLibraryPath(getPluginsHome());
    QCoreApplication::addLibraryPath(getPluginsHome() + "/sqldrivers");
    QCoreApplication::addLibraryPath(getPluginsHome() + "/imageformats");

    if (language.isEmpty()) {
        QString value = getArgValue(argc, args, "-locale");
        if (value.isEmpty()) {
            value = QLocale::system().name();
            const int cut = value.indexOf('_');
            if (cut >= 0)
                value = value.left(cut);
        }
        language = value.toLower();
    }
    log.addInfo(tr("Application Locale %1").arg(language));

    if (guiMode) {
        for (const char* prefix : {"vrxkernel_", "vrxgui_", "vrxapp_", "qt_", "qscintilla_"})
            installTranslator(prefix);
    }

    addLoadedLibrary("vrxkernel6");
    if (guiMode)
        addLoadedLibrary("vrxgui6");

    if (!guiMode)
        initFromGui(argc, args, argv, nullptr, nullptr);
}

QString GKSystem::findHome(const QStringList& args)
{
    QString candidate = getArgValue(0, args, "-home");
    if (testHomePath(candidate))
        return candidate;
    candidate = QDir::currentPath();
    if (testHomePath(candidate))
        return candidate;
    candidate = readInstallationHome(installedRelease);
    if (testHomePath(candidate))
        return candidate;
    qDebug("NO HOME");
    return candidate;
}

// The installation registry of other platforms is a settings store here: "HomeDir" under
// the release's key, per user first, then machine-wide.
QString GKSystem::readInstallationHome(const QString& release)
{
    const QString key = release + "/HomeDir";
    for (QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
        QSettings settings(QSettings::NativeFormat, scope, "Orrandel", "Vemora");
        const QVariant value = settings.value(key);
        if (value.isValid())
            return value.toString();
    }
    if (!guiMode || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return QDir::currentPath();

    const QMessageBox::StandardButton answer = QMessageBox::critical(
        nullptr, tr("No Vemora Home"),
        tr("Vemora application cannot be found because no Vemora Home is defined.\nDo you want to set the location of Vemora application?"),
        QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return QDir::currentPath();

    const QString chosen = QFileDialog::getExistingDirectory(nullptr, tr("Current Vemora Home"), QDir::currentPath());
    if (!chosen.isEmpty()) {
        QSettings machine(QSettings::NativeFormat, QSettings::SystemScope, "Orrandel", "Vemora");
        QSettings user(QSettings::NativeFormat, QSettings::UserScope, "Orrandel", "Vemora");
        QSettings* target = machine.isWritable() ? &machine : (user.isWritable() ? &user : nullptr);
        if (!target) {
            qDebug("Cannot access the registry.");
        } else {
            target->setValue(key, chosen);
            target->sync();
            if (target->status() != QSettings::NoError)
                qDebug("Cannot write on the registry.");
            else
                qDebug("Vemora Home now is: <%s>", qPrintable(chosen));
        }
    }
    return chosen;
}

void GKSystem::initFromGui(int, const QStringList&, char**, QWidget* widget, GKTask* task)
{
    if (widget && !task)
        task = createTask(nullptr, widget);

    // The kernel's factory is called through its own type: a call through another function type is
    // undefined, whatever the pointers' values.
    typedef GKKernelPlugin* (*KernelPluginFactory)();
    typedef GKPlugin* (*PluginFactory)();
    if (auto factory = reinterpret_cast<KernelPluginFactory>(getSymbol("GKKernelPluginFactory")))
        addPlugin(factory(), "GKKernelPlugin");
    else
        log.addError(tr("No Kernel Plugin"));

    if (widget) {
        if (auto factory = reinterpret_cast<PluginFactory>(getSymbol("GGuiPluginFactory")))
            addPlugin(factory(), "GGuiPlugin");
        else
            log.addError(tr("No GUI Plugin"));
    }

    GK3DSystem::get3DSystem().init();
    readPlugins(task);
    readScripts(getResourcesHome() + "/shared/scripts");
}

// ---------------------------------------------------------------------------
// Last used folder, models, tasks, extensions, wait cursor

void GKSystem::registerLastUsedFolder(const QString& folder)
{
    if (!folder.isEmpty())
        lastUsedFolder = folder;
}

void GKSystem::registerLastUsedFile(const QString& fileName)
{
    if (fileName.isEmpty())
        return;
    const QString folder = QFileInfo(fileName).absolutePath();
    if (!folder.isEmpty())
        lastUsedFolder = folder;
}

void GKSystem::addModel(GKModel* model)
{
    models.append(model);
    activeModel = model;
    emit modelLoaded(model);
}

void GKSystem::removeModel(GKModel* model)
{
    const int index = models.indexOf(model);
    if (index >= 0)
        models.remove(index);
    if (activeModel == model)
        activeModel = nullptr;
    emit modelClosed(model);
}

GKTask* GKSystem::createTask(GKModel* model, QWidget* parent)
{
    GKTask* task = new GKTask(model, parent);
    tasks.append(task);
    connect(task, &GKTask::taskStarted, this, &GKSystem::notifyNewTaskStarted);
    return task;
}

void GKSystem::removeTask(GKTask* task)
{
    const int index = tasks.indexOf(task);
    if (index >= 0)
        tasks.remove(index);
}

void GKSystem::notifyNewTaskStarted()
{
    if (GKTask* task = qobject_cast<GKTask*>(sender()))
        emit newTaskStarted(task);
}

void GKSystem::registerVemoraExtension(GKSimulatorExtensionDescription* description)
{
    vemoraExtensions.append(description);
}

GKSimulatorExtensionDescription* GKSystem::getVemoraExtension(const QString& name) const
{
    for (GKSimulatorExtensionDescription* description : vemoraExtensions) {
        if (description && description->getInternalName() == name)
            return description;
    }
    return nullptr;
}

void* GKSimulatorExtensionGetSymbol(const char* name)
{
    return name ? GKSystem::getSystem().getSymbol(QString::fromLatin1(name)) : nullptr;
}

void GKSystem::enableWaitCursor()
{
    if (guiMode && !hideMode && qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void GKSystem::disableWaitCursor()
{
    if (guiMode && !hideMode && qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::restoreOverrideCursor();
}
