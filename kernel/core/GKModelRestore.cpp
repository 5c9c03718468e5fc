// Reading a binary project stream into the model, merging one into it, and the copy header.
#include "kernel/core/GKModel.h"
#include "kernel/storage/GKProjectStreamSupport.h"

#include "kernel/commands/network/GKNodeDelCmd.h"
#include "kernel/commands/network/GKTurningDelCmd.h"
#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/commands/objects/GKObjectDelMultipleCmd.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKTask.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/geometry/GKPoint.h"
#include "kernel/storage/GKDataBaseInfo.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"

#include <QBuffer>
#include <QDebug>
#include <QDomDocument>
#include <QSet>
#include <QVector>

namespace {
using namespace GKProjectStream;
const unsigned int mergeMinimum = 6000100;
const unsigned int oldStreamMinimum = 5010500;
const unsigned int oldStreamDefault = 5000000;
// Numbers below it given to finishRestore are stream versions of old-layout files.
const unsigned int oldFileThreshold = 600000;




void checkCount(GKDataStream& stream, GKModel& model, qint32 count, qint64 itemBytes, const char* section)
{
    failIfDamaged(stream, model, section);
    if (!stream.checkCount(count, itemBytes))
        failIfDamaged(stream, model, section);
}


QString columnNameRead(QString name)
{
    name.replace(QLatin1String("GTulvexModule::"), QLatin1String("DYNAMIC::"));
    name.replace(QLatin1String("DYNAMIC::SR_"), QLatin1String("DYNAMIC::DTA_"));
    return name;
}

} // namespace

// ---- reading a project ----

void GKModel::restore(GKDataStream& stream)
{
    unsigned int version = 0;
    restoreData(stream, &version);
    finishRestore(version);
}

void GKModel::restoreData(GKDataStream& stream, unsigned int* version)
{
    // References create their objects in the stream's model.
    if (!stream.getModel())
        stream.setModel(this);
    quint32 magic = 0;
    stream >> magic;
    if (stream.status() != QDataStream::Ok || magic != GKProjectStream::magic)
        throw notAnVEMORAFileError;

    unsigned int read = 0;
    {
        // Cleared on every way out: a failed read must not leave the model deaf to edits.
        RestoreMark mark(this);
        storerType = eBinaryStorer;
        try {
            internalRestore(stream, true, &read);
            if (stream.getTypeVersion(QStringLiteral("GKModel")) > 1002) {
                QString readAuthor;
                QDateTime created;
                QDateTime modified;
                stream >> readAuthor >> created >> modified;
                failIfDamaged(stream, *this, "author and times");
                author = readAuthor;
                creationTime = created;
                lastModificationTime = modified;
            }
            // Sections written before type version 1007 recompute their altitudes here once sections carry
            // an automatic intermediate height.
        } catch (int) {
            throw;
        } catch (...) {
            onRestore = false;
            log->addWarning(tr("An error was found while restoring the project. Please review the network "
                               "and contact support."));
            if (!getRootFolder())
                repairRootFolder();
            else
                createFolderForAllObjectsThatNeedIt();
            throw fatalErrorInRestore;
        }
    }
    // A stream without a root folder reference leaves none; the finishing steps need one.
    if (!getRootFolder())
        repairRootFolder();
    if (version)
        *version = read;
    postRestoreData(stream);
}

void GKModel::internalRestore(GKDataStream& stream, bool full, unsigned int* version)
{
    quint32 streamVersion = 0;
    stream >> streamVersion;
    failIfDamaged(stream, *this, "stream version");
    stream.setVersion(streamVersion);
    if (streamVersion > currentVersion)
        throw invalidVersion;
    if (streamVersion <= 1007) {
        oldInternalRestore(stream, full, int(streamVersion));
        if (version)
            *version = streamVersion;
        return;
    }

    QString readUid;
    quint32 software = 0;
    stream >> readUid >> software;
    failIfDamaged(stream, *this, "header");
    uid = readUid;
    restoredSoftwareVersion = software;
    if (software > softwareVersion)
        throw invalidVersion;
    if (stream.getMode() == GKDataStream::eMergeMode && software < mergeMinimum)
        throw invalidVersionMerge;
    if (version)
        *version = software;

    qint8 compressed = 1;
    if (streamVersion > 1009)
        stream >> compressed;

    readModelSections(stream, full, false, streamVersion);

    readObjectRecords(stream, compressed == 1, true);
    readObjectRecords(stream, compressed == 1, false);

    auto* root = GKReadReference<GKFolder>(stream);
    failIfDamaged(stream, *this, "root folder");
    if (full && root)
        setRootFolder(root);
}

void GKModel::readModelSections(GKDataStream& stream, bool full, bool oldLayout, int streamVersion)
{
    const QList<QPair<QString, QString>> plugins = readPluginDataSection(stream);
    if (full) {
        for (const QPair<QString, QString>& entry : plugins) {
            if (!entry.first.isEmpty() && !entry.second.isEmpty())
                pluginData.insert(entry.first, entry.second);
        }
    }
    readPreferencesSection(stream, full);
    readTypesSection(stream);
    readColumnsSection(stream, oldLayout);
    if (streamVersion > 1001)
        readUsedIdsSection(stream, full);
    if (stream.getTypeVersion(QStringLiteral("GKModel")) > 1004)
        extraDatabase->restore(stream);
    failIfDamaged(stream, *this, "extra database");
    GKObject::restore(stream);
    failIfDamaged(stream, *this, "model record");
    geoModel->restore(stream);
    failIfDamaged(stream, *this, "geographic model");
}

void GKModel::oldInternalRestore(GKDataStream& stream, bool full, int streamVersion)
{
    QString readUid;
    stream >> readUid;
    quint32 software = oldStreamDefault;
    if (streamVersion > 1002)
        stream >> software;
    failIfDamaged(stream, *this, "header");
    uid = readUid;
    restoredSoftwareVersion = software;
    if (software > softwareVersion)
        throw invalidVersion;
    if (software < oldStreamMinimum)
        throw invalidVersion5;

    readModelSections(stream, full, true, streamVersion);

    auto* root = GKReadReference<GKFolder>(stream);
    failIfDamaged(stream, *this, "root folder");
    if (full && root)
        setRootFolder(root);
    // Each object's record follows its first reference, inline.
    for (;;) {
        GKObject* object = stream.restoreReference();
        failIfDamaged(stream, *this, "object list");
        if (object == GKDataStream::lastItemMark)
            break;
    }
}

// ---- sections ----

QList<QPair<QString, QString>> GKModel::readPluginDataSection(GKDataStream& stream)
{
    QList<QPair<QString, QString>> entries;
    qint32 count = 0;
    stream >> count;
    checkCount(stream, *this, count, 8, "plug-in data");
    for (qint32 i = 0; i < count; ++i) {
        QString name;
        QString text;
        stream >> name >> text;
        failIfDamaged(stream, *this, "plug-in data");
        entries.append(qMakePair(name, text));
    }
    return entries;
}

void GKModel::readPreferencesSection(GKDataStream& stream, bool apply)
{
    QString text;
    stream >> text;
    failIfDamaged(stream, *this, "preferences");
    if (!apply)
        return;
    QDomDocument document;
    // Text that is no XML leaves the preferences as they are.
    if (!document.setContent(text))
        return;
    QDomElement element = document.documentElement();
    if (element.tagName() != QLatin1String("preferences"))
        element = element.firstChildElement(QStringLiteral("preferences"));
    if (!element.isNull())
        preferences->restore(element);
}

QMap<int, GKType*> GKModel::readTypesSection(GKDataStream& stream)
{
    QMap<int, GKType*> ids;
    QVector<GKType*> created;
    qint32 count = 0;
    stream >> count;
    checkCount(stream, *this, count, 8, "types");
    for (qint32 i = 0; i < count; ++i) {
        QString name;
        quint32 typeVersion = 0;
        stream >> name >> typeVersion;
        failIfDamaged(stream, *this, "types");
        name.replace(QLatin1String("ODTool"), QLatin1String("Macro"));
        GKType* type = getType(name);
        if (!type) {
            type = registerType(getTypeCreation(name));
            created.append(type);
        }
        stream.setTypeVersion(type, typeVersion);
        type->restore(stream);
        failIfDamaged(stream, *this, "types");
        ids.insert(i + 1, type);
    }
    stream.setIdTypeMap(ids);
    for (GKType* type : created)
        type->postRestore();
    return ids;
}

QMap<int, GKColumn*> GKModel::readColumnsSection(GKDataStream& stream, bool oldLayout)
{
    QMap<int, GKColumn*> ids;
    qint32 count = 0;
    stream >> count;
    checkCount(stream, *this, count, 8, "columns");
    for (qint32 i = 0; i < count; ++i) {
        QString name;
        QString typeName;
        stream >> name >> typeName;
        failIfDamaged(stream, *this, "columns");
        if (name == QLatin1String("EquipedVehs"))
            name = QStringLiteral("EquippedVehs");
        GKType* type = getType(typeName);
        name = columnNameRead(name);
        GKColumn* column = getColumn(name);
        const bool found = column != nullptr;
        if (found)
            column->setIgnoreRestore(true);
        else if (type)
            column = type->addColumn(name, QString(), GKColumn::Int, GKColumn::eExternal, false);
        if (column) {
            column->restore(stream);
        } else {
            // A column of a type the stream does not declare: read past its record.
            GKColumn scratch;
            scratch.restore(stream);
        }
        failIfDamaged(stream, *this, "columns");
        if (!(oldLayout && found))
            ids.insert(i + 1, column);
    }
    stream.setIdColumnMap(ids);
    return ids;
}

void GKModel::readUsedIdsSection(GKDataStream& stream, bool full)
{
    for (;;) {
        const qint32 id = qint32(stream.restoreId(false));
        qint32 unused = 0;
        stream >> unused;
        failIfDamaged(stream, *this, "used ids");
        if (id < 0)
            break;
        if (full)
            registerUsedId(unsigned(id));
    }
}

void GKModel::readObjectRecords(GKDataStream& stream, bool compressed, bool inCatalog)
{
    qint32 size = 0;
    stream >> size;
    failIfDamaged(stream, *this, "object records");
    while (size > 0) {
        QByteArray data;
        GKObject* object = readObjectEntry(stream, size, inCatalog, data);
        failIfDamaged(stream, *this, "object records");
        if (object)
            readObjectRecord(stream, object, data, compressed);
        stream >> size;
        failIfDamaged(stream, *this, "object records");
    }
}

GKObject* GKModel::readObjectEntry(GKDataStream& stream, qint32 size, bool inCatalog, QByteArray& data)
{
    bool existed = false;
    GKObject* object = realObject(stream.restoreReference(&existed));
    stream >> data;
    if (stream.status() != QDataStream::Ok)
        return nullptr;
    if (data.size() != size) {
        qDebug("Got a bad object byte array size");
        return nullptr;
    }
    if (!object) {
        if (inCatalog)
            qDebug("Got a NULL object on restoreReference for an object in the catalog");
        else
            qDebug("Got a NULL object on restoreReference for an object NOT in the catalog");
        return nullptr;
    }
    if (existed) {
        qDebug("JUMP %i", int(object->getId()));
        return nullptr;
    }
    return object;
}

bool GKModel::readObjectRecord(
    GKDataStream& stream, GKObject* object, const QByteArray& data, bool compressed)
{
    QByteArray plain;
    bool readable = true;
    if (compressed)
        readable = uncompress(data, plain);
    else
        plain = data;

    if (readable) {
        QBuffer buffer(&plain);
        buffer.open(QIODevice::ReadOnly);
        QIODevice* own = stream.device();
        stream.setDevice(&buffer);
        try {
            object->restore(stream);
        } catch (...) {
            stream.setDevice(own);
            throw;
        }
        readable = stream.status() == QDataStream::Ok;
        stream.setDevice(own);
        // The record's own damage stays with the record.
        stream.resetStatus();
    }
    if (readable)
        return true;

    const QString typeName = object->getType() ? object->getType()->getName() : QString();
    qDebug("Damaged record of object %u %s", object->getId(), typeName.toLocal8Bit().constData());
    log->addError(tr("The data of object %1 (%2) is damaged; the object is removed.")
                      .arg(object->getId())
                      .arg(typeName));
    stream.invalidateRestoredObject(object);
    return false;
}

// ---- set-up after reading ----

void GKModel::postRestoreData(GKDataStream& stream)
{
    GKTask* task = GKSystem::getSystem().createTask(this, nullptr);
    if (task) {
        task->setName(tr("Setting-up objects"));
        task->setTotalSteps(int(catalog->size()));
        task->setCancelable(false);
        task->start(nullptr, 250);
    }
    int steps = 0;
    // Objects are visited by id and looked up again: a post-restore may remove others.
    auto run = [&](const QVector<unsigned int>& ids) {
        for (unsigned int id : ids) {
            if (GKObject* object = catalog->find(id))
                object->postRestore(stream);
            if (task)
                task->stepTask(++steps, -1.0);
        }
    };

    GKType* centroid = getType(QStringLiteral("GKCentroid"));
    QVector<unsigned int> first;
    if (centroid) {
        for (const GKCatalog::ObjectMap* objects : catalog->getUsedSubTypesFromType(centroid))
            first += objects->keys().toVector();
    }
    QVector<unsigned int> others;
    for (auto it = catalog->getObjects().constBegin(); it != catalog->getObjects().constEnd(); ++it) {
        if (centroid && it.key() && it.key()->inherits(centroid))
            continue;
        others += it.value().keys().toVector();
    }
    run(first);
    run(others);

    geoModel->postRestore(stream);
    if (task)
        task->end(GKTask::eKeep);

    removeObsoleteColums();
    removeInvalidRestoredObjects(stream);
}

void GKModel::removeInvalidRestoredObjects(GKDataStream& stream)
{
    // An object may become invalid because one it needs became invalid in an earlier pass.
    bool found = true;
    while (found) {
        found = false;
        const QHash<GKType*, GKCatalog::ObjectMap> objects = catalog->getObjects();
        for (const GKCatalog::ObjectMap& byId : objects) {
            for (GKObject* object : byId) {
                if (!stream.isAnInvalidRestoredObject(object->getId()) && !object->checkForValidity(stream)) {
                    stream.invalidateRestoredObject(object);
                    found = true;
                }
            }
        }
    }

    GKObjectDelMultipleCmd* deletion = nullptr;
    const QMap<unsigned int, GKObject*> invalid = stream.getInvalidateRestoredObjects();
    for (auto it = invalid.constBegin(); it != invalid.constEnd(); ++it) {
        // Only objects the catalog still holds are deleted; one recorded by id alone was never made.
        GKObject* object = catalog->find(it.key());
        if (!object || (it.value() && it.value() != object))
            continue;
        // The model keeps its root folder whatever was read into it (deleting it would leave the model
        // pointing at a deleted folder); it only lets go of the invalid objects it holds.
        if (object == getRootFolder()) {
            object->checkForValidity(stream);
            continue;
        }
        GKObjectDelCmd* command = object->getDelCmd();
        if (!command)
            continue;
        // A turning's deletion here leaves its node to the node's own validity.
        if (auto* turningDeletion = dynamic_cast<GKTurningDelCmd*>(command))
            turningDeletion->dontRemoveNode();
        // Nor does a node's deletion here take the timings of its junctions out of the plans.
        if (auto* nodeDeletion = dynamic_cast<GKNodeDelCmd*>(command))
            nodeDeletion->keepControlJunctions();
        if (!deletion)
            deletion = new GKObjectDelMultipleCmd();
        deletion->add(command);
        qDebug("DELETED %i %s %s", int(object->getId()), object->getName().toLocal8Bit().constData(),
            object->getType() ? object->getType()->getName().toLocal8Bit().constData() : "");
    }
    if (deletion) {
        commander->addCommand(deletion);
        // The clean-up of a read cannot be undone.
        commander->addCommand(nullptr);
    }
}

GKFolder* GKModel::repairRootFolder()
{
    if (GKFolder* root = getRootFolder())
        return root;
    qDebug("No root on restore.. looking for one");
    if (auto* folder = dynamic_cast<GKFolder*>(catalog->find(1))) {
        setRootFolder(folder);
    } else {
        qDebug("Not found... create it");
        getCreateRootFolder();
    }
    createFolderForAllObjectsThatNeedIt();
    return getRootFolder();
}

void GKModel::finishRestore(unsigned int version)
{
    if (GKFolder* root = repairRootFolder()) {
        root->setShowOnlyContents(true);
        root->setName(tr("Project"));
        root->setInternalName(QStringLiteral("GKMODEL_ROOT_FOLDER"));
    }
    if (version >= oldFileThreshold) {
        relocateObjectsInViewStylesFolder();
        relocateObjectsInViewModesFolder();
    } else {
        relocateFolders();
        if (GKLayer* layer = geoModel->findLayer(QStringLiteral("Problem Nets"))) {
            layer->setInternalName(QStringLiteral("Sub-Networks"));
            layer->setAllowObjectsEdition(true);
            layer->setLevel(50);
        }
    }
    placeObjectsOutsideFolders();
    // Timetables that belong to no public line are deleted here once public lines exist.
    preferencesChanged();
    createBasicModes();
    openPlugins();
    setStatus(eSaved);
    catalog->setStatusOfAllObjects(eSaved);
    geoModel->recalculateWorld(GKPoint(100, 100, 0));
}

// ---- merging ----

void GKModel::merge(GKDataStream& stream)
{
    RestoreMark mark(this);
    if (!stream.getModel())
        stream.setModel(this);
    quint32 magic = 0;
    stream >> magic;
    if (stream.status() != QDataStream::Ok || magic != GKProjectStream::magic)
        throw notAnVEMORAFileError;
    unsigned int version = 0;
    try {
        internalRestore(stream, false, &version);
    } catch (const Damaged&) {
        throw fatalErrorInRestore;
    }
    postRestoreData(stream);
    geoModel->recalculateWorld(GKPoint(100, 100, 0));
}

// ---- copy header ----

void GKModel::initStreamCopyWithTypesAndColumns(GKDataStream& stream) const
{
    stream.setVersion(currentVersion);
    stream << qint32(currentVersion) << uid;

    QVector<GKType*> typeList;
    QVector<GKColumn*> columnList;
    QSet<GKColumn*> seen;
    for (GKType* type : types) {
        typeList.append(type);
        for (GKColumn* column : type->getColumns(GKType::eSearchInSuperTypes, true)) {
            if (!seen.contains(column)) {
                seen.insert(column);
                columnList.append(column);
            }
        }
    }

    QMap<GKType*, int> typeIds;
    stream << qint32(typeList.size());
    for (GKType* type : typeList) {
        stream << type->getName() << quint32(type->getVersion());
        stream.setTypeVersion(type, type->getVersion());
        typeIds.insert(type, typeIds.size() + 1);
    }
    for (GKType* type : typeList)
        type->store(stream);
    stream.setTypeIdMap(typeIds);

    QMap<GKColumn*, int> columnIds;
    stream << qint32(columnList.size());
    for (GKColumn* column : columnList) {
        stream << column->getName() << (column->getType() ? column->getType()->getName() : QString());
        column->store(stream);
        columnIds.insert(column, columnIds.size() + 1);
    }
    stream.setColumnIdMap(columnIds);
}

bool GKModel::initPasteTypesAndColumnsFromStream(GKDataStream& stream)
{
    qint32 streamVersion = 0;
    stream >> streamVersion;
    bool result = false;
    [&] {
        if (stream.status() != QDataStream::Ok)
            return;
        if (streamVersion > qint32(currentVersion)) {
            qDebug("R1 %i %i", streamVersion, int(currentVersion));
            return;
        }
        stream.setVersion(unsigned(streamVersion));
        if (streamVersion > 1010) {
            QString sourceUid;
            stream >> sourceUid;
            stream.setModelUID(sourceUid);
        }

        qint32 count = 0;
        stream >> count;
        if (stream.status() != QDataStream::Ok || !stream.checkCount(count, 8))
            return;
        QMap<int, GKType*> typeIds;
        QVector<GKType*> order;
        for (qint32 i = 0; i < count; ++i) {
            QString name;
            quint32 typeVersion = 0;
            stream >> name >> typeVersion;
            if (stream.status() != QDataStream::Ok)
                return;
            name.replace(QLatin1String("ODTool"), QLatin1String("Macro"));
            GKType* type = getType(name);
            if (!type)
                type = registerType(getTypeCreation(name));
            stream.setTypeVersion(type, typeVersion);
            typeIds.insert(i + 1, type);
            order.append(type);
            if (typeVersion > type->getVersion()) {
                qDebug(
                    "OP %i %i %s", int(typeVersion), int(type->getVersion()), name.toLocal8Bit().constData());
                qDebug("R2 %i %i", streamVersion, int(currentVersion));
                return;
            }
        }
        for (GKType* type : order)
            type->restore(stream);
        for (GKType* type : order)
            type->postRestore();
        if (stream.status() != QDataStream::Ok)
            return;

        stream >> count;
        if (stream.status() != QDataStream::Ok || !stream.checkCount(count, 8))
            return;
        QMap<int, GKColumn*> columnIds;
        for (qint32 i = 0; i < count; ++i) {
            QString name;
            QString typeName;
            stream >> name >> typeName;
            if (stream.status() != QDataStream::Ok)
                return;
            GKType* type = getType(typeName);
            name = columnNameRead(name);
            GKColumn* column = getColumn(name);
            if (column)
                column->setIgnoreRestore(true);
            else if (type)
                column = type->addColumn(name, QString(), GKColumn::Int, GKColumn::eExternal, false);
            if (column) {
                column->restore(stream);
            } else {
                GKColumn scratch;
                scratch.restore(stream);
            }
            if (stream.status() != QDataStream::Ok)
                return;
            columnIds.insert(i + 1, column);
        }
        stream.setIdTypeMap(typeIds);
        stream.setIdColumnMap(columnIds);
        result = true;
    }();
    qDebug("R3 %i %i %i", streamVersion, int(currentVersion), int(result));
    return result;
}
