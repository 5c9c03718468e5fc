#include "kernel/core/GKPluginInfo.h"

#include "kernel/core/GKPlugin.h"
#include "kernel/core/GKSystem.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

GKPluginInfo::GKPluginInfo() = default;
GKPluginInfo::GKPluginInfo(const GKPluginInfo& other) = default;
GKPluginInfo& GKPluginInfo::operator=(const GKPluginInfo& other) = default;
GKPluginInfo::~GKPluginInfo() = default;

void GKPluginInfo::readDescription(QString path)
{
    if (QFileInfo(path).suffix().toLower() != "xml")
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QDomDocument document;
    if (!document.setContent(&file))
        return;
    QDomNode element = document.namedItem("plugin");
    if (element.isElement())
        readPlugin(element);
}

void GKPluginInfo::readPlugin(QDomNode& node)
{
    GKSystem::PluginElement element;
    GKSystem::getSystem().readPluginElement(node, element);
    name = element.name;
    library = element.lib;
    location = element.locations.isEmpty() ? QString() : element.locations.last();
    python = element.python;
    pythonLibrary = element.pythonLib;
    extraLibrary = element.extraLib;
    home = element.home;
}

void GKPluginInfo::setStatus(Status newStatus, Status newPythonStatus, QString text)
{
    status = newStatus;
    pythonStatus = newPythonStatus;
    statusText = text;
}

QString GKPluginInfo::getName() const
{
    if (status == eLoaded) {
        if (GKPlugin* plugin = GKSystem::getSystem().getPlugin(name))
            return plugin->getName();
    }
    return name;
}
