// Opening database connections from their descriptions.
#include "kernel/core/GKKernelUtils.h"
#include "kernel/core/GKSystem.h"
#include "kernel/storage/GKDataBaseInfo.h"
#include "kernel/tests/support/VemoraTestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(GKKernelUtilsDatabaseTest, NullDescriptionGivesAnInvalidConnection)
{
    EXPECT_FALSE(GKAddDatabase(nullptr, nullptr, "none").isValid());
}

TEST(GKKernelUtilsDatabaseTest, AutomaticSqliteStartsFromTheTemplate)
{
    const QString templates = GKSystem::getSystem().getResourcesHome() + "/shared/dbs";
    QDir().mkpath(templates);
    {
        QFile empty(templates + "/empty.sqlite");
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    QTemporaryDir folder;
    GKDataBaseInfo info;
    info.setDriverName("QSQLITE");
    info.setAutomatic(true);
    info.setDatabaseName(folder.path() + "/stats.sqlite");
    {
        QSqlDatabase database = GKAddDatabase(nullptr, &info, "automatic");
        EXPECT_TRUE(database.isValid());
        EXPECT_EQ(database.databaseName(), folder.path() + "/stats.sqlite");
        EXPECT_TRUE(QFile::exists(folder.path() + "/stats.sqlite"));
    }
    QSqlDatabase::removeDatabase("automatic");

    info.setDatabaseName(":memory:");
    {
        QSqlDatabase database = GKAddDatabase(nullptr, &info, "memory");
        ASSERT_TRUE(database.open());
        database.close();
    }
    QSqlDatabase::removeDatabase("memory");
}

TEST(GKKernelUtilsDatabaseTest, AccessPathIsQuotedInTheConnectionString)
{
    QTemporaryDir folder;
    const QString path = folder.path() + "/a};DRIVER={x.mdb";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    GKDataBaseInfo info;
    info.setDriverName("access");
    info.setDatabaseName(path);
    {
        QSqlDatabase database = GKAddDatabase(nullptr, &info, "access");
        EXPECT_EQ(database.databaseName(),
                  "DRIVER={Microsoft Access Driver (*.mdb)};DBQ={" + folder.path() + "/a}};DRIVER={x.mdb}");
    }
    QSqlDatabase::removeDatabase("access");
}

TEST(GKKernelUtilsDatabaseTest, OtherDriversKeepTheirNames)
{
    GKDataBaseInfo odbc;
    odbc.setDriverName("odbc");
    odbc.setDatabaseName("Statistics");
    {
        QSqlDatabase database = GKAddDatabase(nullptr, &odbc, "odbc");
        EXPECT_EQ(database.driverName(), "QODBC3");
        EXPECT_EQ(database.databaseName(), "Statistics");
    }
    QSqlDatabase::removeDatabase("odbc");

    GKDataBaseInfo unknown;
    unknown.setDriverName("QNOSUCHDRIVER");
    unknown.setDatabaseName("x");
    EXPECT_FALSE(GKAddDatabase(nullptr, &unknown, "unknown").isValid());
    QSqlDatabase::removeDatabase("unknown");
}
