// Projects kept in PostgreSQL with PostGIS, on a throw-away server of the test program's own.
#include "kernel/tests/storage/DBModelStorerTest.h"
#include "kernel/tests/support/PostgresTestServer.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace {
PostgresTestServer* theServer = nullptr;
}

class GKDBModelStorerPostgresTest : public DBModelStorerTest
{
protected:
    static void SetUpTestSuite()
    {
        theServer = new PostgresTestServer();
        theServer->start();
    }

    static void TearDownTestSuite()
    {
        delete theServer;
        theServer = nullptr;
    }

    void SetUp() override
    {
        DBModelStorerTest::SetUp();
        if (!theServer->isRunning())
            GTEST_SKIP() << "PostgreSQL/PostGIS server not available: " << theServer->failure().toStdString();
        QString error;
        database = theServer->createDatabase(&error);
        ASSERT_FALSE(database.isEmpty()) << error.toStdString();
        info = theServer->connectionInfo(database);
    }

    void TearDown() override
    {
        if (probe.isValid()) {
            probe.close();
            probe = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("probe"));
        }
        DBModelStorerTest::TearDown();
    }

    bool store(GKModel* source, GKDBModelStorer& storer)
    {
        storer.setModel(source);
        return storer.store(info, false, false, QStringLiteral("extra"));
    }

    GKModel* restore(unsigned int* version = nullptr)
    {
        GKModel* copy = newModel();
        GKDBModelStorer storer;
        storer.setModel(copy);
        QString extra;
        const unsigned int read = storer.restore(info, extra, true);
        if (version)
            *version = read;
        return copy;
    }

    /// A direct connection to the test's database.
    QSqlDatabase& db()
    {
        if (!probe.isValid()) {
            probe = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("probe"));
            probe.setHostName(info.getHostName());
            probe.setPort(info.getPort());
            probe.setUserName(info.getUserName());
            probe.setDatabaseName(database);
            probe.open();
        }
        return probe;
    }

    QVariant scalar(const QString& statement)
    {
        QSqlQuery query(db());
        return query.exec(statement) && query.next() ? query.value(0) : QVariant();
    }

    QString database;
    GKDataBaseInfo info;
    QSqlDatabase probe;
};

TEST_F(GKDBModelStorerPostgresTest, EachTestGetsAnEmptyDatabaseWithPostGIS)
{
    QString error;
    EXPECT_TRUE(theServer->admin(database, {QStringLiteral("SELECT ST_AsText(ST_GeomFromText('POINT(1 2)', 4326))")},
                                 &error))
        << error.toStdString();
    const QString second = theServer->createDatabase(&error);
    EXPECT_NE(second, database);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("second"));
        db.setHostName(info.getHostName());
        db.setPort(info.getPort());
        db.setUserName(info.getUserName());
        db.setDatabaseName(second);
        ASSERT_TRUE(db.open());
        EXPECT_FALSE(db.tables().contains(QStringLiteral("models")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("second"));
}

TEST_F(GKDBModelStorerPostgresTest, SpatialProjectKeepsShapesWithHeightsInGeometryColumns)
{
    buildProject();
    GKDBModelStorer storer;
    ASSERT_TRUE(store(model, storer));
    EXPECT_EQ(GKDBModelStorerTestAccess::inserts(storer), 7 + int(model->getCatalog().size()));
    EXPECT_EQ(scalar("SELECT spatial FROM Models").toInt(), 1);

    const struct
    {
        const char* table;
        const char* type;
    } columns[] = {{"gkpolygon", "POLYGON"}, {"gkpolyline", "LINESTRING"}, {"gkdpoint", "POINT"}};
    for (const auto& c : columns) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(scalar(QString("SELECT type FROM geometry_columns WHERE f_table_name='%1'").arg(c.table)).toString(),
                  QString(c.type));
        EXPECT_EQ(scalar(QString("SELECT coord_dimension FROM geometry_columns WHERE f_table_name='%1'").arg(c.table))
                      .toInt(),
                  3);
        EXPECT_EQ(scalar(QString("SELECT srid FROM geometry_columns WHERE f_table_name='%1'").arg(c.table)).toInt(),
                  4326);
    }
    EXPECT_EQ(scalar("SELECT count(*) FROM geometry_columns WHERE f_table_name='dbthing'").toInt(), 0);
    // The ring is closed in the database.
    EXPECT_EQ(scalar(QString("SELECT ST_NPoints(geom) FROM gkpolygon WHERE id=%1").arg(area->getId())).toInt(), 5);
    EXPECT_EQ(scalar(QString("SELECT ST_AsText(geom) FROM gkdpoint WHERE id=%1").arg(spot->getId())).toString(),
              QStringLiteral("POINT Z (123456.789 0.1 42.125)"));

    unsigned int version = 0;
    GKModel* copy = restore(&version);
    EXPECT_EQ(version, 1011u);
    expectEqualProjects(model, copy);
    auto* polygon = dynamic_cast<GKPolygon*>(copy->getCatalog().find(area->getId()));
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->getPoints().size(), 4);
    auto* polyline = dynamic_cast<GKPolyline*>(copy->getCatalog().find(line->getId()));
    ASSERT_NE(polyline, nullptr);
    EXPECT_DOUBLE_EQ(polyline->getPoints().at(2).z, -3.0);
}

TEST_F(GKDBModelStorerPostgresTest, OnlyChangedShapesAndDeletedObjectsAreWrittenAgain)
{
    buildProject();
    {
        GKDBModelStorer storer;
        ASSERT_TRUE(store(model, storer));
    }
    {
        GKDBModelStorer storer;
        ASSERT_TRUE(store(model, storer));
        EXPECT_EQ(GKDBModelStorerTestAccess::inserts(storer), 0);
        EXPECT_EQ(GKDBModelStorerTestAccess::updates(storer), 0);
        EXPECT_EQ(GKDBModelStorerTestAccess::deletes(storer), 0);
    }
    // A moved line: its record bytes are the same, its shape is not.
    line->setPoints(points({{5, 5, 5}, {6, 6, 6}}));
    const unsigned int goneId = first->getId();
    things->remove(first);
    delete first;
    first = nullptr;
    {
        GKDBModelStorer storer;
        ASSERT_TRUE(store(model, storer));
        EXPECT_EQ(GKDBModelStorerTestAccess::inserts(storer), 0);
        EXPECT_EQ(GKDBModelStorerTestAccess::updates(storer), 2); // the line and the folder
        EXPECT_EQ(GKDBModelStorerTestAccess::deletes(storer), 1);
    }
    EXPECT_EQ(rowCount(db(), "dbthing", 1), 1);
    EXPECT_EQ(scalar(QString("SELECT count(*) FROM dbthing WHERE id=%1").arg(goneId)).toInt(), 0);

    // A restart: the rows are found in the database and updated, never added again.
    GKDBModelStorer::removeModel(model);
    {
        GKDBModelStorer storer;
        ASSERT_TRUE(store(model, storer));
        EXPECT_EQ(GKDBModelStorerTestAccess::inserts(storer), 0);
        EXPECT_EQ(GKDBModelStorerTestAccess::updates(storer), 0);
    }
    EXPECT_EQ(scalar("SELECT count(*) FROM gkpolyline").toInt(), 1);
    EXPECT_EQ(scalar("SELECT count(*) FROM Models").toInt(), 1);

    GKModel* copy = restore();
    expectEqualProjects(model, copy);
}

TEST_F(GKDBModelStorerPostgresTest, ShapeWithoutPointsIsStoredAsNull)
{
    buildProject();
    auto* bare = dynamic_cast<GKPolyline*>(model->newObject(QStringLiteral("GKPolyline")));
    ASSERT_NE(bare, nullptr);
    model->getGeoModel().add(layer, bare);
    GKDBModelStorer storer;
    ASSERT_TRUE(store(model, storer));
    EXPECT_EQ(scalar(QString("SELECT geom IS NULL FROM gkpolyline WHERE id=%1").arg(bare->getId())).toBool(), true);
    EXPECT_EQ(scalar(QString("SELECT data IS NULL FROM gkpolyline WHERE id=%1").arg(bare->getId())).toBool(), false);
}

TEST_F(GKDBModelStorerPostgresTest, FailedStoreRollsBackAndTheNextOneWritesEverything)
{
    buildProject();
    {
        GKDBModelStorer storer;
        ASSERT_TRUE(store(model, storer));
    }
    const GKDBModelStorer::ModelRows before = GKDBModelStorer::restoredObjects.value(model);
    second->setName(QStringLiteral("changed"));
    second->setStatus(GKObject::eModified);
    area->setPoints(points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
    QString error;
    ASSERT_TRUE(theServer->admin(database,
                                 {QStringLiteral("DROP TABLE gkpolygon"),
                                  QStringLiteral("CREATE TABLE gkpolygon ( something INTEGER )")},
                                 &error))
        << error.toStdString();
    {
        GKDBModelStorer storer;
        EXPECT_FALSE(store(model, storer));
    }
    EXPECT_EQ(GKDBModelStorer::restoredObjects.value(model), before);
    EXPECT_EQ(second->getStatus(), GKObject::eModified);
    EXPECT_EQ(scalar(QString("SELECT count(*) FROM dbthing WHERE id=%1").arg(second->getId())).toInt(), 1);

    ASSERT_TRUE(theServer->admin(database, {QStringLiteral("DROP TABLE gkpolygon")}, &error)) << error.toStdString();
    {
        GKDBModelStorer storer;
        ASSERT_TRUE(store(model, storer));
        // The table is made again and the polygon's row written.
        EXPECT_EQ(GKDBModelStorerTestAccess::updates(storer) + GKDBModelStorerTestAccess::inserts(storer), 2);
    }
    GKModel* copy = restore();
    expectEqualProjects(model, copy);
}

TEST_F(GKDBModelStorerPostgresTest, CreateDatabaseWithOwnerAndTemplate)
{
    GKDataBaseInfo target = theServer->connectionInfo(QStringLiteral("made by \"vemora\" it's"));
    GKDBModelStorer storer;
    EXPECT_EQ(storer.createDatabase(target, PostgresTestServer::userName(), QStringLiteral("vemora_postgis_template")),
              0);
    EXPECT_EQ(scalar("SELECT count(*) FROM pg_database WHERE datname='made by \"vemora\" it''s'").toInt(), 1);
    // It exists already.
    EXPECT_EQ(storer.createDatabase(target, QString(), QString()), 2);
    // No name, or no server: nothing to do.
    EXPECT_EQ(storer.createDatabase(theServer->connectionInfo(QString()), QString(), QString()), 0);
    GKDataBaseInfo closed = target;
    closed.setPort(1);
    EXPECT_EQ(storer.createDatabase(closed, QString(), QString()), 0);

    // The new database is a copy of the template and takes a spatial project.
    buildProject();
    info = target;
    GKDBModelStorer writer;
    ASSERT_TRUE(store(model, writer));
    expectEqualProjects(model, restore());
}
