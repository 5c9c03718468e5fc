#include "kernel/storage/GKDBModelStorer.h"
#include "kernel/storage/GKProjectStreamSupport.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKKernelUtils.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObject.h"
#include "kernel/core/GKPlugin.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKDPoint.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKPoints.h"
#include "kernel/geometry/GKPolygon.h"
#include "kernel/geometry/GKPolyline.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"

#include <QBuffer>
#include <QDateTime>
#include <QDebug>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <ctime>

QMap<GKModel*, GKDBModelStorer::ModelRows> GKDBModelStorer::restoredObjects;
QMap<GKModel*, QMap<QString, QMap<unsigned int, QString>>> GKDBModelStorer::restoredGeometries;
QMap<GKModel*, QString> GKDBModelStorer::restoredDatabases;

namespace {
constexpr quint32 streamVersion = 1011;
constexpr quint32 headerVersion = 6100000;
const char* const storeConnection = "GKDBModelStorer::store";
const char* const restoreConnection = "GKDBModelStorer::restore";
const char* const createConnection = "GKDBModelStorer::createDatabase";

// Ends a connection on every way out: closed, forgotten by the storer and removed from Qt's registry.
class ConnectionGuard
{
public:
    ConnectionGuard(QSqlDatabase& database, const QString& name) : database(database), name(name) {}
    ~ConnectionGuard()
    {
        if (database.isOpen())
            database.close();
        database = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }

private:
    QSqlDatabase& database;
    QString name;
};

// A connection of the described driver, location and login; the password is never logged.
QSqlDatabase addConnection(const QString& name, const GKDataBaseInfo& info, bool withDatabaseName)
{
    QSqlDatabase database = QSqlDatabase::addDatabase(info.getDriverName(), name);
    if (withDatabaseName)
        database.setDatabaseName(info.getDatabaseName(nullptr));
    database.setHostName(info.getHostName());
    // -1 and 0 leave the driver's own default port.
    if (info.getPort() > 0)
        database.setPort(info.getPort());
    database.setUserName(info.getUserName());
    database.setPassword(info.getPassword());
    return database;
}


// A fresh buffer on the bytes of one record as the stream's device; the stream is let go at the end.
class RecordReader
{
public:
    RecordReader(GKDataStream& stream, const QByteArray& bytes) : stream(stream), data(bytes)
    {
        buffer.setBuffer(&data);
        buffer.open(QIODevice::ReadOnly);
        stream.setDevice(&buffer);
        // A damaged record must not spoil the ones after it.
        stream.resetStatus();
    }
    ~RecordReader() { stream.setDevice(nullptr); }

private:
    GKDataStream& stream;
    QByteArray data;
    QBuffer buffer;
};

// The same for writing one record into a fresh byte array.
class RecordWriter
{
public:
    explicit RecordWriter(GKDataStream& stream) : stream(stream)
    {
        buffer.setBuffer(&data);
        buffer.open(QIODevice::WriteOnly);
        stream.setDevice(&buffer);
        stream.resetStatus();
    }
    ~RecordWriter() { stream.setDevice(nullptr); }
    const QByteArray& bytes()
    {
        buffer.close();
        return data;
    }

private:
    GKDataStream& stream;
    QByteArray data;
    QBuffer buffer;
};

// C locale, 17 significant digits, no trailing zeros: reading the text back gives the same double.
QString coordinate(double value)
{
    return QString::number(value, 'g', 17);
}

QString pointText(const GKPoint& point)
{
    return coordinate(point.x) + QLatin1Char(' ') + coordinate(point.y) + QLatin1Char(' ') + coordinate(point.z);
}

// Heights go into the geometry as a third dimension, so that they survive a round trip.
QString polygonText(const GKPoints& points)
{
    if (points.isEmpty())
        return QString();
    QStringList parts;
    for (const GKPoint& point : points)
        parts << pointText(point);
    parts << pointText(points.first());
    return QStringLiteral("POLYGON Z ((") + parts.join(QStringLiteral(", ")) + QStringLiteral("))");
}

QString lineText(const GKPoints& points)
{
    if (points.isEmpty())
        return QString();
    QStringList parts;
    for (const GKPoint& point : points)
        parts << pointText(point);
    return QStringLiteral("LINESTRING Z (") + parts.join(QStringLiteral(", ")) + QStringLiteral(")");
}

QString pointGeometryText(const GKPoint& point)
{
    return QStringLiteral("POINT Z (") + pointText(point) + QStringLiteral(")");
}

// The points of the text that ST_AsText gives back.
GKPoints parseGeometry(const QString& text)
{
    GKPoints points;
    const int doubleParenthesis = text.indexOf(QLatin1String("(("));
    const int start = doubleParenthesis >= 0 ? doubleParenthesis + 1 : text.indexOf(QLatin1Char('('));
    const int end = start >= 0 ? text.indexOf(QLatin1Char(')'), start) : -1;
    if (start < 0 || start >= end)
        return points;
    const QString coordinates = GKSubstring(text, start + 1, end - 1);
    for (const QString& piece : coordinates.split(QLatin1Char(','))) {
        const QStringList parts = piece.trimmed().split(QLatin1Char(' '));
        if (parts.size() < 2)
            continue;
        // A part that is no number reads as 0.
        const double z = parts.size() > 2 ? parts.at(2).toDouble() : 0.0;
        points.append(GKPoint(parts.at(0).toDouble(), parts.at(1).toDouble(), z));
    }
    return points;
}

// Table names that come from type names are taken only when they are plain identifiers; they are then
// lower-cased and quoted by the driver as well.
bool isPlainIdentifier(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return plain.match(name).hasMatch();
}

QByteArray local(const QString& text)
{
    return text.toLocal8Bit();
}

template <typename Key, typename Value> QList<Key> sortedKeys(const QHash<Key, Value>& hash)
{
    QList<Key> keys = hash.keys();
    std::sort(keys.begin(), keys.end());
    return keys;
}

// An empty uid is still a value to find the project by, never NULL.
QString uidText(const GKModel* model)
{
    return model->getUID().isNull() ? QStringLiteral("") : model->getUID();
}

bool idLess(const GKObject* a, const GKObject* b)
{
    return a->getId() < b->getId();
}
} // namespace

GKDBModelStorer::GKDBModelStorer()
    : modelId(-1), spatial(true), headerLastId(0), pointType(nullptr), polylineType(nullptr),
      polygonType(nullptr), inserts(0), deletes(0), updates(0)
{
    commonTables = {QStringLiteral("Models"), QStringLiteral("GKModelHeader"), QStringLiteral("GKType"),
                    QStringLiteral("GKColumn"), QStringLiteral("Snapshot")};
    modelTables = {QStringLiteral("GKModel"), QStringLiteral("GKGeoModel"), QStringLiteral("GuiInfo")};
}

GKDBModelStorer::~GKDBModelStorer() = default;

void GKDBModelStorer::setModel(GKModel* value)
{
    model = value;
    pointType = polylineType = polygonType = nullptr;
    if (model) {
        pointType = model->getType(QStringLiteral("GKDPoint"));
        polylineType = model->getType(QStringLiteral("GKPolyline"));
        polygonType = model->getType(QStringLiteral("GKPolygon"));
    }
}

void GKDBModelStorer::setModel(GKModel* value, const QMap<QString, QString>& data)
{
    dataForPlugins = data;
    setModel(value);
}

int GKDBModelStorer::getDatabaseInfo(GKDataBaseInfo&, QPixmap&)
{
    return 0;
}

void GKDBModelStorer::removeModel(GKModel* target)
{
    restoredObjects.remove(target);
    restoredGeometries.remove(target);
    restoredDatabases.remove(target);
}

// ---- storing ----

bool GKDBModelStorer::store(const QString& fileName, bool resetIds, bool overwrite, const QString& extraInfo)
{
    GKDataBaseInfo fileInfo;
    fileInfo.setDriverName(QStringLiteral("QSQLITE"));
    fileInfo.setDatabaseName(fileName);
    fileInfo.setAutomatic(false);
    spatial = false;
    QFile file(fileName);
    if (!file.exists()) {
        if (!file.open(QIODevice::WriteOnly)) {
            qDebug("Error opening the database %s", local(fileName).constData());
            return false;
        }
        file.close();
    } else if (overwrite) {
        if (!file.resize(0)) {
            qDebug("Error opening the database %s", local(fileName).constData());
            return false;
        }
        removeModel(model);
    }
    return store(fileInfo, resetIds, overwrite, extraInfo);
}

bool GKDBModelStorer::store(GKDataBaseInfo& description, bool resetIds, bool, const QString& extraInfo)
{
    const std::clock_t started = std::clock();
    inserts = updates = deletes = 0;
    info = description;
    bool result = false;
    if (!model) {
        qDebug("GKDBModelStorer::store without a model");
        return false;
    }
    {
        const QString name = QString::fromLatin1(storeConnection);
        ConnectionGuard guard(database, name);
        database = addConnection(name, info, true);
        if (!database.open()) {
            qDebug("Error opening the database %s", local(database.databaseName()).constData());
        } else {
            readTables();
            // Outside the transaction: a failed look-up in a foreign table must not end it.
            loadRowsOfDatabase();

            // What a failed store must leave as it found it.
            const bool hadRows = restoredObjects.contains(model);
            const ModelRows rowsBefore = restoredObjects.value(model);
            const bool hadGeometries = restoredGeometries.contains(model);
            const auto geometriesBefore = restoredGeometries.value(model);

            GKDataStream stream;
            stream.enableResetIds(resetIds);
            stream.setModel(model);
            stream.setSpatial(spatial);

            bool ok = database.transaction();
            if (!ok)
                qDebug("Error saving the database %s", local(database.lastError().text()).constData());
            try {
                ok = ok && store(stream, extraInfo);
            } catch (int code) {
                qDebug("Error saving the database: code %i", code);
                ok = false;
            }
            stream.setDevice(nullptr);
            if (ok) {
                ok = database.commit();
                if (!ok)
                    qDebug("Error saving the database %s", local(database.lastError().text()).constData());
            }
            if (ok) {
                // Only a committed store makes the model and its objects saved.
                model->setLastModificationTime(QDateTime::currentDateTime());
                model->setStatus(GKObject::eSaved);
                model->getCatalog().setStatusOfAllObjects(GKObject::eSaved);
                model->getCatalog().clearDeathObjects();
            } else {
                database.rollback();
                qDebug("Error saving the database");
                for (auto it = statusesBefore.constBegin(); it != statusesBefore.constEnd(); ++it)
                    if (it.key()->getStatus() != GKObject::GKObjectStatus(it.value()))
                        it.key()->setStatus(GKObject::GKObjectStatus(it.value()));
                if (hadRows)
                    restoredObjects.insert(model, rowsBefore);
                else
                    restoredObjects.remove(model);
                if (hadGeometries)
                    restoredGeometries.insert(model, geometriesBefore);
                else
                    restoredGeometries.remove(model);
            }
            result = ok;
            qDebug("INSERTS %6i UPDATES %6i DELETES %6i", inserts, updates, deletes);
        }
    }
    qDebug("DB SAVE took %.2f seconds", double(std::clock() - started) / CLOCKS_PER_SEC);
    return result;
}

bool GKDBModelStorer::store(GKDataStream& stream, const QString& extraInfo)
{
    changeLists.clear();
    storedObjects.clear();
    statusesBefore.clear();
    GKObject::clearColumnsCache();
    stream.setVersion(streamVersion);

    if (!storeModelVersionAndId(stream))
        return false;
    storeModelHeader(stream);
    storeSnapshot(stream);
    storeTypes(stream);
    storeColumns(stream);
    deleteObjects();
    storeModel(stream);
    storeGeoModel(stream);

    GKCatalog& catalog = model->getCatalog();
    folderOfObject.clear();
    if (GKType* folderType = model->getType(QStringLiteral("GKFolder"))) {
        QMap<unsigned int, GKObject*> folders;
        for (const GKCatalog::ObjectMap* objects : catalog.getUsedSubTypesFromType(folderType))
            for (auto it = objects->constBegin(); it != objects->constEnd(); ++it)
                folders.insert(it.key(), it.value());
        for (GKObject* object : folders) {
            auto* folder = dynamic_cast<GKFolder*>(object);
            if (!folder)
                continue;
            for (GKObject* content : folder->getContents())
                folderOfObject.insert(content, folder);
        }
    }

    // Types in name order, so that an unchanged model gives the same records in every run.
    QList<GKType*> catalogTypes = catalog.getObjects().keys();
    std::sort(catalogTypes.begin(), catalogTypes.end(),
              [](GKType* a, GKType* b) { return a->getName() < b->getName(); });
    QVector<GKObject*> catalogObjects;
    QSet<GKObject*> stored;
    for (GKType* type : catalogTypes) {
        const GKCatalog::ObjectMap objects = catalog.getObjects().value(type);
        for (GKObject* object : objects) {
            if (storeObjectInThisStream(object))
                storeObject(stream, object);
            stored.insert(object);
            catalogObjects.append(object);
        }
    }
    QVector<GKObject*> referenced;
    for (;;) {
        QList<GKObject*> left = (stream.getStoreReferenceObjects() - stored).values();
        if (left.isEmpty())
            break;
        std::sort(left.begin(), left.end(), idLess);
        for (GKObject* object : left) {
            referenced.append(object);
            if (storeObjectInThisStream(object))
                storeObject(stream, object);
            stored.insert(object);
        }
    }
    for (GKObject* object : catalogObjects)
        object->storeDone(stream);
    for (GKObject* object : referenced)
        object->storeDone(stream);

    storeExtraInfo(stream, extraInfo);
    // The statuses and the record of deleted objects change only once the transaction is committed.
    return genericStoreInDB();
}

bool GKDBModelStorer::storeModelVersionAndId(GKDataStream& stream)
{
    modelId = -1;
    const QString saveDate = QDateTime::currentDateTime().toString(Qt::ISODate);
    bool ok = true;
    if (!existingTables.contains(QStringLiteral("Models"))) {
        QSqlQuery create(database);
        if (!create.exec(QStringLiteral("CREATE TABLE Models ( id INTEGER PRIMARY KEY, version INTEGER, spatial "
                                        "INTEGER, uid VARCHAR(64), save_date VARCHAR(64) )"))) {
            qDebug("CREATE TABLE Models FAILS");
            ok = false;
        } else {
            existingTables.insert(QStringLiteral("Models"));
        }
    }
    auto findModel = [this]() {
        QSqlQuery select(database);
        select.setForwardOnly(true);
        select.prepare(QStringLiteral("SELECT id FROM Models WHERE uid=:uid"));
        select.bindValue(QStringLiteral(":uid"), uidText(model));
        if (!select.exec())
            return false;
        if (select.next())
            modelId = select.value(0).toInt();
        return true;
    };
    if (ok && !findModel()) {
        qDebug("SELECT id FROM Models FAILS");
        ok = false;
    }
    if (ok && modelId == -1) {
        int greatest = 0;
        {
            QSqlQuery max(database);
            max.setForwardOnly(true);
            if (max.exec(QStringLiteral("SELECT max(id) FROM Models")) && max.next())
                greatest = max.value(0).toInt();
        }
        QSqlQuery insert(database);
        insert.prepare(QStringLiteral("INSERT INTO Models ( id, version, spatial, uid, save_date ) "
                                      "values( :id, :version, :spatial, :uid, :date )"));
        insert.bindValue(QStringLiteral(":id"), greatest + 1);
        insert.bindValue(QStringLiteral(":version"), int(stream.getVersion()));
        insert.bindValue(QStringLiteral(":spatial"), spatial ? 1 : 0);
        insert.bindValue(QStringLiteral(":uid"), uidText(model));
        insert.bindValue(QStringLiteral(":date"), saveDate);
        if (!insert.exec()) {
            qDebug("INSERT INTO Models FAILS %s", local(insert.lastQuery()).constData());
            ok = false;
        } else if (!findModel() || modelId == -1) {
            qDebug("SELECT id FROM Models FAILS");
            ok = false;
        }
    } else if (ok) {
        QSqlQuery update(database);
        update.prepare(QStringLiteral("UPDATE Models SET version=:version, spatial=:spatial, save_date=:date "
                                      "WHERE id=:id"));
        update.bindValue(QStringLiteral(":version"), int(stream.getVersion()));
        update.bindValue(QStringLiteral(":spatial"), spatial ? 1 : 0);
        update.bindValue(QStringLiteral(":date"), saveDate);
        update.bindValue(QStringLiteral(":id"), modelId);
        if (!update.exec()) {
            qDebug("UPDATE Models FAILS");
            ok = false;
        }
    }
    qDebug("MODEL ID %i", modelId);
    return ok;
}

void GKDBModelStorer::storeModelHeader(GKDataStream& stream)
{
    RecordWriter writer(stream);
    QString preferences;
    model->getPreferences().store(preferences);
    stream << headerVersion << model->getConfigurationName() << model->getBaseNetworkFileName()
           << quint32(model->getLastAssignedId()) << model->getAuthor() << model->getCreationTime() << preferences;

    QList<QPair<QString, QString>> entries;
    QSet<QString> loaded;
    for (GKPlugin* plugin : GKSystem::getSystem().getPlugins()) {
        if (!plugin)
            continue;
        loaded.insert(plugin->getName());
        entries.append(qMakePair(plugin->getName(), plugin->store(model)));
    }
    for (auto it = dataForPlugins.constBegin(); it != dataForPlugins.constEnd(); ++it)
        if (!loaded.contains(it.key()))
            entries.append(qMakePair(it.key(), it.value()));
    stream << qint32(entries.size());
    for (const auto& entry : entries)
        stream << entry.first << entry.second;
    genericStore(QStringLiteral("GKModelHeader"), 0, writer.bytes());
}

void GKDBModelStorer::storeSnapshot(GKDataStream& stream)
{
    RecordWriter writer(stream);
    stream << model->getSnapshot();
    genericStore(QStringLiteral("Snapshot"), 0, writer.bytes());
}

void GKDBModelStorer::storeTypes(GKDataStream& stream)
{
    RecordWriter writer(stream);
    typeIds.clear();
    typesById.clear();
    const QHash<QString, GKType*>& types = model->getTypes();
    // In name order: the ids, and so every object record, stay the same from run to run.
    const QList<QString> names = sortedKeys(types);
    stream << qint32(names.size());
    int id = 0;
    for (const QString& name : names) {
        GKType* type = types.value(name);
        ++id;
        typeIds.insert(type, id);
        typesById.insert(id, type);
        stream << qint32(id) << type->getName() << quint32(type->getVersion());
        stream.setTypeVersion(type, type->getVersion());
        type->store(stream);
    }
    stream.setTypeIdMap(typeIds);
    genericStore(QStringLiteral("GKType"), 0, writer.bytes());
}

void GKDBModelStorer::storeColumns(GKDataStream& stream)
{
    RecordWriter writer(stream);
    columnIds.clear();
    columnsById.clear();
    const QHash<QString, GKColumn*>& columns = model->getColumns();
    QList<GKColumn*> used;
    for (const QString& name : sortedKeys(columns)) {
        GKColumn* column = columns.value(name);
        if (column && model->isColumnUsed(column))
            used.append(column);
    }
    stream << qint32(used.size());
    int id = 0;
    for (GKColumn* column : used) {
        ++id;
        columnIds.insert(column, id);
        columnsById.insert(id, column);
        stream << qint32(id) << column->getName() << (column->getType() ? column->getType()->getName() : QString());
        column->store(stream);
    }
    stream.setColumnIdMap(columnIds);
    genericStore(QStringLiteral("GKColumn"), 0, writer.bytes());
}

void GKDBModelStorer::deleteObjects()
{
    for (ChangeList& list : changeLists)
        list.deleted.clear();
    const QHash<int, GKType*>& dead = model->getCatalog().getDeathObjects();
    ModelRows& rows = restoredObjects[model];
    auto& geometries = restoredGeometries[model];
    for (auto it = dead.constBegin(); it != dead.constEnd(); ++it) {
        if (!it.value())
            continue;
        const QString table = it.value()->getName();
        const unsigned int id = unsigned(it.key());
        changeLists[table].deleted.insert(id);
        rows[table].remove(id);
        geometries[table].remove(id);
    }
}

void GKDBModelStorer::storeModel(GKDataStream& stream)
{
    RecordWriter writer(stream);
    // Writing an object's data marks it saved.
    statusesBefore.insert(model, model->getStatus());
    model->getExtraDatabase().store(stream);
    // The model's own data as an object; GKModel::store/restore are the project's readers and writers.
    model->GKObject::store(stream);
    stream.storeReference(model->getCreateRootFolder(), GKDataStream::eReferencedObject);
    genericStore(QStringLiteral("GKModel"), 0, writer.bytes());
}

void GKDBModelStorer::storeGeoModel(GKDataStream& stream)
{
    RecordWriter writer(stream);
    model->getGeoModel().store(stream);
    genericStore(QStringLiteral("GKGeoModel"), 0, writer.bytes());
}

void GKDBModelStorer::storeObject(GKDataStream& stream, GKObject* object)
{
    if (!object || !object->getType())
        return;
    RecordWriter writer(stream);
    GKFolder* folder = folderOfObject.value(object, nullptr);
    if (folder)
        stream.storeId(folder->getId());
    else
        stream << qint32(0);
    if (!statusesBefore.contains(object))
        statusesBefore.insert(object, object->getStatus());
    object->store(stream);
    storedObjects.insert(object->getId(), object);
    const QString table = object->getType()->getName();
    if (isGeometricTable(table)) {
        const QString geometry = getGeomText(object->getId());
        genericStore(table, object->getId(), writer.bytes(), &geometry);
    } else {
        genericStore(table, object->getId(), writer.bytes());
    }
}

bool GKDBModelStorer::storeObjectInThisStream(GKObject* object) const
{
    return object && !object->isTemporal();
}

void GKDBModelStorer::storeExtraInfo(GKDataStream& stream, const QString& extraInfo)
{
    RecordWriter writer(stream);
    stream << extraInfo;
    genericStore(QStringLiteral("GuiInfo"), 0, writer.bytes());
}

void GKDBModelStorer::genericStore(const QString& table, unsigned int id, const QByteArray& data,
                                   const QString* geometry)
{
    QMap<unsigned int, QByteArray>& rows = restoredObjects[model][table];
    const auto cached = rows.constFind(id);
    if (cached == rows.constEnd()) {
        changeLists[table].inserted.insert(id);
    } else {
        bool same = cached.value() == data;
        // The spatial record does not carry the shape: a moved shape is a changed row too.
        if (same && geometry)
            same = restoredGeometries[model][table].value(id) == *geometry;
        if (!same)
            changeLists[table].updated.insert(id);
    }
    rows.insert(id, data);
    if (geometry)
        restoredGeometries[model][table].insert(id, *geometry);
}

bool GKDBModelStorer::genericStoreInDB()
{
    bool result = true;
    QMap<QString, int> updatesByTable;
    const bool postgres = info.getDriverName() == QLatin1String("QPSQL");
    const QMap<unsigned int, QByteArray> noRows;
    for (auto list = changeLists.constBegin(); list != changeLists.constEnd() && result; ++list) {
        const QString& table = list.key();
        const QString sql = sqlTable(table);
        if (sql.isEmpty()) {
            qDebug("CREATE TABLE %s FAILS: not a table name", local(table).constData());
            result = false;
            break;
        }
        const bool geometric = isGeometricTable(table);
        if (!existingTables.contains(table)) {
            QSqlQuery create(database);
            // Rows are keyed by model and id: a row can never be stored twice.
            const QString statement =
                QStringLiteral("CREATE TABLE %1 ( model INTEGER, id INTEGER, data %2, PRIMARY KEY ( model, id ) )")
                    .arg(sql, postgres ? QStringLiteral("BYTEA") : QStringLiteral("BLOB"));
            if (create.exec(statement)) {
                existingTables.insert(table);
            } else {
                qDebug("CREATE TABLE %s FAILS", local(table).constData());
                result = false;
            }
            if (geometric) {
                QString kind = polygonType && model->getType(table)->inherits(polygonType)
                    ? QStringLiteral("POLYGON")
                    : polylineType && model->getType(table)->inherits(polylineType)
                    ? QStringLiteral("LINESTRING")
                    : QStringLiteral("POINT");
                // A type may keep a shape other than its registered super type's (a centroid is a
                // polygon registered under the point type): the shapes written decide.
                const QMap<unsigned int, QString>& shapes = restoredGeometries[model][table];
                if (!shapes.isEmpty() && !shapes.first().isEmpty())
                    kind = shapes.first().section(QLatin1Char(' '), 0, 0);
                // Three dimensions: heights are part of the shape.
                const QString addColumn =
                    QStringLiteral("SELECT AddGeometryColumn( :table, 'geom', 4326, '%1', 3 )").arg(kind);
                QSqlQuery geometryColumn(database);
                geometryColumn.prepare(addColumn);
                geometryColumn.bindValue(QStringLiteral(":table"), table.toLower());
                if (geometryColumn.exec())
                    qDebug("CREATE GEO COLUMN %s OK!", local(addColumn).constData());
                else
                    qDebug("CREATE GEO COLUMN %s FAILS %s", local(table).constData(), local(addColumn).constData());
            }
        }
        if (!result)
            break;

        const QMap<unsigned int, QByteArray>& rows = restoredObjects[model].contains(table)
                                                         ? restoredObjects[model][table]
                                                         : noRows;
        const auto& geometries = restoredGeometries[model][table];
        // A missing geometry is NULL, never a text that fails.
        auto bindGeometry = [&geometries](QSqlQuery& query, unsigned int id) {
            const QString text = geometries.value(id);
            query.bindValue(QStringLiteral(":geom"), text.isEmpty() ? QVariant(QVariant::String) : QVariant(text));
        };
        auto bindData = [&rows](QSqlQuery& query, unsigned int id) {
            const QByteArray data = rows.value(id);
            query.bindValue(QStringLiteral(":data"), data.isNull() ? QVariant(QVariant::ByteArray) : QVariant(data));
        };
        const QString insertStatement =
            geometric ? QStringLiteral("INSERT INTO %1 ( model, id, data, geom ) "
                                       "values( :model, :id, :data, ST_GeomFromText( :geom, 4326 ) )")
                            .arg(sql)
                      : QStringLiteral("INSERT INTO %1 ( model, id, data ) values( :model, :id, :data )").arg(sql);
        auto insertRow = [&](unsigned int id) {
            QSqlQuery insert(database);
            insert.prepare(insertStatement);
            insert.bindValue(QStringLiteral(":model"), modelId);
            insert.bindValue(QStringLiteral(":id"), id);
            bindData(insert, id);
            if (geometric)
                bindGeometry(insert, id);
            if (!insert.exec()) {
                qDebug("INSERT FAILS %s %04i %s", local(insert.lastError().text()).constData(), int(id),
                       local(insertStatement).constData());
                return false;
            }
            return true;
        };

        QList<unsigned int> ids = list.value().updated.values();
        std::sort(ids.begin(), ids.end());
        const QString updateStatement =
            geometric ? QStringLiteral("UPDATE %1 SET data=:data, geom=ST_GeomFromText( :geom, 4326 ) "
                                       "WHERE model=:model AND id=:id")
                            .arg(sql)
                      : QStringLiteral("UPDATE %1 SET data=:data WHERE model=:model AND id=:id").arg(sql);
        for (unsigned int id : ids) {
            QSqlQuery update(database);
            update.prepare(updateStatement);
            bindData(update, id);
            if (geometric)
                bindGeometry(update, id);
            update.bindValue(QStringLiteral(":model"), modelId);
            update.bindValue(QStringLiteral(":id"), id);
            bool done = update.exec();
            if (!done)
                qDebug("UPDATE FAILS %04i %s", int(id), local(table).constData());
            // A row remembered but missing from the database is written anew.
            else if (update.numRowsAffected() == 0)
                done = insertRow(id);
            if (!done) {
                result = false;
                break;
            }
            ++updates;
            ++updatesByTable[table];
        }

        ids = list.value().inserted.values();
        std::sort(ids.begin(), ids.end());
        for (unsigned int id : ids) {
            if (!insertRow(id)) {
                result = false;
                break;
            }
            ++inserts;
        }

        ids = list.value().deleted.values();
        std::sort(ids.begin(), ids.end());
        for (unsigned int id : ids) {
            QSqlQuery remove(database);
            remove.prepare(QStringLiteral("DELETE FROM %1 WHERE model=:model AND id=:id").arg(sql));
            remove.bindValue(QStringLiteral(":model"), modelId);
            remove.bindValue(QStringLiteral(":id"), id);
            if (!remove.exec()) {
                qDebug("DELETE FAILS %04i %s", int(id), local(table).constData());
                result = false;
                break;
            }
            ++deletes;
        }
    }
    for (auto it = updatesByTable.constBegin(); it != updatesByTable.constEnd(); ++it)
        qDebug("UPDATES %04i Type %s", it.value(), local(it.key()).constData());
    return result;
}

QString GKDBModelStorer::getGeomText(unsigned int id) const
{
    // Objects stored only by reference are not in the catalog but have a shape all the same.
    GKObject* object = storedObjects.value(id, nullptr);
    if (!object && model)
        object = model->getCatalog().find(id);
    if (auto* polygon = dynamic_cast<GKPolygon*>(object))
        return polygonText(polygon->getPoints());
    if (auto* polyline = dynamic_cast<GKPolyline*>(object))
        return lineText(polyline->getPoints());
    if (auto* point = dynamic_cast<GKDPoint*>(object))
        return pointGeometryText(point->getPosition());
    qDebug("NO GEOM FOR %i ", int(id));
    return QString();
}

void GKDBModelStorer::readTables()
{
    QMap<QString, QString> known;
    if (model)
        for (auto it = model->getTypes().constBegin(); it != model->getTypes().constEnd(); ++it)
            known.insert(it.key().toLower(), it.key());
    for (const QString& table : commonTables)
        known.insert(table.toLower(), table);
    for (const QString& table : modelTables)
        known.insert(table.toLower(), table);
    existingTables.clear();
    for (const QString& table : database.tables(QSql::Tables))
        existingTables.insert(known.value(table.toLower(), table));
}

QString GKDBModelStorer::databaseKey() const
{
    QString name = info.getDatabaseName(nullptr);
    if (info.getDriverName().contains(QLatin1String("SQLITE"), Qt::CaseInsensitive))
        name = QFileInfo(name).absoluteFilePath();
    return info.getDriverName() + QLatin1Char('|') + info.getHostName() + QLatin1Char('|') +
           QString::number(info.getPort()) + QLatin1Char('|') + name;
}

void GKDBModelStorer::loadRowsOfDatabase()
{
    const QString key = databaseKey();
    if (restoredObjects.contains(model) && restoredDatabases.value(model) == key)
        return;
    restoredObjects.insert(model, ModelRows());
    restoredGeometries.insert(model, {});
    restoredDatabases.insert(model, key);
    if (!existingTables.contains(QStringLiteral("Models")))
        return;
    modelId = -1;
    {
        QSqlQuery select(database);
        select.setForwardOnly(true);
        select.prepare(QStringLiteral("SELECT id FROM Models WHERE uid=:uid"));
        select.bindValue(QStringLiteral(":uid"), uidText(model));
        if (!select.exec() || !select.next())
            return;
        modelId = select.value(0).toInt();
    }
    // The project is already in this database (stored by an earlier run, say): its rows are updated, not
    // inserted again.
    for (const QString& table : existingTables) {
        if (table == QLatin1String("Models"))
            continue;
        if (commonTables.contains(table) || modelTables.contains(table))
            genericRestore(table, 0);
        else
            genericRestore(nullptr, table);
    }
}

bool GKDBModelStorer::isGeometricTable(const QString& table) const
{
    if (!spatial || !model)
        return false;
    GKType* type = model->getType(table);
    if (!type)
        return false;
    return (polygonType && type->inherits(polygonType)) || (polylineType && type->inherits(polylineType)) ||
           (pointType && type->inherits(pointType));
}

QString GKDBModelStorer::sqlTable(const QString& table) const
{
    if (!isPlainIdentifier(table))
        return QString();
    const QString lower = table.toLower();
    return database.driver() ? database.driver()->escapeIdentifier(lower, QSqlDriver::TableName)
                             : QLatin1Char('"') + lower + QLatin1Char('"');
}

int GKDBModelStorer::createDatabase(GKDataBaseInfo description, const QString& owner, const QString& templateName)
{
    const QString name = description.getDatabaseName(nullptr);
    if (name.isEmpty())
        return 0;
    // Names cannot be bound: they go in as delimited identifiers, an embedded quote doubled.
    auto delimited = [](QString identifier) {
        identifier.remove(QChar(0));
        return QLatin1Char('"') + identifier.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    };
    QString statement = QStringLiteral("CREATE DATABASE %1").arg(delimited(name));
    if (!owner.isEmpty())
        statement += QStringLiteral(" WITH OWNER %1").arg(delimited(owner));
    if (!templateName.isEmpty())
        statement += QStringLiteral(" TEMPLATE %1").arg(delimited(templateName));
    statement += QLatin1Char(';');

    int result = 0;
    const QString connection = QString::fromLatin1(createConnection);
    QSqlDatabase server;
    ConnectionGuard guard(server, connection);
    server = addConnection(connection, description, false);
    if (server.open()) {
        QSqlQuery query(server);
        if (!query.exec(statement))
            result = 2;
    } else {
        qDebug("Error opening the database %s", local(description.toString()).constData());
    }
    return result;
}

// ---- restoring ----

unsigned int GKDBModelStorer::restore(const QString& fileName, QString& extraInfo, bool full)
{
    GKDataBaseInfo fileInfo;
    fileInfo.setDriverName(QStringLiteral("QSQLITE"));
    fileInfo.setDatabaseName(fileName);
    fileInfo.setAutomatic(false);
    return restore(fileInfo, extraInfo, full);
}

unsigned int GKDBModelStorer::restore(GKDataBaseInfo& description, QString& extraInfo, bool full)
{
    const std::clock_t started = std::clock();
    info = description;
    unsigned int result = 0;
    if (!model) {
        qDebug("GKDBModelStorer::restore without a model");
        return 0;
    }
    {
        const QString name = QString::fromLatin1(restoreConnection);
        ConnectionGuard guard(database, name);
        database = addConnection(name, info, true);
        if (!database.open()) {
            qDebug("Error opening the database %s", local(database.databaseName()).constData());
            throw GKModel::initialFatalErrorInDBRestore;
        }
        readTables();
        GKDataStream stream;
        stream.setModel(model);
        stream.setTaskName(tr("Loading"));
        {
            GKProjectStream::RestoreMark mark(model);
            result = restore(stream, full, extraInfo);
            // What was read is what the database holds; removals by the set-up below count as changes.
            model->setStatus(GKObject::eSaved);
            model->getCatalog().setStatusOfAllObjects(GKObject::eSaved);
        }
        postRestoreData(stream);
    }
    qDebug("DB READ took %.2f seconds", double(std::clock() - started) / CLOCKS_PER_SEC);
    return result;
}

unsigned int GKDBModelStorer::restore(GKDataStream& stream, bool full, QString& extraInfo)
{
    restoredObjects.insert(model, ModelRows());
    restoredGeometries.insert(model, {});
    restoredDatabases.insert(model, databaseKey());

    const unsigned int result = restoreModelVersionAndId(stream);
    const qint32 version = qint32(stream.getVersion());
    if (version > qint32(streamVersion) || version < 0)
        throw GKModel::invalidVersion;
    restoreModelHeader(stream, full);
    restoreSnapshot(stream, full);
    restoreTypes(stream);
    restoreColumns(stream);
    restoreCatalog(stream, full);
    restoreModel(stream, full);
    restoreGeoModel(stream);

    QStringList tables = restoredObjects.value(model).keys();
    std::sort(tables.begin(), tables.end());
    QMap<unsigned int, GKObject*> objectsById;
    for (const QString& table : tables) {
        if (commonTables.contains(table) || modelTables.contains(table))
            continue;
        GKType* type = model->getType(table);
        if (!type)
            continue;
        for (unsigned int id : restoredObjects.value(model).value(table).keys())
            if (GKObject* object = stream.createObject(type, id))
                objectsById.insert(id, object);
    }
    for (const QString& table : tables) {
        if (commonTables.contains(table) || modelTables.contains(table))
            continue;
        GKType* type = model->getType(table);
        if (!type) {
            qDebug("GKDBModelStorer::restore NULL TYPE %s", local(table).constData());
            continue;
        }
        for (unsigned int id : restoredObjects.value(model).value(table).keys()) {
            GKObject* object = objectsById.value(id, nullptr);
            // An id read under two tables is filled only by the table of its own type.
            if (object && object->getType() == type)
                restoreObject(stream, object);
        }
    }
    // Placed in id order: the map's pointer order would give a different tree order on every run.
    QVector<GKObject*> placed = folderIds.keys().toVector();
    std::sort(placed.begin(), placed.end(),
        [](const GKObject* a, const GKObject* b) { return a->getId() < b->getId(); });
    for (GKObject* object : placed) {
        const int folderId = folderIds.value(object);
        if (folderId <= 0)
            continue;
        if (auto* folder = dynamic_cast<GKFolder*>(model->getCatalog().find(unsigned(folderId))))
            if (folder != object && !folder->isInside(object))
                folder->append(object);
    }
    model->getGeoModel().postRestore(stream);
    restoreExtraInfo(stream, extraInfo);
    if (headerLastId != 0)
        model->registerUsedId(headerLastId);
    return result;
}

unsigned int GKDBModelStorer::restoreModelVersionAndId(GKDataStream& stream)
{
    modelId = -1;
    unsigned int result = 0;
    QString uid;
    QSqlQuery select(database);
    select.setForwardOnly(true);
    if (select.exec(QStringLiteral("SELECT id, version, spatial, uid, save_date FROM Models")) && select.next()) {
        modelId = select.value(0).toInt();
        const int version = select.value(1).toInt();
        stream.setVersion(unsigned(version));
        spatial = select.value(2).toInt() != 0;
        stream.setSpatial(spatial);
        uid = select.value(3).toString();
        model->setUID(uid);
        model->setLastModificationTime(QDateTime::fromString(select.value(4).toString(), Qt::ISODate));
        result = unsigned(version);
    }
    qDebug("MODEL ID %i UID %s", modelId, local(uid).constData());
    return result;
}

void GKDBModelStorer::restoreModelHeader(GKDataStream& stream, bool full)
{
    RecordReader reader(stream, genericRestore(QStringLiteral("GKModelHeader"), 0));
    quint32 version = 0;
    stream >> version;
    if (version > headerVersion)
        throw GKModel::invalidVersion;
    QString configuration;
    QString baseNetwork;
    stream >> configuration >> baseNetwork;
    quint32 lastId = 0;
    stream >> lastId;
    QString author;
    QDateTime creation;
    QString preferences;
    stream >> author >> creation >> preferences;
    if (stream.status() != QDataStream::Ok)
        return;
    model->setConfiguration(configuration, baseNetwork);
    headerLastId = lastId;
    model->setAuthor(author);
    model->setCreationTime(creation);
    QDomDocument document;
    if (document.setContent(preferences)) {
        const QDomNode node = document.namedItem(QStringLiteral("preferences"));
        if (!node.isNull())
            model->getPreferences().restore(node);
    }
    qint32 count = 0;
    stream >> count;
    // Each entry is at least two string lengths.
    if (count <= 0 || !stream.checkCount(count, 8))
        return;
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        QString plugin;
        QString data;
        stream >> plugin >> data;
        if (full && !plugin.isEmpty() && !data.isEmpty() && stream.status() == QDataStream::Ok)
            dataForPlugins.insert(plugin, data);
    }
}

void GKDBModelStorer::restoreSnapshot(GKDataStream& stream, bool full)
{
    // Read in any case, so that the remembered rows hold the row and the next store updates it.
    const QByteArray bytes = genericRestore(QStringLiteral("Snapshot"), 0);
    if (!full || bytes.isEmpty())
        return;
    RecordReader reader(stream, bytes);
    QPixmap snapshot;
    stream >> snapshot;
    if (stream.status() == QDataStream::Ok)
        model->setSnapshot(snapshot);
}

void GKDBModelStorer::restoreTypes(GKDataStream& stream)
{
    RecordReader reader(stream, genericRestore(QStringLiteral("GKType"), 0));
    typesById.clear();
    QVector<GKType*> made;
    qint32 count = 0;
    stream >> count;
    // Id, name length and version at least.
    if (count > 0 && stream.checkCount(count, 12)) {
        for (qint32 i = 0; i < count; ++i) {
            qint32 id = 0;
            QString name;
            quint32 version = 0;
            stream >> id >> name >> version;
            if (stream.status() != QDataStream::Ok || name.isEmpty())
                break;
            GKType* type = model->getType(name);
            if (!type) {
                type = model->getTypeCreation(name);
                model->registerType(type);
                made.append(type);
            }
            stream.setTypeVersion(type, version);
            type->restore(stream);
            typesById.insert(id, type);
        }
    }
    stream.setIdTypeMap(typesById);
    for (GKType* type : made)
        type->postRestore();
}

void GKDBModelStorer::restoreColumns(GKDataStream& stream)
{
    RecordReader reader(stream, genericRestore(QStringLiteral("GKColumn"), 0));
    columnsById.clear();
    qint32 count = 0;
    stream >> count;
    if (count > 0 && stream.checkCount(count, 12)) {
        for (qint32 i = 0; i < count; ++i) {
            qint32 id = 0;
            QString name;
            QString typeName;
            stream >> id >> name >> typeName;
            if (stream.status() != QDataStream::Ok || name.isEmpty())
                break;
            GKColumn* column = model->getColumn(name);
            if (column) {
                column->setIgnoreRestore(true);
            } else if (GKType* type = model->getType(typeName)) {
                column = type->addColumn(name, QString(), GKColumn::Int, GKColumn::eExternal, false);
            }
            if (column) {
                column->restore(stream);
                columnsById.insert(id, column);
            } else {
                // No type to add it to: the record is read past and references to the column read as none.
                GKColumn skipped;
                skipped.setIgnoreRestore(true);
                skipped.restore(stream);
            }
        }
    }
    stream.setIdColumnMap(columnsById);
}

void GKDBModelStorer::restoreCatalog(GKDataStream& stream, bool full)
{
    QList<unsigned int> ids;
    QStringList tables = existingTables.values();
    std::sort(tables.begin(), tables.end());
    for (const QString& table : tables)
        if (!commonTables.contains(table) && !modelTables.contains(table))
            ids += genericRestore(&stream, table);
    if (full)
        for (unsigned int id : ids)
            if (id > 0)
                model->registerUsedId(id);
}

QList<unsigned int> GKDBModelStorer::genericRestore(GKDataStream* stream, const QString& table)
{
    QList<unsigned int> ids;
    const QString sql = sqlTable(table);
    if (sql.isEmpty())
        return ids;
    GKType* type = model->getType(table);
    const bool geometric = isGeometricTable(table);
    const bool polygonByType = geometric && polygonType && type->inherits(polygonType);
    QSqlQuery select(database);
    select.setForwardOnly(true);
    select.prepare(geometric ? QStringLiteral("SELECT id, data, ST_AsText( geom ) FROM %1 WHERE model=:model").arg(sql)
                             : QStringLiteral("SELECT id, data FROM %1 WHERE model=:model").arg(sql));
    select.bindValue(QStringLiteral(":model"), modelId);
    if (!select.exec())
        return ids;
    QMap<unsigned int, QByteArray>& rows = restoredObjects[model][table];
    while (select.next()) {
        const unsigned int id = select.value(0).toUInt();
        rows.insert(id, select.value(1).toByteArray());
        if (geometric) {
            const QString shape = select.value(2).toString();
            // A centroid keeps a polygon under the point type: the shape's own kind tells.
            const bool polygon
                = polygonByType || shape.startsWith(QLatin1String("POLYGON"), Qt::CaseInsensitive);
            GKPoints points = parseGeometry(shape);
            if (polygon && !points.isEmpty())
                points.removeLast();
            // Remembered as the store writes it, so that an unchanged shape is an unchanged row.
            QString text;
            if (polygon)
                text = polygonText(points);
            else if (polylineType && type->inherits(polylineType))
                text = lineText(points);
            else if (!points.isEmpty())
                text = pointGeometryText(points.first());
            restoredGeometries[model][table].insert(id, text);
            if (stream && !points.isEmpty())
                stream->registerGeometry(id, points);
        }
        ids.append(id);
        if (stream && type)
            stream->createObject(type, id);
    }
    return ids;
}

QByteArray GKDBModelStorer::genericRestore(const QString& table, unsigned int id)
{
    const QString sql = sqlTable(table);
    if (sql.isEmpty())
        return QByteArray();
    QSqlQuery select(database);
    select.setForwardOnly(true);
    select.prepare(QStringLiteral("SELECT data FROM %1 WHERE model=:model AND id=:id").arg(sql));
    select.bindValue(QStringLiteral(":model"), modelId);
    select.bindValue(QStringLiteral(":id"), id);
    // A row the database lacks is not remembered, so that the next store inserts it.
    if (!select.exec() || !select.next())
        return QByteArray();
    const QByteArray bytes = select.value(0).toByteArray();
    restoredObjects[model][table].insert(id, bytes);
    return bytes;
}

void GKDBModelStorer::restoreModel(GKDataStream& stream, bool full)
{
    RecordReader reader(stream, genericRestore(QStringLiteral("GKModel"), 0));
    model->getExtraDatabase().restore(stream);
    model->GKObject::restore(stream);
    auto* root = GKReadValidReference<GKFolder>(stream);
    if (full && stream.getMode() == GKDataStream::eProjectMode)
        model->setRootFolder(root);
}

void GKDBModelStorer::restoreGeoModel(GKDataStream& stream)
{
    RecordReader reader(stream, genericRestore(QStringLiteral("GKGeoModel"), 0));
    model->getGeoModel().restore(stream);
}

void GKDBModelStorer::restoreObject(GKDataStream& stream, GKObject* object)
{
    const QByteArray bytes =
        restoredObjects.value(model).value(object->getType()->getName()).value(object->getId());
    RecordReader reader(stream, bytes);
    folderIds.insert(object, int(stream.restoreId(true)));
    object->restore(stream);
}

void GKDBModelStorer::restoreExtraInfo(GKDataStream& stream, QString& extraInfo)
{
    RecordReader reader(stream, genericRestore(QStringLiteral("GuiInfo"), 0));
    stream >> extraInfo;
}
