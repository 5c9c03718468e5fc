// Projects kept in an SQLite database file: schema, incremental store, restore and damaged databases.
#include "kernel/tests/storage/DBModelStorerTest.h"

#include "kernel/core/GKPlugin.h"
#include "kernel/core/GKSystem.h"
#include "kernel/storage/GKDataStream.h"

#include <QBuffer>
#include <QSqlError>
#include <QSqlRecord>
#include <QTemporaryDir>

namespace {
// Ends a test's direct connection before the file goes.
class Probe
{
public:
    explicit Probe(const QString& file)
    {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("probe"));
        db.setDatabaseName(file);
        db.open();
    }
    ~Probe()
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("probe"));
    }
    bool exec(const QString& statement)
    {
        QSqlQuery query(db);
        return query.exec(statement);
    }
    QVariant scalar(const QString& statement)
    {
        QSqlQuery query(db);
        return query.exec(statement) && query.next() ? query.value(0) : QVariant();
    }
    QSqlDatabase db;
};
} // namespace

class GKDBModelStorerTest : public DBModelStorerTest
{
protected:
    void SetUp() override
    {
        DBModelStorerTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        file = folder.filePath(QStringLiteral("project.sqlite"));
    }

    bool store(GKModel* source, GKDBModelStorer& storer, const QString& extra = QString(), bool overwrite = false)
    {
        storer.setModel(source);
        return storer.store(file, false, overwrite, extra);
    }

    bool store(GKModel* source, const QString& extra = QString())
    {
        GKDBModelStorer storer;
        return store(source, storer, extra);
    }

    GKModel* restore(QString* extra = nullptr, bool full = true, unsigned int* version = nullptr)
    {
        GKModel* copy = newModel();
        GKDBModelStorer storer;
        storer.setModel(copy);
        QString text;
        const unsigned int read = storer.restore(file, text, full);
        if (extra)
            *extra = text;
        if (version)
            *version = read;
        return copy;
    }

    QTemporaryDir folder;
    QString file;
};

TEST_F(GKDBModelStorerTest, FirstStoreCreatesTheModelsRowAndOneTablePerRecordKindAndTypeAsInserts)
{
    buildProject();
    GKDBModelStorer storer;
    ASSERT_TRUE(store(model, storer, QStringLiteral("extra")));
    EXPECT_EQ(GKDBModelStorerTestAccess::updates(storer), 0);
    EXPECT_EQ(GKDBModelStorerTestAccess::deletes(storer), 0);
    // Seven model records and one row per stored object.
    EXPECT_EQ(GKDBModelStorerTestAccess::inserts(storer), 7 + int(model->getCatalog().size()));

    Probe probe(file);
    QStringList tables = probe.db.tables();
    for (QString& table : tables)
        table = table.toLower();
    for (const char* table : {"models", "gkmodelheader", "snapshot", "gktype", "gkcolumn", "gkmodel", "gkgeomodel",
                              "guiinfo", "dbthing", "gkfolder", "gklayer", "gkpolyline", "gkpolygon", "gkdpoint"})
        EXPECT_TRUE(tables.contains(table)) << table;
    EXPECT_EQ(probe.scalar("SELECT count(*) FROM Models").toInt(), 1);
    EXPECT_EQ(probe.scalar("SELECT id FROM Models").toInt(), 1);
    EXPECT_EQ(probe.scalar("SELECT version FROM Models").toInt(), 1011);
    EXPECT_EQ(probe.scalar("SELECT spatial FROM Models").toInt(), 0);
    EXPECT_EQ(probe.scalar("SELECT uid FROM Models").toString(), model->getUID());
    EXPECT_TRUE(QDateTime::fromString(probe.scalar("SELECT save_date FROM Models").toString(), Qt::ISODate).isValid());
    EXPECT_EQ(probe.scalar("SELECT count(*) FROM dbthing WHERE model=1").toInt(), 2);
    // The file form never has a geometry column.
    EXPECT_EQ(probe.db.record(QStringLiteral("gkpolyline")).indexOf(QStringLiteral("geom")), -1);
    EXPECT_EQ(probe.db.record(QStringLiteral("gkpolyline")).count(), 3);

    // After a store the model and its objects are saved.
    EXPECT_EQ(model->getStatus(), GKObject::eSaved);
    EXPECT_EQ(first->getStatus(), GKObject::eSaved);
}

TEST_F(GKDBModelStorerTest, RestoreGivesBackEveryObjectWithItsValuesFoldersAndShapes)
{
    buildProject();
    const QMap<QString, QString> kept{{QStringLiteral("AbsentPlugin"), QStringLiteral("<plugin>x</plugin>")}};
    GKDBModelStorer storer;
    storer.setModel(model, kept);
    ASSERT_TRUE(storer.store(file, false, false, QStringLiteral("gui text")));

    GKModel* copy = newModel();
    GKDBModelStorer reader;
    reader.setModel(copy);
    QString extra;
    EXPECT_EQ(reader.restore(file, extra, true), 1011u);
    EXPECT_EQ(extra, QStringLiteral("gui text"));
    expectEqualProjects(model, copy);
    EXPECT_EQ(reader.getDataForPluginsAfterRestore().value(QStringLiteral("AbsentPlugin")),
              QStringLiteral("<plugin>x</plugin>"));
    // The object that refers to another finds it again.
    GKObject* restoredFirst = copy->getCatalog().find(first->getId());
    ASSERT_NE(restoredFirst, nullptr);
    EXPECT_EQ(restoredFirst->getDataValueObject(copy->getColumn("DBThing::otherAtt")),
              copy->getCatalog().find(second->getId()));
    // Ids of the restored objects are in use: a new object gets a new one.
    EXPECT_GT(copy->getNewId(), spot->getId());
    // The project tree keeps its order.
    auto* restoredThings = dynamic_cast<GKFolder*>(copy->getCatalog().find(things->getId()));
    ASSERT_NE(restoredThings, nullptr);
    ASSERT_EQ(restoredThings->getContents().size(), 2);
    EXPECT_EQ(restoredThings->getContents().at(0)->getId(), first->getId());
    EXPECT_EQ(restoredThings->getContents().at(1)->getId(), second->getId());
}

TEST_F(GKDBModelStorerTest, UnchangedStoreWritesNothingAndOnlyChangedAndDeletedRowsAreWritten)
{
    buildProject();
    ASSERT_TRUE(store(model));
    {
        GKDBModelStorer storer;
        ASSERT_TRUE(store(model, storer));
        EXPECT_EQ(GKDBModelStorerTestAccess::inserts(storer), 0);
        EXPECT_EQ(GKDBModelStorerTestAccess::updates(storer), 0);
        EXPECT_EQ(GKDBModelStorerTestAccess::deletes(storer), 0);
    }
    // A second project keeps rows under its own model number, one with an id the first project uses.
    GKModel* other = newModel();
    other->setUID(QStringLiteral("{second-project}"));
    GKObject* twin = GKSystem::newObject(QStringLiteral("DBThing"), other, int(second->getId()), true);
    ASSERT_NE(twin, nullptr);
    ASSERT_TRUE(store(other));

    second->setName(QStringLiteral("renamed"));
    const unsigned int firstId = first->getId();
    things->remove(first);
    delete first;
    first = nullptr;
    GKDBModelStorer storer;
    ASSERT_TRUE(store(model, storer));
    EXPECT_EQ(GKDBModelStorerTestAccess::inserts(storer), 0);
    // The renamed thing and the folder that lost a content.
    EXPECT_EQ(GKDBModelStorerTestAccess::updates(storer), 2);
    EXPECT_EQ(GKDBModelStorerTestAccess::deletes(storer), 1);
    EXPECT_TRUE(model->getCatalog().getDeathObjects().isEmpty());

    Probe probe(file);
    EXPECT_EQ(probe.scalar("SELECT count(*) FROM Models").toInt(), 2);
    EXPECT_EQ(probe.scalar("SELECT id FROM Models WHERE uid='{second-project}'").toInt(), 2);
    EXPECT_EQ(rowCount(probe.db, "dbthing", 1), 1);
    EXPECT_EQ(rowCount(probe.db, "dbthing", 2), 1);
    EXPECT_EQ(probe.scalar(QString("SELECT count(*) FROM dbthing WHERE id=%1").arg(firstId)).toInt(), 0);

    GKModel* copy = restore();
    EXPECT_EQ(copy->getCatalog().find(firstId), nullptr);
    ASSERT_NE(copy->getCatalog().find(second->getId()), nullptr);
    EXPECT_EQ(copy->getCatalog().find(second->getId())->getName(), QStringLiteral("renamed"));
}

TEST_F(GKDBModelStorerTest, StoreAfterARestartUpdatesTheProjectsRowsInsteadOfAddingThem)
{
    buildProject();
    ASSERT_TRUE(store(model));
    Probe probe(file);
    const int things = rowCount(probe.db, "dbthing", 1);

    // A new run of the program knows nothing of the rows.
    GKDBModelStorer::removeModel(model);
    {
        GKDBModelStorer storer;
        ASSERT_TRUE(store(model, storer));
        EXPECT_EQ(GKDBModelStorerTestAccess::inserts(storer), 0);
        EXPECT_EQ(GKDBModelStorerTestAccess::updates(storer), 0);
    }
    GKDBModelStorer::removeModel(model);
    second->setName(QStringLiteral("changed after restart"));
    {
        GKDBModelStorer storer;
        ASSERT_TRUE(store(model, storer));
        EXPECT_EQ(GKDBModelStorerTestAccess::inserts(storer), 0);
        EXPECT_EQ(GKDBModelStorerTestAccess::updates(storer), 1);
    }
    EXPECT_EQ(rowCount(probe.db, "dbthing", 1), things);
    EXPECT_EQ(probe.scalar("SELECT count(*) FROM Models").toInt(), 1);
    EXPECT_EQ(probe.scalar("SELECT count(*) FROM gkmodelheader").toInt(), 1);

    // The same model stored into a second database starts afresh there.
    const QString firstFile = file;
    file = folder.filePath(QStringLiteral("second.sqlite"));
    GKDBModelStorer storer;
    ASSERT_TRUE(store(model, storer));
    EXPECT_EQ(GKDBModelStorerTestAccess::inserts(storer), 7 + int(model->getCatalog().size()));
}

TEST_F(GKDBModelStorerTest, RolledBackStoreLeavesRowsStatusesAndDeletionsAsTheyWere)
{
    buildProject();
    ASSERT_TRUE(store(model));
    const GKDBModelStorer::ModelRows before = GKDBModelStorer::restoredObjects.value(model);

    const unsigned int firstId = first->getId();
    things->remove(first);
    delete first;
    first = nullptr;
    second->setName(QStringLiteral("changed"));
    second->setStatus(GKObject::eModified);
    line->setPoints(points({{1, 1, 1}, {2, 2, 2}}));
    ASSERT_EQ(second->getStatus(), GKObject::eModified);
    {
        // Another program replaced the line's table: the store cannot write it.
        Probe probe(file);
        ASSERT_TRUE(probe.exec("DROP TABLE gkpolyline"));
        ASSERT_TRUE(probe.exec("CREATE TABLE gkpolyline ( something INTEGER )"));
    }
    GKDBModelStorer failing;
    EXPECT_FALSE(store(model, failing));
    EXPECT_EQ(GKDBModelStorer::restoredObjects.value(model), before);
    EXPECT_EQ(second->getStatus(), GKObject::eModified);
    EXPECT_NE(model->getStatus(), GKObject::eSaved);
    EXPECT_TRUE(model->getCatalog().getDeathObjects().contains(int(firstId)));
    {
        Probe probe(file);
        // Nothing of the failed store reached the database.
        EXPECT_EQ(rowCount(probe.db, "dbthing", 1), 2);
        ASSERT_TRUE(probe.exec("DROP TABLE gkpolyline"));
        ASSERT_TRUE(probe.exec("CREATE TABLE gkpolyline ( model INTEGER, id INTEGER, data BLOB )"));
    }
    // The next store writes all of it: the deletion, the change and the line's row, which the database lost.
    GKDBModelStorer storer;
    ASSERT_TRUE(store(model, storer));
    EXPECT_EQ(GKDBModelStorerTestAccess::deletes(storer), 1);
    EXPECT_GE(GKDBModelStorerTestAccess::updates(storer), 2);
    EXPECT_TRUE(model->getCatalog().getDeathObjects().isEmpty());
    EXPECT_EQ(second->getStatus(), GKObject::eSaved);
    GKModel* copy = restore();
    expectEqualProjects(model, copy);
}

TEST_F(GKDBModelStorerTest, ValuesAreBoundAndTableNamesChecked)
{
    buildProject();
    // A uid with a quote is looked up again on the next store: one Models row.
    model->setUID(QStringLiteral("it's'); DELETE FROM Models; --"));
    ASSERT_TRUE(store(model));
    ASSERT_TRUE(store(model));
    {
        Probe probe(file);
        EXPECT_EQ(probe.scalar("SELECT count(*) FROM Models").toInt(), 1);
        EXPECT_EQ(probe.scalar("SELECT uid FROM Models").toString(), model->getUID());
    }
    GKModel* copy = restore();
    expectEqualProjects(model, copy);

    // A type whose name is no plain identifier never becomes part of a statement: the store fails whole.
    GKType* odd = model->registerType(QStringLiteral("Odd\"; DROP TABLE Models; --"), QStringLiteral("GKObject"));
    odd->setFactory(&makeThing);
    ASSERT_NE(model->newObject(odd), nullptr);
    GKDBModelStorer storer;
    EXPECT_FALSE(store(model, storer));
    Probe probe(file);
    EXPECT_EQ(probe.scalar("SELECT count(*) FROM Models").toInt(), 1);
}

TEST_F(GKDBModelStorerTest, ADestroyedModelsRowsAreForgotten)
{
    std::unique_ptr<GKModel> gone(createModel());
    prepareTypes(gone.get());
    GKSystem::newObject(QStringLiteral("DBThing"), gone.get(), 40, true);
    GKModel* key = gone.get();
    ASSERT_TRUE(store(key));
    ASSERT_TRUE(GKDBModelStorer::restoredObjects.contains(key));
    gone.reset();
    EXPECT_FALSE(GKDBModelStorer::restoredObjects.contains(key));
}

TEST_F(GKDBModelStorerTest, PasswordsReachNeitherTheDatabaseNorTheLog)
{
    buildProject();
    GKDataBaseInfo extra;
    extra.setDriverName(QStringLiteral("QPSQL"));
    extra.setDatabaseName(QStringLiteral("results"));
    extra.setUserName(QStringLiteral("traffic"));
    extra.setPassword(QStringLiteral("s3cretWord"));
    model->setExtraDatabase(extra);

    static QStringList messages;
    messages.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { messages << text; });
    ASSERT_TRUE(store(model));
    GKDataBaseInfo unreachable;
    unreachable.setDriverName(QStringLiteral("QPSQL"));
    unreachable.setHostName(QStringLiteral("127.0.0.1"));
    unreachable.setPort(1);
    unreachable.setDatabaseName(QStringLiteral("nowhere"));
    unreachable.setUserName(QStringLiteral("traffic"));
    unreachable.setPassword(QStringLiteral("s3cretWord"));
    GKDBModelStorer storer;
    storer.setModel(model);
    EXPECT_FALSE(storer.store(unreachable, false, false, QString()));
    EXPECT_EQ(storer.createDatabase(unreachable, QString(), QString()), 0);
    qInstallMessageHandler(previous);

    EXPECT_FALSE(messages.isEmpty());
    for (const QString& message : messages)
        EXPECT_FALSE(message.contains(QStringLiteral("s3cretWord"))) << message.toStdString();
    QFile stored(file);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QByteArray bytes = stored.readAll();
    const QString password = QStringLiteral("s3cretWord");
    EXPECT_FALSE(bytes.contains(password.toUtf8()));
    EXPECT_FALSE(bytes.contains(QByteArray(reinterpret_cast<const char*>(password.utf16()), password.size() * 2)));
    QByteArray bigEndian;
    for (QChar c : password)
        bigEndian.append(char(0)).append(char(c.unicode()));
    EXPECT_FALSE(bytes.contains(bigEndian));
}

TEST_F(GKDBModelStorerTest, OverwriteEmptiesTheFileAndTemporaryObjectsGetNoRow)
{
    buildProject();
    GKObject* temporary = model->newObject(QStringLiteral("DBThing"));
    temporary->setTemporal(true);
    ASSERT_TRUE(store(model));
    {
        Probe probe(file);
        EXPECT_EQ(rowCount(probe.db, "dbthing", 1), 2);
        EXPECT_TRUE(probe.exec("CREATE TABLE foreign_data ( x INTEGER )"));
    }
    GKDBModelStorer storer;
    ASSERT_TRUE(store(model, storer, QString(), true));
    EXPECT_EQ(GKDBModelStorerTestAccess::updates(storer), 0);
    EXPECT_EQ(GKDBModelStorerTestAccess::inserts(storer), 7 + int(model->getCatalog().size()) - 1);
    Probe probe(file);
    EXPECT_FALSE(probe.db.tables().contains(QStringLiteral("foreign_data")));
}

TEST_F(GKDBModelStorerTest, ARestoreWithoutFullKeepsOutPluginDataSnapshotIdsAndRootFolder)
{
    buildProject();
    QPixmap picture(4, 3);
    picture.fill(Qt::red);
    model->setSnapshot(picture);
    GKDBModelStorer storer;
    storer.setModel(model, {{QStringLiteral("AbsentPlugin"), QStringLiteral("data")}});
    ASSERT_TRUE(storer.store(file, false, false, QString()));

    GKModel* full = restore();
    EXPECT_EQ(full->getSnapshot().size(), QSize(4, 3));

    GKModel* partial = newModel();
    GKDBModelStorer reader;
    reader.setModel(partial);
    QString extra;
    EXPECT_EQ(reader.restore(file, extra, false), 1011u);
    EXPECT_TRUE(reader.getDataForPluginsAfterRestore().isEmpty());
    EXPECT_TRUE(partial->getSnapshot().isNull());
    EXPECT_EQ(partial->getRootFolder(), nullptr);
    EXPECT_NE(partial->getCatalog().find(first->getId()), nullptr);

    // The snapshot's row is known all the same: storing the partial copy adds no second one.
    GKDBModelStorer again;
    again.setModel(partial);
    ASSERT_TRUE(again.store(file, false, false, QString()));
    Probe probe(file);
    EXPECT_EQ(probe.scalar("SELECT count(*) FROM snapshot").toInt(), 1);
}

TEST_F(GKDBModelStorerTest, DatabasesWithoutOrWithSeveralProjects)
{
    // No "Models" table: nothing is restored.
    {
        Probe probe(file);
        ASSERT_TRUE(probe.exec("CREATE TABLE unrelated ( x INTEGER )"));
    }
    unsigned int version = 99;
    GKModel* empty = restore(nullptr, true, &version);
    EXPECT_EQ(version, 0u);
    EXPECT_EQ(empty->getCatalog().size(), 0u);

    // Two projects: the first row of "Models" decides.
    buildProject();
    ASSERT_TRUE(store(model));
    GKModel* other = newModel();
    other->setUID(QStringLiteral("{other}"));
    GKObject* lone = GKSystem::newObject(QStringLiteral("DBThing"), other, 500, true);
    lone->setName(QStringLiteral("lone"));
    ASSERT_TRUE(store(other));
    GKModel* copy = restore();
    EXPECT_EQ(copy->getUID(), model->getUID());
    EXPECT_EQ(copy->getCatalog().find(500), nullptr);
    EXPECT_NE(copy->getCatalog().find(first->getId()), nullptr);
}

TEST_F(GKDBModelStorerTest, DamagedDatabasesGiveErrorsOrEmptyRecordsButNeverACrash)
{
    buildProject();
    ASSERT_TRUE(store(model));

    struct Damage
    {
        const char* what;
        const char* statement;
        int thrown; // 0: the restore returns
    };
    const Damage damages[] = {
        {"newer stream version", "UPDATE Models SET version=1012", GKModel::invalidVersion},
        {"negative stream version", "UPDATE Models SET version=-4", GKModel::invalidVersion},
        {"newer header version", "UPDATE gkmodelheader SET data=X'005D1421'", GKModel::invalidVersion},
        {"header cut short", "UPDATE gkmodelheader SET data=X'005D1420000000'", 0},
        // Without types the objects' references name no type: the stream's own code comes through.
        {"huge type count", "UPDATE gktype SET data=X'7FFFFFFF00000001'", GKDataStream::nullTypeInRestore},
        {"huge column count", "UPDATE gkcolumn SET data=X'7FFFFFFF'", 0},
        {"garbage object records", "UPDATE dbthing SET data=X'FFFFFFFF7FFFFFFF7FFFFFFF'", 0},
        {"empty object records", "UPDATE gkpolyline SET data=NULL", 0},
        {"empty model record", "DELETE FROM gkmodel", 0},
        {"record of an unknown type", "CREATE TABLE gknotloaded AS SELECT * FROM dbthing", 0},
    };
    const QString pristine = folder.filePath(QStringLiteral("pristine.sqlite"));
    ASSERT_TRUE(QFile::copy(file, pristine));
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(pristine, file));
        {
            Probe probe(file);
            ASSERT_TRUE(probe.exec(damage.statement)) << probe.db.lastError().text().toStdString();
        }
        GKModel* copy = newModel();
        GKDBModelStorer reader;
        reader.setModel(copy);
        QString extra;
        int thrown = 0;
        try {
            reader.restore(file, extra, true);
        } catch (int code) {
            thrown = code;
        }
        EXPECT_EQ(thrown, damage.thrown);
    }

    // Rows of a type no library provides stay remembered but make no objects.
    GKModel* copy = newModel();
    GKDBModelStorer reader;
    reader.setModel(copy);
    QString extra;
    reader.restore(file, extra, true);
    EXPECT_TRUE(GKDBModelStorer::restoredObjects.value(copy).contains(QStringLiteral("gknotloaded")));
    EXPECT_EQ(copy->getCatalog().size(), model->getCatalog().size());
}

TEST_F(GKDBModelStorerTest, ConnectionThatDoesNotOpen)
{
    buildProject();
    GKDataBaseInfo nowhere;
    nowhere.setDriverName(QStringLiteral("QSQLITE"));
    nowhere.setDatabaseName(folder.filePath(QStringLiteral("missing/folder/x.sqlite")));
    GKDBModelStorer storer;
    storer.setModel(model);
    EXPECT_FALSE(storer.store(nowhere, false, false, QString()));
    EXPECT_NE(model->getStatus(), GKObject::eSaved);

    GKModel* copy = newModel();
    GKDBModelStorer reader;
    reader.setModel(copy);
    QString extra;
    int thrown = 0;
    try {
        reader.restore(nowhere, extra, true);
    } catch (int code) {
        thrown = code;
    }
    EXPECT_EQ(thrown, GKModel::initialFatalErrorInDBRestore);
    EXPECT_EQ(copy->getCatalog().size(), 0u);
}

TEST_F(GKDBModelStorerTest, GeometryTextOfPolygonsLinesAndPoints)
{
    buildProject();
    GKDBModelStorer storer;
    storer.setModel(model);
    GKPolygon* triangle = dynamic_cast<GKPolygon*>(model->newObject(QStringLiteral("GKPolygon")));
    triangle->setPoints(points({{0, 0, 0}, {1, 0, 0}, {0, 1, 2}}));
    GKPolygon* empty = dynamic_cast<GKPolygon*>(model->newObject(QStringLiteral("GKPolygon")));
    const struct
    {
        unsigned int id;
        const char* text;
    } cases[] = {
        {triangle->getId(), "POLYGON Z ((0 0 0, 1 0 0, 0 1 2, 0 0 0))"},
        {line->getId(), "LINESTRING Z (0 0 1, 10 0 2.5, 10 5 -3)"},
        {spot->getId(), "POINT Z (123456.789 0.10000000000000001 42.125)"},
        {first->getId(), ""},
        {empty->getId(), ""},
        {999999, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GKDBModelStorerTestAccess::geomText(storer, c.id), QString(c.text)) << c.id;
}
