// GKSystem: reading plug-in descriptions, loading plug-in libraries and the plug-in registry.
#include "kernel/core/GKSystem.h"

#include "kernel/core/GKPlugin.h"
#include "kernel/core/GKTask.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

namespace {
// The text of an element's first child when that child is text; null otherwise.
QString elementText(const QDomNode& element)
{
    const QDomNode first = element.firstChild();
    if (first.isText())
        return first.toText().data();
    return QString();
}

// Whether a library file exists under the name, the platform's prefix and suffix counted.
bool libraryFileExists(const QString& fileName)
{
    if (fileName.isEmpty())
        return false;
    const QFileInfo info(fileName);
    const QString folder = info.path();
    const QString base = info.fileName();
    const QStringList candidates = {
        fileName, fileName + ".so", folder + "/lib" + base, folder + "/lib" + base + ".so"};
    for (const QString& candidate : candidates) {
        const QFileInfo file(candidate);
        if (file.exists() && file.isFile())
            return true;
    }
    return false;
}
}

QString GKSystem::pluginLibraryPath(const QString& value, bool relativeToPlugins) const
{
    QString path = convertVariablePath(cleanLibraryName(value), nullptr);
    if (relativeToPlugins && !path.isEmpty() && QDir::isRelativePath(path))
        path = convertVariablePath(QString("$PLUGINS_HOME/%1").arg(path), nullptr);
    return path;
}

void GKSystem::readPluginElement(const QDomNode& node, PluginElement& element)
{
    currentPluginHome = getPluginsHome();
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        const QString tag = child.nodeName();
        const QString text = elementText(child);
        if (text.isNull())
            continue;
        if (tag == "name") {
            element.name = text;
        } else if (tag == "lib") {
            element.lib = pluginLibraryPath(text, true);
        } else if (tag == "extra_lib") {
            element.extraLib = pluginLibraryPath(text, true);
        } else if (tag == "home") {
            element.home = convertVariablePath(text, nullptr);
            currentPluginHome = element.home;
        } else if (tag == "location") {
            element.locations.append(convertVariablePath(text, nullptr));
        } else if (tag == "python_lib" && pythonEnabled) {
            element.pythonLib = pluginLibraryPath(text, false);
        } else if (tag == "python" && pythonEnabled) {
            element.python = convertVariablePath(text, nullptr);
        }
    }
    if (element.home.isEmpty())
        element.home = getPluginsHome();
}

void GKSystem::readPlugins(GKTask* task)
{
    const QDir folder(getPluginsHome());
    if (!folder.exists())
        return;

    QStringList descriptions;
    const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        if (entry.suffix().toLower() == "xml")
            descriptions.append(entry.absoluteFilePath());
    }

    if (task) {
        task->setCancelable(false);
        task->setName(tr("Starting Vemora"));
        task->setTotalSteps(descriptions.size());
        task->start(nullptr, 250);
    }

    int parsed = 0;
    for (const QString& path : qAsConst(descriptions)) {
        GKPluginInfo info;
        info.readDescription(path);

        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QDomDocument document;
        if (!document.setContent(&file)) {
            file.close();
            continue;
        }
        QDomNode element = document.namedItem("plugin");
        if (element.isElement())
            readPlugin(info, element, true);
        file.close();
        if (task)
            task->stepTask(parsed, -1.0);
        ++parsed;
    }

    if (task)
        task->end(1);
}

void GKSystem::readPlugin(GKPluginInfo& info, QDomNode& node, bool)
{
    PluginElement element;
    readPluginElement(node, element);

    if (!element.extraLib.isEmpty())
        addLibrary(pluginLibraryPath(element.extraLib, true));
    const QString lib = pluginLibraryPath(element.lib, true);

    addPlugin(info, element.name, element.name, currentPluginHome, lib, element.locations, element.python,
              element.pythonLib);
    pluginsInfo.insert(element.name, info);
}

void GKSystem::addPlugin(GKPluginInfo& info, const QString& name, const QString& sign, const QString& home,
                         const QString& lib, const QStringList& locations, const QString&, const QString&)
{
    GKPluginInfo::Status status = GKPluginInfo::eFailed;
    QString message;
    QString translationReport;

    for (const QString& location : locations) {
        if (location.isEmpty() || installTranslator(location))
            continue;
        if (!translationReport.isEmpty())
            translationReport += " ";
        translationReport += tr("Cannot load translation file: %1. English will be used instead.")
                                 .arg(location + language + ".qm");
    }

    if (!lib.isEmpty() && !sign.isEmpty()) {
        const QString registrationName = getFactoryName(sign).value(1);
        if (!pluginsByName.contains(registrationName)) {
            const QString symbol = registrationName + "Factory";
            void* factory = getSymbol(symbol);
            bool failed = false;
            if (!factory) {
                QLibrary* library = addLibrary(lib);
                if (library && !library->isLoaded())
                    message = tr("Library load failed: %1 (%2) %3").arg(lib, library->fileName(), library->errorString());
                if (library && library->isLoaded()) {
                    factory = getSymbol(symbol, library);
                } else {
                    factory = getSymbol(symbol, library);
                    if (!factory)
                        factory = getSymbol(symbol);
                }
                if (!factory) {
                    if (library && !libraryFileExists(library->fileName()))
                        message = tr("The plug-in does not exist: %1").arg(library->fileName());
                    else if (library && library->isLoaded())
                        message = tr("Factory missing for plug-in %1.").arg(registrationName);
                    else if (library)
                        message = tr("Library load failed: %1 %2").arg(library->fileName(), library->errorString());
                    else
                        message = tr("Cannot load the plug-in.");
                    removeLibrary(lib);
                    failed = true;
                }
            }
            if (!failed) {
                typedef GKPlugin* (*PluginFactory)();
                GKPlugin* plugin = reinterpret_cast<PluginFactory>(factory)();
                if (!plugin) {
                    message = tr("The factory returns a NULL object.");
                } else {
                    plugin->setHome(home);
                    if (!locations.isEmpty())
                        plugin->setLocaleFileName(locations.first());
                    addPlugin(plugin, registrationName);
                    if (!plugin->getName().isEmpty()) {
                        message = tr("Plug-In %1 added (home: %2)").arg(plugin->getName(), home);
                        status = GKPluginInfo::eLoaded;
                    }
                }
            }
        }
    }

    if (!translationReport.isEmpty())
        message += " " + translationReport;
    info.setStatus(status, GKPluginInfo::eNoPython, message);
}

void GKSystem::addPlugin(GKPlugin* plugin, const QString& name)
{
    if (!plugin)
        return;
    plugin->setInternalName(name);
    plugin->install();
    pluginsByName.insert(name, plugin);
    plugins.append(plugin);
}

GKPlugin* GKSystem::getPlugin(const QString& name) const
{
    return pluginsByName.value(name);
}

QVector<GKPluginInfo> GKSystem::getPluginsInfo() const
{
    QVector<GKPluginInfo> result;
    result.reserve(pluginsInfo.size());
    for (const GKPluginInfo& info : pluginsInfo)
        result.append(info);
    return result;
}
