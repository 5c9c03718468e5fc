#include "kernel/storage/GKDataBaseInfo.h"

#include "kernel/storage/GKDataStream.h"
#include "kernel/tests/support/VemoraModelTest.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QWidget>

namespace {
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (int value : values)
        result.append(char(value));
    return result;
}

QByteArray qtString(const char* latin1)
{
    QByteArray result;
    QDataStream out(&result, QIODevice::WriteOnly);
    out << QString(latin1);
    return result;
}

void expectDefaults(const GKDataBaseInfo& info)
{
    EXPECT_TRUE(info.isAutomatic());
    EXPECT_EQ(info.getDriverName(), QString("Access"));
    EXPECT_EQ(info.getPort(), -1);
    EXPECT_TRUE(info.getDatabaseNameForProject(QString()).isEmpty());
    EXPECT_TRUE(info.getUserName().isEmpty());
    EXPECT_TRUE(info.getPassword().isEmpty());
    EXPECT_TRUE(info.getHostName().isEmpty());
    EXPECT_TRUE(info.isEmpty());
}

QByteArray record(const char* password, const char* driver, bool withFlag, int flag = 1)
{
    QByteArray data = qtString("db") + qtString("u") + qtString(password) + qtString("h") + qtString(driver)
        + bytes({ 0, 0, 0x15, 0x38 });
    if (withFlag)
        data.append(char(flag));
    return data;
}
} // namespace

TEST(GKDataBaseInfoTest, NewAndClearedDescriptionsHoldTheDefaults)
{
    GKDataBaseInfo info;
    expectDefaults(info);
    info.setDatabaseName("d");
    info.setUserName("u");
    info.setPassword("p");
    info.setHostName("h");
    info.setDriverName("QPSQL");
    info.setPort(5432);
    info.setAutomatic(false);
    EXPECT_FALSE(info.isEmpty());
    GKDataBaseInfo copy = info;
    EXPECT_EQ(copy.toString(), info.toString());
    EXPECT_EQ(copy.getPassword(), QString("p"));
    info.clear();
    expectDefaults(info);
}

TEST(GKDataBaseInfoTest, AutomaticDatabaseLiesBesideTheProject)
{
    const struct
    {
        const char* driver;
        bool automatic;
        const char* project;
        const char* expected;
    } cases[] = {
        { "QSQLITE", true, "/data/projects/city.vrx", "/data/projects/city.sqlite" },
        { "Access", true, "/data/projects/city.vrx", "/data/projects/city.mdb" },
        { "ACCESS", true, "/data/projects/city.v2.vrx", "/data/projects/city.v2.mdb" },
        { "QPSQL", true, "/data/projects/city.vrx", "results" },
        { "QSQLITE", false, "/data/projects/city.vrx", "results" },
        { "QSQLITE", true, "", "results" },
    };
    for (const auto& c : cases) {
        GKDataBaseInfo info;
        info.setDatabaseName("results");
        info.setDriverName(c.driver);
        info.setAutomatic(c.automatic);
        EXPECT_EQ(info.getDatabaseNameForProject(c.project), QString(c.expected))
            << c.driver << " " << c.project;
    }
}

class GKDataBaseInfoModelTest : public VemoraModelTest
{
};

TEST_F(GKDataBaseInfoModelTest, ModelProjectFileNamesTheAutomaticDatabase)
{
    GKDataBaseInfo sqlite;
    sqlite.setDatabaseName("results");
    sqlite.setDriverName("QSQLITE");
    GKDataBaseInfo fixed = sqlite;
    fixed.setAutomatic(false);

    // A model that was never saved has no file to put the database beside.
    EXPECT_EQ(sqlite.getDatabaseName(model), QString("results"));
    model->setDocumentFileName("/data/projects/city.vrx");
    EXPECT_EQ(sqlite.getDatabaseName(model), QString("/data/projects/city.sqlite"));
    EXPECT_EQ(fixed.getDatabaseName(model), QString("results"));
    EXPECT_EQ(sqlite.getDatabaseName(nullptr), QString("results"));
}

TEST(GKDataBaseInfoTest, ConnectionStringsGoBothWays)
{
    const struct
    {
        const char* driver;
        const char* user;
        const char* host;
        int port;
        const char* database;
        const char* text;
        const char* hostBack;
        int portBack;
    } cases[] = {
        { "QPSQL", "u", "", 5432, "d", "QPSQL://u:@localhost:5432/d", "localhost", 5432 },
        { "QSQLITE", "", "", -1, "d", "QSQLITE://localhost/d", "localhost", -1 },
        { "QODBC3", "traffic", "db.local", 0, "net", "QODBC3://traffic:@db.local/net", "db.local", -1 },
    };
    for (const auto& c : cases) {
        GKDataBaseInfo info;
        info.setDriverName(c.driver);
        info.setUserName(c.user);
        info.setPassword("never shown");
        info.setHostName(c.host);
        info.setPort(c.port);
        info.setDatabaseName(c.database);
        EXPECT_EQ(info.toString(), QString(c.text));

        GKDataBaseInfo back;
        back.fromString(info.toString());
        EXPECT_EQ(back.getDriverName(), QString(c.driver));
        EXPECT_EQ(back.getUserName(), QString(c.user));
        EXPECT_EQ(back.getHostName(), QString(c.hostBack));
        EXPECT_EQ(back.getPort(), c.portBack);
        EXPECT_EQ(back.getDatabaseNameForProject(QString()), QString(c.database));
        EXPECT_TRUE(back.getPassword().isEmpty());
        EXPECT_TRUE(back.isAutomatic());
    }
}

TEST(GKDataBaseInfoTest, FromStringKeepsTheUserWhenTheTextHasNone)
{
    GKDataBaseInfo info;
    info.setUserName("kept");
    info.fromString("QPSQL://server:6000/net/extra");
    EXPECT_EQ(info.getUserName(), QString("kept"));
    EXPECT_EQ(info.getHostName(), QString("server"));
    EXPECT_EQ(info.getPort(), 6000);
    EXPECT_EQ(info.getDatabaseNameForProject(QString()), QString("net"));
}

// The password field is always written empty; the flag only for models newer than 1007.
TEST(GKDataBaseInfoTest, StoredRecordNeverHoldsThePassword)
{
    GKDataBaseInfo info;
    info.setDatabaseName("db");
    info.setUserName("u");
    info.setPassword("secret");
    info.setHostName("h");
    info.setDriverName("QPSQL");
    info.setPort(5432);
    for (unsigned int modelVersion : { 1007u, 1008u }) {
        QByteArray data;
        {
            GKDataStream out(&data, QIODevice::WriteOnly);
            out.setVersion(1011);
            out.setTypeVersion("GKModel", modelVersion);
            info.store(out);
        }
        EXPECT_EQ(data.toHex(), record("", "QPSQL", modelVersion > 1007).toHex()) << modelVersion;
        EXPECT_FALSE(data.contains(qtString("secret").mid(4)));
    }
}

TEST(GKDataBaseInfoTest, RestoreReadsOldPasswordFormsAndOdbcDrivers)
{
    const struct
    {
        const char* field;
        const char* driver;
        unsigned int modelVersion;
        const char* password;
        const char* driverBack;
        bool automatic;
    } cases[] = {
        { "", "QPSQL", 1011, "", "QPSQL", true },
        { "txt:secret:tail", "QPSQL", 1011, "secret", "QPSQL", true },
        { "txt:", "QPSQL", 1011, "", "QPSQL", true },
        { "md5:abcdef", "QPSQL", 1011, "before", "QPSQL", true },
        { "plain", "QPSQL", 1011, "before", "QPSQL", true },
        { "", "odbc", 1011, "", "QODBC3", true },
        { "", "QODBC", 1011, "", "QODBC3", true },
        { "", "QSQLITE", 1007, "", "QSQLITE", false },
    };
    for (const auto& c : cases) {
        GKDataStream in(record(c.field, c.driver, c.modelVersion > 1007));
        in.setVersion(1011);
        in.setTypeVersion("GKModel", c.modelVersion);
        GKDataBaseInfo info;
        info.setPassword("before");
        info.restore(in);
        EXPECT_EQ(in.status(), QDataStream::Ok);
        EXPECT_TRUE(in.atEnd()) << c.field;
        EXPECT_EQ(info.getPassword(), QString(c.password)) << c.field;
        EXPECT_EQ(info.getDriverName(), QString(c.driverBack));
        EXPECT_EQ(info.isAutomatic(), c.automatic);
        EXPECT_EQ(info.getDatabaseNameForProject(QString()), QString("db"));
        EXPECT_EQ(info.getUserName(), QString("u"));
        EXPECT_EQ(info.getHostName(), QString("h"));
        EXPECT_EQ(info.getPort(), 5432);
    }
}

TEST(GKDataBaseInfoTest, StoreAndRestoreGiveTheSameDescription)
{
    GKDataBaseInfo info;
    info.setDatabaseName("/tmp/results.sqlite");
    info.setDriverName("QSQLITE");
    info.setAutomatic(false);
    info.setPassword("secret");
    QByteArray data;
    {
        GKDataStream out(&data, QIODevice::WriteOnly);
        out.setVersion(1011);
        out.setTypeVersion("GKModel", 1011);
        info.store(out);
    }
    GKDataStream in(data);
    in.setVersion(1011);
    in.setTypeVersion("GKModel", 1011);
    GKDataBaseInfo back;
    back.restore(in);
    EXPECT_EQ(back.toString(), info.toString());
    EXPECT_FALSE(back.isAutomatic());
    EXPECT_TRUE(back.getPassword().isEmpty());
}

TEST(GKDataBaseInfoTest, CheckConnectionOpensAndRemovesItsConnection)
{
    QTemporaryDir folder;
    GKDataBaseInfo info;
    info.setDriverName("QSQLITE");
    info.setDatabaseName(folder.filePath("check.sqlite"));
    QString error;
    EXPECT_TRUE(info.checkConnection(error)) << error.toStdString();
    EXPECT_FALSE(QSqlDatabase::contains("GKDataBaseInfo::checkConnection"));

    info.setDriverName("Access");
    EXPECT_FALSE(info.checkConnection(error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QSqlDatabase::contains("GKDataBaseInfo::checkConnection"));
}

TEST(GKDataBaseInfoTest, PasswordIsNotAskedWhenNoneIsNeeded)
{
    QWidget gui;
    GKDataBaseInfo info;
    EXPECT_TRUE(info.getAskPassword(&gui).isEmpty());
    info.setUserName("u");
    EXPECT_TRUE(info.getAskPassword(nullptr).isEmpty());
    info.setPassword("known");
    EXPECT_EQ(info.getAskPassword(&gui), QString("known"));
}
