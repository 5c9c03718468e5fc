// Parts of the binary object stream that work on model objects, types, columns, the catalog and tasks.
#include "kernel/storage/GKDataStream.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObject.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKTask.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKPoint.h"
#include "kernel/geometry/GKPoints.h"
#include "kernel/storage/GKStrayObjects.h"

#include <QDebug>
#include <QIODevice>

#include <climits>

namespace {
// Stream size of one point: three doubles.
constexpr qint64 pointBytes = 24;

const GKPoints* registeredGeometry(
    const std::shared_ptr<QMap<quint32, GKPoints>>& geometries, GKObject* object)
{
    if (!geometries || !object || object == GKDataStream::lastItemMark)
        return nullptr;
    const auto found = geometries->constFind(object->getId());
    return found != geometries->constEnd() ? &found.value() : nullptr;
}

QString typeNameOf(GKObject* object)
{
    return object && object != GKDataStream::lastItemMark && object->getType() ? object->getType()->getName()
                                                                               : QString();
}
} // namespace

// ---- object-model look-ups ----

bool GKDataStream::modelTypeVersion(const QString& typeName, unsigned int* currentVersion) const
{
    GKType* type = model ? model->getType(typeName) : nullptr;
    if (!type)
        return false;
    if (currentVersion)
        *currentVersion = type->getVersion();
    return true;
}

GKColumn* GKDataStream::findModelColumn(const QString& columnName) const
{
    return model ? model->getColumn(columnName) : nullptr;
}

bool GKDataStream::newModelId(unsigned int* id)
{
    if (!model)
        return false;
    *id = model->getNewId();
    return true;
}

void GKDataStream::logError(const QString& text) const
{
    qWarning("%s", text.toLocal8Bit().constData());
    GKLog& log = model ? model->getLog() : GKSystem::getSystem().getLog();
    log.addError(text);
}

void GKDataStream::endTask()
{
    if (task) {
        task->end(GKTask::eDiscard);
        task = nullptr;
    }
}

// ---- settings ----

bool GKDataStream::isSameModel() const
{
    return model && modelUID == model->getUID();
}

void GKDataStream::setTypeVersion(GKType* type, unsigned int value)
{
    if (type)
        typeVersions.insert(type->getName(), value);
}

void GKDataStream::setTaskName(const QString& name)
{
    endTask();
    task = GKSystem::getSystem().createTask(model, nullptr);
    if (!task)
        return;
    task->setName(name);
    task->setTotalSteps(device() ? int(qMin<qint64>(device()->size(), INT_MAX)) : 100);
    task->start(nullptr, 250);
}

bool GKDataStream::isReferenceComplete()
{
    if (status() == QDataStream::Ok)
        return true;
    qDebug("Object reference cut short at byte %lld", device() ? device()->pos() : -1LL);
    logError(tr("The data read is damaged: an object reference ends before its data."));
    return false;
}

void GKDataStream::stepTask()
{
    if (task && task->stepTask(device() ? int(qMin<qint64>(device()->pos(), INT_MAX)) : 0, -1.0))
        throw loadCancelled;
}

// ---- references ----

void GKDataStream::storeReference(GKObject* object, GKObjectOwnership ownership)
{
    try {
        if (!object) {
            *this << qint32(0);
            return;
        }
        if (object == lastItemMark) {
            *this << qint32(-1);
            return;
        }
        quint32 code = getResetId(object->getId());
        GKType* type = object->getType();
        if (model && !model->getCatalog().find(object->getId())) {
            if (!type) {
                GKSystem::getSystem().getLog().addError(
                    tr("Storing an object that is not in the catalog with id %1 and no type")
                        .arg(object->getId()));
                *this << qint32(0);
                return;
            }
            if (type->getStoreObjectsOnModel()) {
                GKSystem::getSystem().getLog().addError(
                    tr("Storing an object that is not in the catalog with id %1 and type %2")
                        .arg(object->getId())
                        .arg(type->getName()));
                *this << qint32(0);
                return;
            }
        }
        if (!restrainStoreObjects.isEmpty() && !restrainStoreObjects.contains(object)) {
            if (ownership == eReferencedObject)
                *this << qint32(-3) << typeNameOf(object) << qint32(code) << object->getName()
                      << object->getExternalId();
            else
                *this << qint32(-4);
            return;
        }
        if (object->isTemporal()) {
            if (object->getExternalId().isEmpty())
                *this << qint32(0);
            else
                *this << qint32(-2) << object->getExternalId();
            return;
        }
        if (!storeReferenceObjects.contains(object)) {
            storeReferenceObjects.insert(object);
            GKModel* owner = object->getModel();
            if (code == 0 && owner) {
                const unsigned int newId = owner->getNewId();
                object->setId(newId, owner);
                // Compacted like every other id, or it could collide with the compact ones.
                code = getResetId(newId);
            }
        }
        const auto typeId = typeIdMap.constFind(type);
        if (typeId == typeIdMap.constEnd()) {
            GKSystem::getSystem().getLog().addError(tr("Storing object with id %1 and type %2 NOT FOUND")
                                                        .arg(object->getId())
                                                        .arg(typeNameOf(object)));
            throw storeReferenceError;
        }
        *this << qint32(code) << qint32(typeId.value());
    } catch (...) {
        if (object && object != lastItemMark)
            GKSystem::getSystem().getLog().addError(
                tr("ERROR Saving object: %1 Type %2").arg(object->getId()).arg(typeNameOf(object)));
        else
            GKSystem::getSystem().getLog().addError(tr("ERROR Saving."));
        throw storeReferenceError;
    }
}

GKObject* GKDataStream::restoreReference(bool* existed)
{
    if (existed)
        *existed = false;
    // After a failed read every value reads as 0: nothing more is looked up or created.
    if (status() != QDataStream::Ok)
        return nullptr;
    if (formatVersion <= 1007)
        return restoreOldReference(existed);

    GKObject* result = nullptr;
    qint32 code = 0;
    *this >> code;
    if (!isReferenceComplete())
        return nullptr;
    if (code >= 1) {
        qint32 typeId = 0;
        *this >> typeId;
        if (!isReferenceComplete())
            return nullptr;
        const quint32 readId = quint32(code);
        GKObject* existing = nullptr;
        quint32 newId = readId;
        if (mode == eMergeMode && mergeMode == eMergeNew && model)
            existing = model->getCatalog().find(readId);
        if (existing) {
            if (existed)
                *existed = true;
        } else if (mode != eProjectMode) {
            newId = getIdForPastedObject(readId);
        }
        if (model)
            model->registerUsedId(newId);

        if (invalidRestoredObjects.contains(newId)) {
            result = nullptr;
        } else if (restoredObjects.contains(newId)) {
            result = restoredObjects.value(newId);
        } else if (existing) {
            result = existing;
        } else if (searchRestoredObjectsInCatalog && model && model->getCatalog().find(newId)) {
            result = model->getCatalog().find(newId);
        } else {
            GKType* type = idTypeMap.value(typeId, nullptr);
            if (!type) {
                qDebug("No Type for Object %d (%d)", code, typeId);
                throw nullTypeInRestore;
            }
            result = createObject(type, newId);
        }
    } else if (code == -1) {
        result = lastItemMark;
    } else if (code == -2) {
        QString externalId;
        *this >> externalId;
        if (!isReferenceComplete())
            return nullptr;
        result = model ? model->getCatalog().findObjectByExternalId(externalId, nullptr) : nullptr;
    } else if (code == -3) {
        QString typeName;
        qint32 id = 0;
        QString name;
        QString externalId;
        *this >> typeName >> id >> name;
        if (formatVersion > 1008)
            *this >> externalId;
        if (!isReferenceComplete())
            return nullptr;
        result = findReferenceByName(typeName, quint32(id), name, externalId, true);
    }
    stepTask();
    return handedOut(result);
}

GKObject* GKDataStream::handedOut(GKObject* object)
{
    const auto loose = looseObjects.find(object);
    if (loose != looseObjects.end())
        ++loose.value();
    return object;
}

void GKDataStream::discardReference(GKObject* object)
{
    const auto loose = looseObjects.find(object);
    if (loose == looseObjects.end() || loose.value() != 1 || GKStrayObjects::isAdopted(*this, object))
        return;
    looseObjects.erase(loose);
    GKStrayObjects::release(model, object);
    const quint32 id = object->getId();
    if (restoredObjects.value(id) == object)
        restoredObjects.remove(id);
    // Recorded by id alone: the model's clean-up deletes only what its catalog still holds.
    invalidRestoredObjects.insert(id, nullptr);
    delete object;
}

GKObject* GKDataStream::findReferenceByName(const QString& typeName, unsigned int id, const QString& name,
    const QString& externalId, bool useExternalId) const
{
    if (!model)
        return nullptr;
    const GKCatalog& catalog = model->getCatalog();
    GKObject* byId = catalog.find(id);
    if (byId && typeNameOf(byId) == typeName)
        return byId;
    // A type the model lacks has no objects to match.
    GKType* type = model->getType(typeName);
    if (!type)
        return nullptr;
    if (useExternalId && !externalId.isEmpty())
        return catalog.findObjectByExternalId(externalId, type);
    GKObject* byName = catalog.find(name, type, Qt::CaseSensitive);
    return byName && typeNameOf(byName) == typeName ? byName : nullptr;
}

GKType* GKDataStream::restoreOldType()
{
    qint32 typeId = 0;
    *this >> typeId;
    const auto known = oldTypeIds.constFind(typeId);
    if (known != oldTypeIds.constEnd())
        return known.value();
    QString name;
    *this >> name;
    name.replace(QLatin1String("ODTool"), QLatin1String("Macro"));
    GKType* type = model ? model->getType(name) : nullptr;
    if (!type)
        qDebug("Error: NULL in restore type ID: %i", typeId);
    // Remembered even when missing: the name follows only the first appearance of the id.
    oldTypeIds.insert(typeId, type);
    return type;
}

GKObject* GKDataStream::restoreOldReference(bool* existed)
{
    Q_UNUSED(existed);
    GKObject* result = nullptr;
    qint32 code = 0;
    *this >> code;
    if (!isReferenceComplete())
        return nullptr;
    if (code >= 1) {
        const quint32 readId = quint32(code);
        const quint32 newId = mode == eProjectMode ? readId : getIdForPastedObject(readId);
        if (model)
            model->registerUsedId(newId);
        if (invalidRestoredObjects.contains(newId)) {
            result = nullptr;
        } else if (restoredObjects.contains(newId)) {
            result = restoredObjects.value(newId);
        } else {
            GKType* type = restoreOldType();
            if (!isReferenceComplete())
                return nullptr;
            if (!type)
                throw nullTypeInRestore;
            result = createObject(type, newId);
            // The record follows inline with no length: an object that cannot be made
            // leaves bytes nobody can skip, so the read stops here.
            if (!result)
                throw nullTypeInRestore;
            result->restore(*this);
            result->restoreDone(*this);
            result->increaseTick();
        }
    } else if (code == -1) {
        result = lastItemMark;
    } else if (code == -2) {
        QString externalId;
        *this >> externalId;
        GKType* type = restoreOldType();
        if (!isReferenceComplete())
            return nullptr;
        if (type && model) {
            result = model->getCatalog().findObjectByExternalId(externalId, type);
            if (!result)
                result = model->getCatalog().findObjectByExternalId(externalId, nullptr);
        }
    } else if (code == -3) {
        QString typeName;
        qint32 id = 0;
        QString name;
        *this >> typeName >> id >> name;
        if (!isReferenceComplete())
            return nullptr;
        result = findReferenceByName(typeName, quint32(id), name, QString(), false);
    }
    stepTask();
    return handedOut(result);
}

GKObject* GKDataStream::createObject(GKType* type, unsigned int id)
{
    GKObject* object = restoredObjects.value(id, nullptr);
    if (!object && model)
        object = model->getCatalog().find(id);
    if (!object && model && type) {
        if (formatVersion > 1008) {
            object = GKSystem::newObject(type, model, int(id), true);
        } else {
            QString name = type->getName();
            name.replace(QLatin1String("ODTool"), QLatin1String("Macro"));
            object = GKSystem::newObject(name, model, int(id), true);
        }
        if (object && object->getType() && !object->getType()->getStoreObjectsOnModel()) {
            looseObjects.insert(object, 0);
            // Until a reader takes it as its owner; without one (a damaged file) the model frees it.
            GKStrayObjects::made(*this, model, object);
        }
    }
    if (!object) {
        qDebug("NULL in createObject for type: %s id: %d ",
            type ? type->getName().toLocal8Bit().constData() : "", int(id));
        return nullptr;
    }
    registerRestoredObject(id, object);
    return object;
}

// ---- invalid objects ----

void GKDataStream::invalidateRestoredObject(GKObject* object)
{
    if (object && object != lastItemMark)
        invalidRestoredObjects.insert(object->getId(), object);
}

GKObject* GKDataStream::isAnInvalidRestoredObject(GKObject* object) const
{
    if (!object || object == lastItemMark)
        return nullptr;
    return invalidRestoredObjects.contains(object->getId()) ? nullptr : object;
}

// ---- geometry ----

void GKDataStream::storeGeometry(GKObject*, const GKPoint& point)
{
    if (!spatial)
        *this << point;
}

void GKDataStream::storeGeometry(GKObject*, const GKPoints& points)
{
    if (!spatial)
        *this << points;
}

void GKDataStream::restoreGeometry(GKObject* object, GKPoint& point)
{
    if (spatial) {
        // Without registered geometry the point keeps its value.
        const GKPoints* registered = registeredGeometry(geometries, object);
        if (registered && !registered->isEmpty())
            point = registered->first();
        return;
    }
    *this >> point;
}

void GKDataStream::restoreGeometry(GKObject* object, GKPoints& points)
{
    points.clear();
    if (spatial) {
        if (const GKPoints* registered = registeredGeometry(geometries, object))
            points = *registered;
        return;
    }
    // Read here rather than through the sequence's own operator so the count is checked first.
    qint32 count = 0;
    *this >> count;
    if (status() != QDataStream::Ok || !checkCount(count, pointBytes))
        return;
    points.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        GKPoint point;
        *this >> point;
        points.append(point);
    }
}

void GKDataStream::registerGeometry(unsigned int id, const GKPoints& points)
{
    if (!geometries)
        geometries = std::make_shared<QMap<quint32, GKPoints>>();
    geometries->insert(id, points);
}

void GKDataStream::registerGeometry(unsigned int id, const GKPoint& point)
{
    GKPoints points;
    points.append(point);
    registerGeometry(id, points);
}
