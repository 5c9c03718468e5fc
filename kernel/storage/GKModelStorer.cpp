#include "kernel/storage/GKModelStorer.h"
#include "kernel/storage/GKProjectStreamSupport.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObject.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKPoint.h"
#include "kernel/storage/GKDataBaseInfo.h"
#include "kernel/storage/GKReferenceList.h"

#include <QBuffer>
#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QVector>

#include <algorithm>

namespace {
using namespace GKProjectStream;




// Sets a flag for the guard's life.
class FlagGuard
{
public:
    explicit FlagGuard(bool& flag)
        : flag(flag)
    {
        flag = true;
    }
    ~FlagGuard() { flag = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& flag;
};



// Writing a record marks its object saved; a save that fails gives every object its status back, so that
// nothing reads as saved that is not on disk.
class StatusKeeper
{
public:
    explicit StatusKeeper(GKModel* model)
        : model(model)
    {
    }
    ~StatusKeeper()
    {
        if (kept)
            return;
        RestoreMark quiet(model);
        for (auto it = statuses.crbegin(); it != statuses.crend(); ++it)
            it->first->setStatus(it->second);
    }
    StatusKeeper(const StatusKeeper&) = delete;
    StatusKeeper& operator=(const StatusKeeper&) = delete;
    void note(GKObject* object) { statuses.append(qMakePair(object, object->getStatus())); }
    void keep() { kept = true; }

private:
    GKModel* model;
    QVector<QPair<GKObject*, GKObject::GKObjectStatus>> statuses;
    bool kept = false;
};

// The record's bytes, written through the stream with the stream's tables.
QByteArray storeRecord(GKDataStream& stream, GKObject* object)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QIODevice* own = stream.device();
    stream.setDevice(&buffer);
    try {
        object->store(stream);
    } catch (...) {
        stream.setDevice(own);
        throw;
    }
    stream.setDevice(own);
    return data;
}
} // namespace

GKModelStorer::GKModelRestorerObj::GKModelRestorerObj()
    : object(nullptr)
    , id(0)
    , type(nullptr)
{
}

GKModelStorer::GKModelRestorerObj::GKModelRestorerObj(GKObject* value, const QByteArray& bytes)
    : object(value)
    , id(value ? value->getId() : 0)
    , type(value ? value->getType() : nullptr)
    , data(bytes)
{
}

GKModelStorer::GKModelRestorerObj::GKModelRestorerObj(
    unsigned int objectId, GKType* objectType, const QByteArray& bytes)
    : object(nullptr)
    , id(objectId)
    , type(objectType)
    , data(bytes)
{
}

GKModelStorer::GKModelStorer()
    : restoringBase(false)
    , revisionMode(false)
    , device(nullptr)
    , lastId(0)
{
}

GKModelStorer::~GKModelStorer() = default;

void GKModelStorer::setModel(GKModel* value, const QMap<QString, QString>& data)
{
    model = value;
    pluginData = data;
}

int GKModelStorer::getDatabaseInfo(GKDataBaseInfo&, QPixmap&)
{
    return 0;
}

bool GKModelStorer::storeObjectInThisStream(GKObject* object) const
{
    if (!object || object->isTemporal())
        return false;
    return !revisionMode || object->isInARevision();
}

// ---- writing ----

bool GKModelStorer::store(const QString& fileName, bool resetIds, const QString& extraText)
{
    if (!model)
        return false;
    QElapsedTimer timer;
    timer.start();

    // The project as it was stays beside the new one.
    if (QFile::exists(fileName)) {
        const QString backup = fileName + QStringLiteral(".old");
        QFile::remove(backup);
        if (!QFile::copy(fileName, backup))
            model->getLog().addWarning(tr("The backup copy %1 could not be written.").arg(backup));
    }

    // Written beside the old file and put in its place only when complete: a failed save loses nothing.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        qDebug("Cannot write file %s", fileName.toLocal8Bit().constData());
        return false;
    }
    GKDataStream stream(&file);
    stream.enableResetIds(resetIds);
    stream.setModel(model);
    stream.setVersion(currentVersion);
    GKObject::clearColumnsCache();
    StatusKeeper statuses(model);
    statuses.note(model);

    stream << GKProjectStream::magic << quint32(currentVersion) << model->getUID()
           << quint32(GKModel::softwareVersion);
    stream << qint8(0);

    // The texts given to the storer are the plug-ins' latest; the model's fill in the others.
    QMap<QString, QString> plugins = model->getDataForPlugins();
    for (auto it = pluginData.constBegin(); it != pluginData.constEnd(); ++it)
        plugins.insert(it.key(), it.value());
    stream << qint32(plugins.size());
    for (auto it = plugins.constBegin(); it != plugins.constEnd(); ++it)
        stream << it.key() << it.value();
    QString preferences;
    model->getPreferences().store(preferences);
    stream << preferences;

    QMap<GKType*, int> typeIds;
    QVector<GKType*> types;
    for (GKType* type : model->getTypes())
        types.append(type);
    stream << qint32(types.size());
    for (GKType* type : types) {
        stream << type->getName() << quint32(type->getVersion());
        stream.setTypeVersion(type, type->getVersion());
        type->store(stream);
        typeIds.insert(type, typeIds.size() + 1);
    }
    stream.setTypeIdMap(typeIds);

    QMap<GKColumn*, int> columnIds;
    QVector<GKColumn*> columns;
    QSet<GKColumn*> seen;
    for (GKType* type : types) {
        for (GKColumn* column : type->getColumns(GKType::eOnlyThisType, false)) {
            if (column && !seen.contains(column)) {
                seen.insert(column);
                columns.append(column);
            }
        }
    }
    stream << qint32(columns.size());
    for (GKColumn* column : columns) {
        stream << column->getName() << (column->getType() ? column->getType()->getName() : QString());
        column->store(stream);
        columnIds.insert(column, columnIds.size() + 1);
    }
    stream.setColumnIdMap(columnIds);

    // Compacted ids are given as references are met; the list would only fix them in another order.
    GKCatalog& catalog = model->getCatalog();
    if (!resetIds) {
        QVector<unsigned int> used;
        for (const GKCatalog::ObjectMap& objects : catalog.getObjects())
            used += objects.keys().toVector();
        // Removed objects' ids are never handed out again either.
        for (auto it = catalog.getDeathObjects().constBegin(); it != catalog.getDeathObjects().constEnd();
             ++it)
            used.append(unsigned(it.key()));
        std::sort(used.begin(), used.end());
        used.erase(std::unique(used.begin(), used.end()), used.end());
        for (unsigned int id : used)
            stream << qint32(id) << qint32(0);
    }
    stream << qint32(-1) << qint32(0);

    const unsigned int modelVersion = stream.getTypeVersion(QStringLiteral("GKModel"));
    if (modelVersion > 1004)
        model->getExtraDatabase().store(stream);
    model->GKObject::store(stream);
    model->getGeoModel().store(stream);

    QVector<GKObject*> written;
    QSet<GKObject*> done;
    for (auto it = catalog.getObjects().constBegin(); it != catalog.getObjects().constEnd(); ++it) {
        for (GKObject* object : it.value()) {
            if (!storeObjectInThisStream(object))
                continue;
            statuses.note(object);
            const QByteArray data = storeRecord(stream, object);
            storeObject(stream, object, data);
            written.append(object);
            done.insert(object);
        }
    }
    stream << qint32(0);

    // Objects outside the catalog that the records refer to; theirs may refer to more.
    for (bool more = true; more;) {
        more = false;
        QList<GKObject*> referred = stream.getStoreReferenceObjects().values();
        std::sort(referred.begin(), referred.end(),
            [](const GKObject* a, const GKObject* b) { return a->getId() < b->getId(); });
        for (GKObject* object : referred) {
            if (done.contains(object))
                continue;
            done.insert(object);
            if (catalog.find(object->getId()) == object || !storeObjectInThisStream(object))
                continue;
            statuses.note(object);
            const QByteArray data = storeRecord(stream, object);
            storeObject(stream, object, data);
            written.append(object);
            more = true;
        }
    }
    stream << qint32(0);

    stream.storeReference(model->getRootFolder(), GKDataStream::eOwnedObject);
    if (modelVersion > 1002)
        stream << model->getAuthor() << model->getCreationTime() << model->getLastModificationTime();
    stream << extraText;

    if (stream.status() != QDataStream::Ok || !file.commit()) {
        qDebug("Cannot write file %s", fileName.toLocal8Bit().constData());
        model->getLog().addError(
            tr("The project could not be written to %1; the file on disk is unchanged.").arg(fileName));
        return false;
    }
    statuses.keep();
    for (GKObject* object : written)
        object->storeDone(stream);
    model->setStatus(GKObject::eSaved);
    qDebug("FILE SAVE took %.2f s", timer.elapsed() / 1000.0);
    return true;
}

void GKModelStorer::storeObject(GKDataStream& stream, GKObject* object, const QByteArray& data)
{
    stream << qint32(data.size());
    stream.storeReference(object, GKDataStream::eReferencedObject);
    stream << data;
}

// ---- reading ----

unsigned int GKModelStorer::restore(const QString& fileName, QString& extraText, bool full)
{
    QElapsedTimer timer;
    timer.start();
    QFile file(fileName);
    if (!model || !file.open(QIODevice::ReadOnly)) {
        qDebug("Cannot read file %s", fileName.toLocal8Bit().constData());
        return 0;
    }
    GKDataStream stream(&file);
    stream.setModel(model);
    stream.setTaskName(tr("Loading"));
    unsigned int version = 0;
    {
        RestoreMark mark(model);
        version = restore(stream, full);
    }
    extraText = lastExtraText;
    file.close();
    postRestoreData(stream);
    qDebug("FILE LOAD took %.2f s", timer.elapsed() / 1000.0);
    return version;
}

unsigned int GKModelStorer::merge(const QString& fileName, GKDataStream::GKDataStreamMergeMode mergeMode)
{
    QFile file(fileName);
    if (!model || !file.open(QIODevice::ReadOnly)) {
        qDebug("Cannot read file %s", fileName.toLocal8Bit().constData());
        return 0;
    }
    RestoreMark mark(model);
    GKDataStream stream(&file);
    stream.setMode(GKDataStream::eMergeMode);
    stream.setMergeMode(mergeMode);
    stream.setModel(model);
    stream.setTaskName(tr("Loading"));
    const unsigned int version = restore(stream, true);
    file.close();
    postRestoreData(stream);
    model->getGeoModel().recalculateWorld(GKPoint(100, 100, 0));
    return version;
}

bool GKModelStorer::restoreBase(const QString& fileName)
{
    QFile file(fileName);
    if (!model || !file.open(QIODevice::ReadOnly)) {
        qDebug("Cannot read base file %s", fileName.toLocal8Bit().constData());
        return false;
    }
    FlagGuard base(restoringBase);
    GKDataStream stream(&file);
    stream.setModel(model);
    stream.setTaskName(tr("Loading Base Project"));
    restore(stream, true);
    return true;
}

unsigned int GKModelStorer::restore(GKDataStream& stream, bool full)
{
    if (!model)
        return 0;
    try {
        return readProject(stream, full);
    } catch (int) {
        throw;
    } catch (...) {
        throw GKModel::fatalErrorInRestore;
    }
}

unsigned int GKModelStorer::readProject(GKDataStream& stream, bool full)
{
    QElapsedTimer timer;
    timer.start();
    records.clear();
    lastExtraText.clear();
    device = stream.device();

    quint32 magic = 0;
    stream >> magic;
    if (stream.status() != QDataStream::Ok || magic != GKProjectStream::magic)
        throw GKModel::notAnVEMORAFileError;
    quint32 streamVersion = 0;
    stream >> streamVersion;
    failIfDamaged(stream, *model, "format version");
    stream.setVersion(streamVersion);
    if (streamVersion > currentVersion)
        throw GKModel::invalidVersion;
    // This reader knows only the layout of records with sizes; older files are refused, not misread.
    if (streamVersion <= 1007)
        throw GKModel::invalidVersion5;

    QString uid;
    quint32 software = 0;
    stream >> uid >> software;
    failIfDamaged(stream, *model, "header");
    const bool apply = !restoringBase;
    if (apply) {
        model->setUID(uid);
        model->setRestoredSoftwareVersion(software);
    }
    if (software > GKModel::softwareVersion)
        throw GKModel::invalidVersion;

    qint8 compressed = 1;
    if (streamVersion > 1009)
        stream >> compressed;
    failIfDamaged(stream, *model, "header");

    // Everything after the flag may be one compressed block; the rest is then read from it.
    QByteArray plain;
    QBuffer block(&plain);
    if (compressed == 1) {
        QByteArray packed;
        stream >> packed;
        failIfDamaged(stream, *model, "compressed data");
        if (!uncompress(packed, plain)) {
            stream.setStatus(QDataStream::ReadCorruptData);
            failIfDamaged(stream, *model, "compressed data");
        }
        block.open(QIODevice::ReadOnly);
        stream.setDevice(&block);
    }
    struct DeviceBack
    {
        GKDataStream& stream;
        QIODevice* device;
        ~DeviceBack() { stream.setDevice(device); }
    } back { stream, device };

    const QList<QPair<QString, QString>> plugins = model->readPluginDataSection(stream);
    if (full && apply) {
        pluginData.clear();
        for (const QPair<QString, QString>& entry : plugins) {
            if (!entry.first.isEmpty() && !entry.second.isEmpty())
                pluginData.insert(entry.first, entry.second);
        }
    }
    model->readPreferencesSection(stream, full && apply);
    idTypeMap = model->readTypesSection(stream);
    idColumnMap = model->readColumnsSection(stream, false);
    model->readUsedIdsSection(stream, full && apply);

    if (stream.getTypeVersion(QStringLiteral("GKModel")) > 1004) {
        if (apply) {
            model->getExtraDatabase().restore(stream);
        } else {
            GKDataBaseInfo ignored;
            ignored.restore(stream);
        }
    }
    failIfDamaged(stream, *model, "extra database");
    // A base project's model data and layers are read too; the revision read after it replaces them.
    model->GKObject::restore(stream);
    failIfDamaged(stream, *model, "model record");
    model->getGeoModel().restore(stream);
    failIfDamaged(stream, *model, "geographic model");
    qDebug("RESTORE 1 took %.2f s", timer.elapsed() / 1000.0);

    for (int list = 0; list < 2; ++list) {
        const bool inCatalog = list == 0;
        qint32 size = 0;
        stream >> size;
        failIfDamaged(stream, *model, "object records");
        while (size > 0) {
            if (restoringBase) {
                // Kept as id, type and data without making the object.
                qint32 code = 0;
                qint32 typeId = 0;
                QByteArray data;
                stream >> code >> typeId >> data;
                failIfDamaged(stream, *model, "object records");
                if (code > 0 && data.size() == size)
                    records.insert(
                        unsigned(code), GKModelRestorerObj(unsigned(code), idTypeMap.value(typeId), data));
                else
                    qDebug("Got a bad object byte array size");
            } else {
                QByteArray data;
                GKObject* object = model->readObjectEntry(stream, size, inCatalog, data);
                failIfDamaged(stream, *model, "object records");
                if (object) {
                    model->readObjectRecord(stream, object, data, false);
                    records.insert(object->getId(), GKModelRestorerObj(object, data));
                }
            }
            stream >> size;
            failIfDamaged(stream, *model, "object records");
        }
    }
    qDebug("RESTORE 2 took %.2f s", timer.elapsed() / 1000.0);

    if (apply)
        model->getGeoModel().postRestore(stream);
    GKFolder* root = restoringBase ? nullptr : GKReadReference<GKFolder>(stream);
    if (restoringBase) {
        qint32 code = 0;
        stream >> code;
        if (code > 0) {
            qint32 typeId = 0;
            stream >> typeId;
        }
    }
    failIfDamaged(stream, *model, "root folder");
    if (full && apply && stream.getMode() == GKDataStream::eProjectMode) {
        if (root)
            model->setRootFolder(root);
        // A stream without a root folder reference leaves none; the model needs one.
        if (!model->getRootFolder())
            model->repairRootFolder();
    }
    if (stream.getTypeVersion(QStringLiteral("GKModel")) > 1002) {
        QString author;
        QDateTime created;
        QDateTime modified;
        stream >> author >> created >> modified;
        failIfDamaged(stream, *model, "author and times");
        if (apply) {
            model->setAuthor(author);
            model->setCreationTime(created);
            model->setLastModificationTime(modified);
        }
    }
    // Writers that add no text end the stream here.
    if (stream.device() && !stream.atEnd()) {
        stream >> lastExtraText;
        failIfDamaged(stream, *model, "extra text");
    }
    lastId = int(model->getLastAssignedId());
    qDebug("RESTORE 3 took %.2f s", timer.elapsed() / 1000.0);
    return software;
}

void GKModelStorer::mixBaseAndRevision(GKDataStream& stream,
    const QMap<unsigned int, GKModelRestorerObj>& baseRecords, const QMap<int, GKType*>& baseTypes,
    const QMap<int, GKColumn*>& baseColumns, int baseLastId)
{
    if (!model)
        return;
    qDebug("BASE LAST ID %i REV LAST ID %i", baseLastId, lastId);
    stream.setIdTypeMap(baseTypes);
    stream.setIdColumnMap(baseColumns);
    for (const GKModelRestorerObj& record : baseRecords) {
        if (records.contains(record.id))
            continue;
        GKObject* object = stream.getRestoredObjects().value(record.id, nullptr);
        if (!object)
            object = model->getCatalog().find(record.id);
        if (!object && !removedIds.contains(record.id) && record.type)
            object = GKSystem::newObject(record.type, model, int(record.id), true);
        if (!object)
            continue;
        model->readObjectRecord(stream, object, record.data, false);
        object->setInARevision(false);
    }
    stream.setIdTypeMap(idTypeMap);
    stream.setIdColumnMap(idColumnMap);
    for (const GKModelRestorerObj& record : records) {
        GKObject* object = record.object ? record.object : model->getCatalog().find(record.id);
        if (!object)
            continue;
        model->readObjectRecord(stream, object, record.data, false);
        object->setInARevision(true);
    }
}
