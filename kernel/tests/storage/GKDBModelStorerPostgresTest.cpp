// Projects kept in PostgreSQL with PostGIS, on a throw-away server of the test program's own.
#include "kernel/tests/storage/StorageModelTest.h"
#include "kernel/tests/support/PostgresTestServer.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace {
PostgresTestServer* theServer = nullptr;
}

class GKDBModelStorerPostgresTest : public StorageModelTest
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
        StorageModelTest::SetUp();
        if (!theServer->isRunning())
            GTEST_SKIP() << "PostgreSQL/PostGIS server not available: " << theServer->failure().toStdString();
        QString error;
        database = theServer->createDatabase(&error);
        ASSERT_FALSE(database.isEmpty()) << error.toStdString();
        info = theServer->connectionInfo(database);
    }

    QString database;
    GKDataBaseInfo info;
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
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("probe"));
        db.setHostName(info.getHostName());
        db.setPort(info.getPort());
        db.setUserName(info.getUserName());
        db.setDatabaseName(second);
        ASSERT_TRUE(db.open());
        EXPECT_FALSE(db.tables().contains(QStringLiteral("models")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("probe"));
}
