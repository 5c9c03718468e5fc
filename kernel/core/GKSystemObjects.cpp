#include "kernel/core/GKSystem.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObject.h"
#include "kernel/core/GKType.h"

#include <QDebug>

void* GKSystem::getFactory(GKType* type)
{
    if (!type) {
        log.addError(tr("No factory for NULL type"));
        return nullptr;
    }
    GKType* real = type->isArtificial() ? type->getRealType() : type;
    void* factory = nullptr;
    // A type name may come from a file: only a declared type reaches an exported factory.
    if (isDeclaredType(real->getName()))
        factory = getSymbol(real->getName() + QStringLiteral("Factory"));
    if (!factory) {
        log.addError(tr("No factory for type %1 (%2). This type was created in the plug-in: %3")
                         .arg(real->getName(), real->getExternalName(), real->getPluginName()));
    }
    return factory;
}

GKObject* GKSystem::newObject(GKType* type, GKModel* model, int id, bool addToCatalog)
{
    GKType::Factory factory = nullptr;
    if (!type && !model) {
        factory = reinterpret_cast<GKType::Factory>(getSystem().getSymbol(QStringLiteral("GKModelFactory")));
    } else if (type) {
        factory = type->getFactory();
        if (!factory) {
            factory = reinterpret_cast<GKType::Factory>(getSystem().getFactory(type));
            type->setFactory(factory);
        }
    }
    if (!factory)
        return nullptr;
    GKObject* object = factory(model, type);
    if (!object)
        return nullptr;
    object->setModel(model);
    if (type || model) {
        object->setType(type);
    } else if (auto* newModel = dynamic_cast<GKModel*>(object)) {
        object->setType(newModel->getType(QStringLiteral("GKModel")));
    }
    const bool isNew = id == -1 || id == -2;
    object->init();
    if (!model || static_cast<GKObject*>(model) == object)
        return object;
    if (id >= 0)
        object->setId(unsigned(id), nullptr);
    else if (id == -1)
        object->setId(model->getNewId(), model);
    else if (id == -2)
        object->setId(model->getNewTemporalId(), model);
    if (isNew && type)
        type->initNewObject(object);
    if (addToCatalog && type && type->getStoreObjectsOnModel())
        model->getCatalog().add(object);
    if (!model->isOnRestore() && !model->getConfigurationName().isEmpty())
        object->setInARevision(true);
    return object;
}

GKObject* GKSystem::newObject(const QString& typeName, GKModel* model, int id, bool addToCatalog)
{
    if (model) {
        GKType* type = model->getType(typeName);
        if (!type) {
            qDebug("Unknown type %s", typeName.toLocal8Bit().constData());
            return nullptr;
        }
        return newObject(type, model, id, addToCatalog);
    }
    if (typeName == QLatin1String("GKModel"))
        return newObject(static_cast<GKType*>(nullptr), nullptr, id, addToCatalog);
    return nullptr;
}
