// GKSystem: services that look into a model: its folder, its project tree and its types.
#include "kernel/core/GKSystem.h"

QString GKSystem::modelFolder(GKModel*) const
{
    return QString();
}

GKFolder* GKSystem::createFolder(GKFolder*, const QString&, bool, GKFolder** placedIn)
{
    if (placedIn)
        *placedIn = nullptr;
    return nullptr;
}

_sipWrapperType* GKSystem::getPythonType(GKModel*, const QString& typeName) const
{
    return pythonTypes.value(typeName);
}
