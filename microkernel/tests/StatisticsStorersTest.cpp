// Storers of the statistics tables: one prepared insert per table and results connection, rows
// staged ten at a time and executed in fill order through the SQLite ODBC driver; without an
// old-format database nothing is prepared or executed.

#include "KernelTestSupport.h"
#include "OdbcTestDatabase.h"

#include "microkernel/resultsdb/YXDBConnection.h"
#include "microkernel/statistics/StatisticsStorers.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>
#include <type_traits>

namespace {

class StatisticsStorersTest : public KernelTest
{
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        file = folder.path() + "/tables.sqlite";
        reader = QSqlDatabase::addDatabase("QSQLITE", "StatisticsStorersTest");
        reader.setDatabaseName(file);
        ASSERT_TRUE(reader.open());
        for (const char* table :
            { "CREATE TABLE SysSta (rid INTEGER, tfrom INTEGER, tto INTEGER, ctype INTEGER, flow INTEGER, "
              "density REAL, spd1 REAL, spd2 REAL, hspd1 REAL, hspd2 REAL, ttime1 REAL, ttime2 REAL, dtime1 "
              "REAL, "
              "dtime2 REAL, stime1 REAL, stime2 REAL, nstops REAL, travel REAL, traveltime REAL, fuelc REAL)",
                "CREATE TABLE SectSta (rid INTEGER, sectid INTEGER, tfrom INTEGER, tto INTEGER, ctype "
                "INTEGER, "
                "flow INTEGER, density REAL, spd1 REAL, spd2 REAL, hspd1 REAL, hspd2 REAL, ttime1 REAL, "
                "ttime2 REAL, dtime1 REAL, dtime2 REAL, stime1 REAL, stime2 REAL, nstops REAL, travel REAL, "
                "traveltime REAL, fuelc REAL, qmean REAL, qmax REAL, externalId CHAR(33))",
                "CREATE TABLE SectPoll (rid INTEGER, sectid INTEGER, tfrom INTEGER, tto INTEGER, ctype "
                "INTEGER, "
                "npollutant CHAR(33), vpollutant REAL)" })
            ASSERT_TRUE(QSqlQuery(reader).exec(table)) << table;
        database = std::make_unique<OdbcTestDatabase>(file);
        ASSERT_TRUE(database->ready) << "the SQLite ODBC driver is missing";
        LXEnableOracleLogging(true);
    }

    void TearDown() override
    {
        connection.Close(false);
        database.reset();
        reader.close();
        reader = QSqlDatabase();
        QSqlDatabase::removeDatabase("StatisticsStorersTest");
        LXEnableOracleLogging(true);
        KernelTest::TearDown();
    }

    QVector<QVariantList> rows(const QString& statement)
    {
        QVector<QVariantList> result;
        QSqlQuery query(reader);
        EXPECT_TRUE(query.exec(statement)) << statement.toStdString();
        while (query.next()) {
            QVariantList row;
            for (int i = 0; i < query.record().count(); ++i)
                row.append(query.value(i));
            result.append(row);
        }
        return result;
    }

    QTemporaryDir folder;
    QString file;
    QSqlDatabase reader;
    std::unique_ptr<OdbcTestDatabase> database;
    YXDBConnection connection;
};

} // namespace

TEST_F(StatisticsStorersTest, EveryStatementHasOneParameterPerBoundField)
{
    // A copy would share the statement and the row buffer, and free them twice.
    static_assert(!std::is_copy_constructible_v<SystemStorer> && !std::is_copy_assignable_v<SectionStorer>);
    using namespace StatisticsTables;
    for (const StatisticsTableLayout* layout :
        { &SysSta, &SysPoll, &SectSta, &SectPoll, &TurnSta, &TurnPoll, &StrmSta, &StrmPoll, &ODPSta, &ODPPoll,
            &CentSta, &CentPoll, &PTSta, &PTPoll, &PathDef, &PathSect, &PathSta }) {
        const QString text = QString::fromLatin1(layout->text);
        EXPECT_EQ(text.count('?'), int(layout->fields.size())) << layout->name;
        EXPECT_TRUE(text.startsWith(QStringLiteral(" %1 (").arg(layout->name))) << layout->name;
        for (const StatisticsField& field : layout->fields)
            EXPECT_LE(field.offset + (field.kind == StatisticsField::Real ? sizeof(double) : sizeof(int)),
                size_t(layout->rowSize))
                << layout->name;
    }
    EXPECT_EQ(SectSta.fields.size(), 24u) << "the virtual-queue values have no column";
}

TEST_F(StatisticsStorersTest, RowsReachTheTableTenAtATimeInFillOrder)
{
    connection.attachOldFormatDatabase(&database->record);
    SystemStorer* storer = GetSystemStorer(&connection);
    ASSERT_NE(storer, nullptr);
    EXPECT_TRUE(storer->HasStatement());
    EXPECT_EQ(GetSystemStorer(&connection), storer) << "one storer per table and connection";

    // An empty batch executes nothing.
    storer->BeginStore();
    storer->EndStore();
    EXPECT_EQ(storer->GetNbExecuted(), 0);

    storer->BeginStore();
    const auto fill = [&](int i) {
        SysStaRow* row = storer->GetRow<SysStaRow>();
        ASSERT_NE(row, nullptr);
        row->rid = 12;
        row->tfrom = 25200 + i;
        row->tto = 25500 + i;
        row->ctype = i % 3;
        row->flow = i;
        row->density = 1.0 / 3.0 + i;
        row->fuelc = -1;
    };
    for (int i = 0; i < 10; ++i)
        fill(i);
    EXPECT_EQ(storer->GetNbExecuted(), 0);
    fill(10);
    EXPECT_EQ(storer->GetNbExecuted(), 10) << "the 11th row sends the first ten";
    for (int i = 11; i < 21; ++i)
        fill(i);
    EXPECT_EQ(storer->GetNbExecuted(), 20);
    for (int i = 21; i < 25; ++i)
        fill(i);
    storer->EndStore();
    EXPECT_EQ(storer->GetNbExecuted(), 25);

    const QVector<QVariantList> stored
        = rows("SELECT rid, tfrom, ctype, flow, density, fuelc FROM SysSta ORDER BY rowid");
    ASSERT_EQ(stored.size(), 25);
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(stored[i][0].toInt(), 12);
        EXPECT_EQ(stored[i][1].toInt(), 25200 + i) << "fill order";
        EXPECT_EQ(stored[i][2].toInt(), i % 3);
        EXPECT_EQ(stored[i][3].toInt(), i);
        EXPECT_NEAR(stored[i][4].toDouble(), 1.0 / 3.0 + i, 1e-5);
        EXPECT_EQ(stored[i][5].toDouble(), -1.0);
    }
    EXPECT_EQ(printed(), "");
}

TEST_F(StatisticsStorersTest, TextsOfThirtyTwoCharactersAreStoredWholeAndLongerOnesCut)
{
    connection.attachOldFormatDatabase(&database->record);
    SectionStorer* sections = GetSectionStorer(&connection);
    SectionPollutantStorer* pollutants = GetSectionPollutantStorer(&connection);
    ASSERT_TRUE(sections && pollutants);
    const QString exact = QString(32, 'x');
    const QString longer = QString(31, 'y') + "ABCDEFG";
    sections->BeginStore();
    pollutants->BeginStore();
    for (const QString& text : { exact, longer }) {
        SectStaRow* row = sections->GetRow<SectStaRow>();
        row->rid = 3;
        row->sectid = 41;
        row->tto = 300;
        row->flow = 12;
        row->qvmean = 7.0;
        row->qvmax = 9.0;
        CopyRowText(row->externalId, text);
        PollutantRow* poll = pollutants->GetRow<PollutantRow>();
        poll->keys[0] = 3;
        poll->keys[1] = 41;
        poll->keys[3] = 300;
        CopyRowText(poll->npollutant, text);
        poll->vpollutant = 2.5;
    }
    sections->EndStore();
    pollutants->EndStore();
    const QString cut = QString(31, 'y') + "A";
    const QVector<QVariantList> stored = rows("SELECT sectid, flow, externalId FROM SectSta ORDER BY rowid");
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0][2].toString(), exact);
    EXPECT_EQ(stored[1][2].toString(), cut);
    EXPECT_EQ(stored[1][1].toInt(), 12);
    const QVector<QVariantList> named
        = rows("SELECT sectid, npollutant, vpollutant FROM SectPoll ORDER BY rowid");
    ASSERT_EQ(named.size(), 2);
    EXPECT_EQ(named[0][1].toString(), exact);
    EXPECT_EQ(named[1][1].toString(), cut);
    EXPECT_EQ(named[1][2].toDouble(), 2.5);
}

TEST_F(StatisticsStorersTest, BothInsertFormsAreAcceptedAndAStorerKeepsTheFormItWasBoundWith)
{
    EXPECT_EQ(GetInsertPrefix(), "INSERT INTO");
    LXEnableOracleLogging(false);
    EXPECT_EQ(GetInsertPrefix(), "INSERT /*+ APPEND */ INTO");
    connection.attachOldFormatDatabase(&database->record);
    SystemStorer* storer = GetSystemStorer(&connection);
    LXEnableOracleLogging(true);
    storer->BeginStore();
    storer->GetRow<SysStaRow>()->rid = 1;
    storer->EndStore();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM SysSta").value(0).value(0).toInt(), 1);
    EXPECT_EQ(printed(), "");
}

TEST_F(StatisticsStorersTest, WithoutAnOldFormatDatabaseRowsAreFilledAndDropped)
{
    SystemStorer* storer = GetSystemStorer(&connection);
    ASSERT_NE(storer, nullptr);
    EXPECT_FALSE(storer->HasStatement());
    storer->BeginStore();
    for (int i = 0; i < 12; ++i)
        storer->GetRow<SysStaRow>()->tfrom = i;
    storer->EndStore();
    EXPECT_EQ(storer->GetNbExecuted(), 12);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM SysSta").value(0).value(0).toInt(), 0);
    EXPECT_EQ(printed(), "");
}

TEST_F(StatisticsStorersTest, AFailedStatementIsReportedAndTheRunGoesOn)
{
    connection.attachOldFormatDatabase(&database->record);
    // No such table: the preparation fails, and so does every execution.
    TurningStorer* storer = GetTurningStorer(&connection);
    ASSERT_NE(storer, nullptr);
    EXPECT_EQ(connection.Get("TurnSta"), storer) << "the storer stays registered";
    storer->BeginStore();
    storer->GetRow<TurnStaRow>()->rid = 1;
    storer->GetRow<TurnStaRow>()->rid = 2;
    storer->EndStore();
    // The driver reports the missing table when the statement is prepared or when it runs.
    EXPECT_NE(printed().find("ERROR - "), std::string::npos) << printed();
    EXPECT_TRUE(printed().find("SQLPrepareA\n") != std::string::npos
        || printed().find("CommitSingle\n") != std::string::npos)
        << printed();
    EXPECT_EQ(storer->GetNbExecuted(), 2) << "a failed row does not stop the next one";
    // Other tables are unaffected.
    SystemStorer* system = GetSystemStorer(&connection);
    system->BeginStore();
    system->GetRow<SysStaRow>()->rid = 1;
    system->EndStore();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM SysSta").value(0).value(0).toInt(), 1);
}

TEST_F(StatisticsStorersTest, AClosedConnectionDropsItsStorersAndANewOneBindsItsOwn)
{
    connection.attachOldFormatDatabase(&database->record);
    ASSERT_NE(GetSystemStorer(&connection), nullptr);
    connection.Close(false);
    EXPECT_EQ(connection.Get("SysSta"), nullptr);

    YXDBConnection next;
    next.attachOldFormatDatabase(&database->record);
    SystemStorer* storer = GetSystemStorer(&next);
    ASSERT_NE(storer, nullptr);
    EXPECT_TRUE(storer->HasStatement());
    storer->BeginStore();
    storer->GetRow<SysStaRow>()->rid = 2;
    storer->EndStore();
    EXPECT_EQ(rows("SELECT rid FROM SysSta").value(0).value(0).toInt(), 2);
    next.Close(false);
}
