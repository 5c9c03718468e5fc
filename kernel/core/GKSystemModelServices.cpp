// GKSystem: services that look into a model: its folder, its project tree and its types.
#include "kernel/core/GKSystem.h"

#include "kernel/core/GKFolder.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"

#include <QFileInfo>

QString GKSystem::modelFolder(GKModel* model) const
{
    if (!model || model->getDocumentFileName().isEmpty())
        return QString();
    return QFileInfo(model->getDocumentFileName()).absolutePath();
}

GKFolder* GKSystem::createFolder(GKFolder* parent, const QString& internalName, bool showOnlyContents,
                                 GKFolder** placedIn)
{
    if (placedIn)
        *placedIn = parent;
    if (!parent)
        return nullptr;

    const auto definition = folderDefinitions.constFind(internalName);
    if (definition == folderDefinitions.constEnd())
        return parent->createFolder("????", internalName, showOnlyContents);

    const QString group = definition->group;
    GKFolder* groupFolder = group.isEmpty() ? nullptr : parent->findFolder(group);
    if (!groupFolder) {
        // The root folder of an object other than the model (a sub-network) is its own group.
        if (parent->getInternalName().isEmpty() && !dynamic_cast<GKModel*>(parent->getRoot()))
            groupFolder = parent;
        else if (!group.isEmpty())
            groupFolder = createFolder(parent, group, showOnlyContents, placedIn);
    }

    GKFolder* target = groupFolder ? groupFolder : parent;
    if (placedIn)
        *placedIn = target;
    return target->createFolder(definition->externalName, internalName, showOnlyContents);
}

_sipWrapperType* GKSystem::getPythonType(GKModel* model, const QString& typeName) const
{
    if (_sipWrapperType* wrapper = pythonTypes.value(typeName))
        return wrapper;
    if (!model)
        return nullptr;
    const GKType* type = model->getType(typeName);
    if (!type || !type->getSuperType())
        return nullptr;
    return getPythonType(model, type->getSuperType()->getName());
}
