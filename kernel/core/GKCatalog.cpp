#include "kernel/core/GKCatalog.h"

#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSignalRouter.h"
#include "kernel/core/GKTask.h"
#include "kernel/core/GKType.h"

#include <QDebug>
#include <QRegularExpression>

GKCatalog::GKCatalog() : model(nullptr), removingAll(false), removingAllType(nullptr), trackingAddedObjects(false) {}

GKCatalog::~GKCatalog()
{
    clear(nullptr);
}

void GKCatalog::add(GKObject* object)
{
    if (!object) {
        qDebug("GKCatalog::add NULL object");
        return;
    }
    GKType* type = object->getType();
    if (!type) {
        qDebug("GKCatalog::add with NULL type");
        return;
    }
    const bool firstOfType = !objectsByType.contains(type);
    const unsigned int id = object->getId();
    objectsByType[type].insert(id, object);
    objectsById.insert(id, object);
    deathObjects.remove(int(id));
    deathObjectsInSession.remove(int(id));
    if (!object->isTemporal() && model)
        model->setStatus(GKObject::eModified);
    object->addedToCatalog();
    if (trackingAddedObjects)
        lastAddedObjects.append(object);
    if (firstOfType && model)
        model->getSignalRouter().activateFirstObjectOfTypeCreated(model, type);
}

bool GKCatalog::remove(GKObject* object)
{
    if (!object) {
        qDebug("GKCatalog::remove NULL object");
        return false;
    }
    if (model && model->cleanUp())
        return false;
    GKType* type = object->getType();
    // The bulk removal keeps the indexes of its own types; anything else deleted with them
    // (a root folder) leaves the indexes here as usual.
    if (removingAll && type && type->inherits(removingAllType)) {
        object->removedFromCatalog();
        return false;
    }
    auto typeEntry = objectsByType.find(type);
    const unsigned int id = object->getId();
    if (typeEntry == objectsByType.end() || typeEntry->value(id) != object) {
        // An object outside the catalog may still have been indexed by external id.
        auto index = externalIds.find(type);
        if (index != externalIds.end() && index->value(object->getExternalId()) == object)
            index->remove(object->getExternalId());
        return false;
    }
    if (!object->getExternalId().isEmpty()) {
        auto index = externalIds.find(type);
        if (index != externalIds.end())
            index->remove(object->getExternalId());
    }
    typeEntry->remove(id);
    objectsById.remove(id);
    if (!object->isTemporal()) {
        deathObjects.insert(int(id), type);
        deathObjectsInSession.insert(int(id), type);
        if (model)
            model->setStatus(GKObject::eModified);
    }
    object->removedFromCatalog();
    return true;
}

void GKCatalog::catalogObjectExternalId(GKObject* object)
{
    if (!object || !object->getType()) {
        qDebug("GKCatalog::catalogObjectExternalId with NULL type");
        return;
    }
    // An empty external id is no external id.
    if (object->getExternalId().isEmpty())
        return;
    externalIds[object->getType()].insert(object->getExternalId(), object);
}

void GKCatalog::uncatalogObjectExternalId(GKObject* object)
{
    if (!object || !object->getType()) {
        qDebug("GKCatalog::uncatalogObjectExternalId with NULL type");
        return;
    }
    auto index = externalIds.find(object->getType());
    if (index != externalIds.end())
        index->remove(object->getExternalId());
}

void GKCatalog::setTrackingAddedObjects(bool on)
{
    trackingAddedObjects = on;
    if (!on)
        lastAddedObjects.clear();
}

GKObject* GKCatalog::find(unsigned int id) const
{
    return objectsById.value(id, nullptr);
}

const GKCatalog::ObjectMap* GKCatalog::getObjectsByType(const GKType* type) const
{
    auto it = objectsByType.constFind(const_cast<GKType*>(type));
    return it == objectsByType.constEnd() ? nullptr : &it.value();
}

QVector<const GKCatalog::ObjectMap*> GKCatalog::getUsedSubTypesFromType(const GKType* type) const
{
    QVector<const ObjectMap*> result;
    if (!type)
        return result;
    for (auto it = objectsByType.constBegin(); it != objectsByType.constEnd(); ++it) {
        if (it.key()->inherits(type) && !it.value().isEmpty())
            result.append(&it.value());
    }
    return result;
}

unsigned int GKCatalog::size(const GKType* type) const
{
    if (!type)
        return unsigned(objectsById.size());
    unsigned int count = 0;
    for (const ObjectMap* objects : getUsedSubTypesFromType(type))
        count += unsigned(objects->size());
    return count;
}

namespace {
bool nameMatches(const GKObject* object, const QString& name, const QString& upperName, Qt::CaseSensitivity cs)
{
    if (cs == Qt::CaseSensitive)
        return object->getName() == name;
    return object->getName().toUpper() == upperName;
}
}

GKObject* GKCatalog::find(const QString& name, const GKType* type, Qt::CaseSensitivity cs) const
{
    if (name.isEmpty())
        return nullptr;
    const QVector<GKObject*> found = findSetOfObjects(name, type, cs);
    return found.isEmpty() ? nullptr : found.first();
}

QVector<GKObject*> GKCatalog::findSetOfObjects(const QString& name, const GKType* type,
                                               Qt::CaseSensitivity cs) const
{
    QVector<GKObject*> result;
    const QString upperName = name.toUpper();
    QVector<const ObjectMap*> maps;
    if (type) {
        maps = getUsedSubTypesFromType(type);
    } else {
        for (auto it = objectsByType.constBegin(); it != objectsByType.constEnd(); ++it)
            maps.append(&it.value());
    }
    for (const ObjectMap* objects : maps) {
        for (GKObject* object : *objects) {
            if (nameMatches(object, name, upperName, cs))
                result.append(object);
        }
    }
    return result;
}

GKObject* GKCatalog::findObjectByExternalId(const QString& externalId, const GKType* type) const
{
    for (auto it = externalIds.constBegin(); it != externalIds.constEnd(); ++it) {
        if (type && !it.key()->inherits(type))
            continue;
        GKObject* object = it.value().value(externalId, nullptr);
        if (object)
            return object;
    }
    return nullptr;
}

QSet<GKObject*> GKCatalog::findAll(const QString& text, GKColumn* column) const
{
    QSet<GKObject*> result;
    QVector<GKColumn*> columns;
    if (column) {
        columns.append(column);
    } else if (model) {
        for (GKColumn* c : model->getColumns())
            columns.append(c);
    }
    // Contains: the text as a regular expression found anywhere in the value, in upper case.
    const QRegularExpression expression(text.toUpper());
    if (!expression.isValid())
        return result;
    for (GKColumn* c : columns) {
        GKType* columnType = c->getType();
        if (!columnType)
            continue;
        // Objects of the column's type and of its sub types carry the column.
        for (auto it = objectsByType.constBegin(); it != objectsByType.constEnd(); ++it) {
            if (!it.key()->inherits(columnType))
                continue;
            for (GKObject* object : it.value()) {
                if (result.contains(object))
                    continue;
                const QString value = object->getDataValueString(c).toUpper();
                if (expression.match(value).hasMatch())
                    result.insert(object);
            }
        }
    }
    return result;
}

void GKCatalog::increaseTickByType(const GKType* type)
{
    for (const ObjectMap* objects : getUsedSubTypesFromType(type)) {
        for (GKObject* object : *objects)
            object->increaseTick();
    }
}

void GKCatalog::setStatusOfAllObjects(const GKObject::GKObjectStatus& status)
{
    const ObjectMap objects = objectsById;
    for (GKObject* object : objects)
        object->setStatus(status);
}

void GKCatalog::removeDataValue(const GKColumn* column)
{
    for (GKObject* object : objectsById)
        object->removeDataValue(column);
}

void GKCatalog::removeAllObjects(GKType* type)
{
    removingAll = true;
    removingAllType = type;
    if (type) {
        for (auto it = objectsByType.begin(); it != objectsByType.end(); ++it) {
            if (!it.key()->inherits(type) || it.value().isEmpty())
                continue;
            const ObjectMap objects = it.value();
            for (GKObject* object : objects) {
                objectsById.remove(object->getId());
                auto index = externalIds.find(it.key());
                if (index != externalIds.end() && index->value(object->getExternalId()) == object)
                    index->remove(object->getExternalId());
                delete object;
            }
            it.value().clear();
        }
    }
    removingAll = false;
    removingAllType = nullptr;
}

void GKCatalog::clear(GKTask* task)
{
    if (task) {
        unsigned int count = 0;
        for (const ObjectMap& objects : objectsByType)
            count += unsigned(objects.size());
        task->setCancelable(false);
        task->setName(tr("Closing"));
        task->setTotalSteps(int(count));
        task->start(nullptr, 250);
    }
    int handled = 0;
    const QHash<GKType*, ObjectMap> all = objectsByType;
    for (auto it = all.constBegin(); it != all.constEnd(); ++it) {
        for (auto entry = it.value().constBegin(); entry != it.value().constEnd(); ++entry) {
            GKObject* object = entry.value();
            // Gone already when another object's deletion took it along.
            if (objectsById.value(entry.key()) != object)
                continue;
            try {
                delete object;
            } catch (...) {
                qDebug("GKCatalog::~GKCatalog Exception ID <%i> TYPE <%s>", int(entry.key()),
                       it.key()->getName().toLocal8Bit().constData());
            }
            if (task)
                task->stepTask(handled, -1.0);
            ++handled;
        }
    }
    objectsByType.clear();
    objectsById.clear();
    externalIds.clear();
}
