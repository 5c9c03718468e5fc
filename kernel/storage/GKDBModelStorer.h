#pragma once
// Keeps a project in an SQL database (an SQLite file, or PostgreSQL with PostGIS) as one row per record,
// storing only the rows that changed since the project was last read or written.

#include "kernel/storage/GKDataBaseInfo.h"
#include "kernel/storage/GKModelStorerBase.h"
#include "kernel/vrxkernel_export.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QSet>
#include <QSqlDatabase>
#include <QString>

class GKColumn;
class GKDataStream;
class GKFolder;
class GKModel;
class GKObject;
class GKType;
class QPixmap;

class VRXKERNEL_EXPORT GKDBModelStorer : public GKModelStorerBase
{
    Q_DECLARE_TR_FUNCTIONS(GKDBModelStorer)
public:
    /// Rows of one model as last read from or written to its database: table name, then object id.
    typedef QMap<QString, QMap<unsigned int, QByteArray>> ModelRows;

    GKDBModelStorer();
    ~GKDBModelStorer() override;

    void setModel(GKModel* value);
    /// Replaces the data kept for plug-ins that are not loaded, then sets the model.
    void setModel(GKModel* value, const QMap<QString, QString>& dataForPlugins);

    /// Stores the model into an SQLite database file, made when missing and emptied first with overwrite.
    bool store(const QString& fileName, bool resetIds, bool overwrite, const QString& extraInfo);
    /// Stores the model through the described connection in one transaction; false, with nothing changed in
    /// the database or in what the storer and the model remember, when any step fails.
    bool store(GKDataBaseInfo& info, bool resetIds, bool overwrite, const QString& extraInfo);
    /// Creates a PostgreSQL database: 0 when done or when there is no name or no connection, 2 when the
    /// server refuses the statement.
    int createDatabase(GKDataBaseInfo info, const QString& owner, const QString& templateName);
    /// Answers 0 and fills nothing.
    int getDatabaseInfo(GKDataBaseInfo& info, QPixmap& snapshot);
    /// Forgets the rows remembered for the model; the model calls it when it is destroyed.
    static void removeModel(GKModel* model);

    /// Reads the project of an SQLite database file into the (new) model.
    unsigned int restore(const QString& fileName, QString& extraInfo, bool full);
    /// Reads the project of the described database into the (new) model; returns the records' stream
    /// version, 0 when the database holds no project. Throws GKModel::invalidVersion and
    /// GKModel::initialFatalErrorInDBRestore, and lets the stream's codes through.
    unsigned int restore(GKDataBaseInfo& info, QString& extraInfo, bool full);
    /// The data texts of plug-ins read by a full restore.
    QMap<QString, QString> getDataForPluginsAfterRestore() const { return dataForPlugins; }

    /// Every model's rows as last read or written, for the whole process; one store or restore at a time.
    static QMap<GKModel*, ModelRows> restoredObjects;

private:
    friend class GKDBModelStorerTestAccess;

    struct ChangeList
    {
        QSet<unsigned int> updated;
        QSet<unsigned int> inserted;
        QSet<unsigned int> deleted;
    };

    // Store steps.
    bool store(GKDataStream& stream, const QString& extraInfo);
    bool storeModelVersionAndId(GKDataStream& stream);
    void storeModelHeader(GKDataStream& stream);
    void storeSnapshot(GKDataStream& stream);
    void storeTypes(GKDataStream& stream);
    void storeColumns(GKDataStream& stream);
    void deleteObjects();
    void storeModel(GKDataStream& stream);
    void storeGeoModel(GKDataStream& stream);
    void storeObject(GKDataStream& stream, GKObject* object);
    bool storeObjectInThisStream(GKObject* object) const;
    void storeExtraInfo(GKDataStream& stream, const QString& extraInfo);
    /// Notes the row as inserted or updated when it differs from the remembered one; geometry, for a row of
    /// a geometric table, is its shape.
    void genericStore(const QString& table, unsigned int id, const QByteArray& data,
                      const QString* geometry = nullptr);
    bool genericStoreInDB();
    /// The geometry of a point, polyline or polygon object as well-known text with heights; empty for
    /// anything else.
    QString getGeomText(unsigned int id) const;
    void readTables();
    /// Makes the remembered rows those the database holds for the project, when they are of another
    /// database or of none.
    void loadRowsOfDatabase();

    // Restore steps.
    unsigned int restore(GKDataStream& stream, bool full, QString& extraInfo);
    unsigned int restoreModelVersionAndId(GKDataStream& stream);
    void restoreModelHeader(GKDataStream& stream, bool full);
    void restoreSnapshot(GKDataStream& stream, bool full);
    void restoreTypes(GKDataStream& stream);
    void restoreColumns(GKDataStream& stream);
    void restoreCatalog(GKDataStream& stream, bool full);
    /// Every row of an object table into the remembered rows; the ids read. With a stream, the shapes are
    /// handed to it and the objects made.
    QList<unsigned int> genericRestore(GKDataStream* stream, const QString& table);
    /// One row of a record table into the remembered rows; its bytes, empty when there is none.
    QByteArray genericRestore(const QString& table, unsigned int id);
    void restoreModel(GKDataStream& stream, bool full);
    void restoreGeoModel(GKDataStream& stream);
    void restoreObject(GKDataStream& stream, GKObject* object);
    void restoreExtraInfo(GKDataStream& stream, QString& extraInfo);

    // Helpers.
    bool isGeometricTable(const QString& table) const;
    /// The table name as an SQL identifier; empty when the name is no plain identifier.
    QString sqlTable(const QString& table) const;
    /// Which database a model's remembered rows reflect.
    QString databaseKey() const;

    GKDataBaseInfo info;
    QSqlDatabase database;
    QSet<QString> existingTables;
    QSet<QString> commonTables;
    QSet<QString> modelTables;
    qint32 modelId;
    bool spatial;
    QMap<QString, ChangeList> changeLists;
    QMap<QString, QString> dataForPlugins;
    QMap<int, GKType*> typesById;
    QMap<int, GKColumn*> columnsById;
    quint32 headerLastId;
    QMap<GKObject*, GKFolder*> folderOfObject;
    QMap<GKColumn*, int> columnIds;
    QMap<GKType*, int> typeIds;
    GKType* pointType;
    GKType* polylineType;
    GKType* polygonType;
    qint32 inserts;
    qint32 deletes;
    qint32 updates;
    // Objects whose record the running store built, so that objects outside the catalog keep their shape.
    QMap<unsigned int, GKObject*> storedObjects;
    // Status of every object before the running store marked it saved, to be put back when it fails.
    QMap<GKObject*, int> statusesBefore;

    // Geometry text of every geometric row as last read or written: a shape that changed is a changed row
    // although the record bytes, which do not carry it, are the same.
    static QMap<GKModel*, QMap<QString, QMap<unsigned int, QString>>> restoredGeometries;
    // The database whose rows restoredObjects holds for each model.
    static QMap<GKModel*, QString> restoredDatabases;
};
