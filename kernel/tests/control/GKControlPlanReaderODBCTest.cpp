// External control plan storage: the table "PLANESCRUCES" read and written through an ODBC source on a
// temporary SQLite file.
#include "kernel/control/GKControlPlanReaderODBC.h"
#include "kernel/control/GKControlJunction.h"
#include "kernel/control/GKControlPhase.h"
#include "kernel/control/GKControlPlan.h"
#include "kernel/control/GKControlPlanSignalStartDuration.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKLogEntry.h"
#include "kernel/core/GKSystem.h"
#include "kernel/tests/control/ControlTestSupport.h"
#include "kernel/tests/statistics/StatisticsTest.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {
struct Row
{
    QString fecha;
    QString cruce;
    int group;
    double start;
    double duration;
    double cycle;
    double offset;

    bool operator==(const Row& other) const
    {
        return fecha == other.fecha && cruce == other.cruce && group == other.group && start == other.start
            && duration == other.duration && cycle == other.cycle && offset == other.offset;
    }
};

std::ostream& operator<<(std::ostream& out, const Row& row)
{
    return out << row.fecha.toStdString() << "|" << row.cruce.toStdString() << "|" << row.group << "|"
               << row.start << "|" << row.duration << "|" << row.cycle << "|" << row.offset;
}
} // namespace

class GKControlPlanReaderODBCTest : public ControlModelTest
{
protected:
    void SetUp() override
    {
        ControlModelTest::SetUp();
        ASSERT_TRUE(source.ready) << "the SQLite ODBC driver is missing";
        ASSERT_TRUE(
            sql("CREATE TABLE PLANESCRUCES (FECHA TEXT, CRUCE TEXT, NUMGRUPO INTEGER, INICIOVERDE REAL, "
                "DURACIONVERDE REAL, CICLO REAL, DESFASE REAL)"));
        model->setExtraDatabase(TemporaryOdbcSource::description());
        plan = dynamic_cast<GKControlPlan*>(model->newObject(QStringLiteral("GKControlPlan")));
        plan->setName(QStringLiteral("Peak"));
        plan->setStoreType(GKControlPlan::eStoreExternal);
        plan->setLocation(QStringLiteral("7"));
        north = newNode();
        north->setExternalId(QStringLiteral("N1"));
        for (const char* name : { "1", "2", "3" })
            northGroups.append(newSignal(north, name));
        south = newNode();
        south->setExternalId(QStringLiteral("N2"));
        for (const char* name : { "1", "2" })
            southGroups.append(newSignal(south, name));
    }

    void TearDown() override
    {
        QSqlDatabase::removeDatabase(QStringLiteral("GKControlPlanReaderODBCTest"));
        ControlModelTest::TearDown();
    }

    /// Runs statements on the SQLite file behind the source, through a connection of the test's own.
    bool sql(const QString& statement, const QVariantList& values = {})
    {
        QSqlDatabase database = QSqlDatabase::contains(QStringLiteral("GKControlPlanReaderODBCTest"))
            ? QSqlDatabase::database(QStringLiteral("GKControlPlanReaderODBCTest"))
            : QSqlDatabase::addDatabase(
                QStringLiteral("QSQLITE"), QStringLiteral("GKControlPlanReaderODBCTest"));
        database.setDatabaseName(source.databaseFile);
        if (!database.isOpen() && !database.open())
            return false;
        QSqlQuery query(database);
        if (!query.prepare(statement))
            return false;
        for (const QVariant& value : values)
            query.addBindValue(value);
        return query.exec();
    }

    void addRow(const Row& row)
    {
        ASSERT_TRUE(sql(QStringLiteral("INSERT INTO PLANESCRUCES VALUES (?, ?, ?, ?, ?, ?, ?)"),
            { row.fecha, row.cruce, row.group, row.start, row.duration, row.cycle, row.offset }));
    }

    QVector<Row> tableRows()
    {
        QVector<Row> result;
        QSqlDatabase database = QSqlDatabase::database(QStringLiteral("GKControlPlanReaderODBCTest"));
        QSqlQuery query(
            QStringLiteral("SELECT FECHA, CRUCE, NUMGRUPO, INICIOVERDE, DURACIONVERDE, CICLO, DESFASE "
                           "FROM PLANESCRUCES ORDER BY FECHA, CRUCE, NUMGRUPO, INICIOVERDE"),
            database);
        while (query.next()) {
            result.append({ query.value(0).toString(), query.value(1).toString(), query.value(2).toInt(),
                query.value(3).toDouble(), query.value(4).toDouble(), query.value(5).toDouble(),
                query.value(6).toDouble() });
        }
        return result;
    }

    bool logged(GKLogEntry::GKLogEntryType type, const QString& text) const
    {
        for (const GKLogEntry* entry : model->getLog().getEntries()) {
            if (entry->getType() == type && entry->getText() == text)
                return true;
        }
        return false;
    }

    int errorCount() const
    {
        int count = 0;
        for (const GKLogEntry* entry : model->getLog().getEntries())
            count += entry->getType() == GKLogEntry::eError ? 1 : 0;
        return count;
    }

    QString planText() const { return QStringLiteral("%1:Peak").arg(plan->getId()); }

    TemporaryOdbcSource source;
    GKControlPlan* plan = nullptr;
    GKNode* north = nullptr;
    GKNode* south = nullptr;
    QVector<GKControlPlanSignal*> northGroups;
    QVector<GKControlPlanSignal*> southGroups;
};

TEST_F(GKControlPlanReaderODBCTest, LocationSplitsIntoItsParts)
{
    GKControlPlanReaderODBC reader;
    QString driver = "d", user = "u", password = "p", database = "b";
    reader.getLocationData(QString(), driver, user, password, database);
    EXPECT_EQ(driver, QStringLiteral("INTERNAL"));
    EXPECT_EQ(user, QStringLiteral("u"));
    EXPECT_EQ(database, QStringLiteral("b"));
    reader.getLocationData(QStringLiteral("QODBC://traffic:secret@plans"), driver, user, password, database);
    EXPECT_EQ(driver, QStringLiteral("QODBC"));
    EXPECT_EQ(user, QStringLiteral("traffic"));
    EXPECT_EQ(password, QStringLiteral("secret"));
    EXPECT_EQ(database, QStringLiteral("plans"));
    reader.getLocationData(
        QStringLiteral("QODBC://traffic@plans@more://tail"), driver, user, password, database);
    EXPECT_EQ(user, QStringLiteral("traffic"));
    EXPECT_TRUE(password.isEmpty());
    EXPECT_EQ(database, QStringLiteral("plans"));
}

TEST_F(GKControlPlanReaderODBCTest, ReadSetsEveryNodeWhoseGroupsAllHaveRows)
{
    GKControlJunction* before = plan->createControlJunction(south->getId());
    before->setControlJunctionType(GKControlJunction::eActuated);
    before->setCycle(33.0f);
    for (const Row& row : std::initializer_list<Row> { { "7", "N1", 1, 0, 40, 80, 2 },
             { "7", "N1", 2, 40, 30, 90, 5 }, { "7", "N1", 3, 70, 20, 90, 5 }, { "7", "N2", 1, 0, 30, 60, 0 },
             { "7", "N9", 1, 0, 30, 60, 0 }, { "8", "N2", 2, 30, 30, 60, 0 } })
        addRow(row);

    plan->restoreExternalPlan();

    GKControlJunction* junction = plan->getControlJunction(north->getId());
    ASSERT_NE(junction, nullptr);
    EXPECT_EQ(junction->getControlJunctionType(), GKControlJunction::eFixed);
    // The last row read for the node gives cycle and offset.
    EXPECT_FLOAT_EQ(junction->getCycle(), 90.0f);
    EXPECT_FLOAT_EQ(junction->getOffset(), 5.0f);
    ASSERT_EQ(junction->getPhases().size(), 3);
    EXPECT_FLOAT_EQ(junction->getPhases().at(1)->getFrom(), 40.0f);
    EXPECT_FLOAT_EQ(junction->getPhases().at(1)->getDuration(), 30.0f);
    EXPECT_TRUE(junction->getPhases().at(1)->findSignal(northGroups.at(1)->getId()));
    // Group 2 of the south node has no row under this key: its timing stays.
    EXPECT_EQ(plan->getControlJunction(south->getId()), before);
    EXPECT_EQ(before->getControlJunctionType(), GKControlJunction::eActuated);
    EXPECT_FLOAT_EQ(before->getCycle(), 33.0f);
    EXPECT_TRUE(logged(GKLogEntry::eInfo,
        QStringLiteral("Control Plan %1 read from the database: VemoraStats").arg(planText())));
}

TEST_F(GKControlPlanReaderODBCTest, MissingGroupsLeaveTheScannedRecordAtItsDefaults)
{
    addRow({ "7", "N1", 1, 0, 40, 90, 0 });
    addRow({ "7", "N1", 2, 40, 50, 90, 0 });
    GKControlPlanReaderODBC reader;
    reader.setIdInDB(7);
    reader.setDbInfo(model->getExtraDatabase());
    EXPECT_TRUE(reader.read(plan));
    EXPECT_EQ(reader.getReadCount(), 1);
    GKControlJunction* junction = plan->getControlJunction(north->getId());
    ASSERT_NE(junction, nullptr);
    EXPECT_EQ(junction->getControlJunctionType(), GKControlJunction::eUnspecified);
    EXPECT_TRUE(junction->getPhases().isEmpty());
}

TEST_F(GKControlPlanReaderODBCTest, KeyIsTheLocationElseTheIdOrExternalId)
{
    addRow({ QString::number(plan->getId()), "N2", 1, 0, 30, 60, 0 });
    addRow({ QString::number(plan->getId()), "N2", 2, 30, 30, 60, 0 });
    addRow({ "ext-plan", "N2", 1, 0, 20, 40, 0 });
    addRow({ "ext-plan", "N2", 2, 20, 20, 40, 0 });
    plan->setExternalId(QStringLiteral("ext-plan"));

    plan->setLocation(QStringLiteral("not a number"));
    plan->restoreExternalPlan();
    ASSERT_NE(plan->getControlJunction(south->getId()), nullptr);
    EXPECT_FLOAT_EQ(plan->getControlJunction(south->getId())->getCycle(), 60.0f);

    plan->setStoreId(GKControlPlan::eExternalIds);
    plan->restoreExternalPlan();
    EXPECT_FLOAT_EQ(plan->getControlJunction(south->getId())->getCycle(), 40.0f);

    // A location of 7 names the rows whatever the mode: there are none.
    plan->setLocation(QStringLiteral("7"));
    plan->restoreExternalPlan();
    EXPECT_TRUE(logged(GKLogEntry::eWarning,
        QStringLiteral("No info read for the Control Plan %1 from the database: VemoraStats")
            .arg(planText())));
}

TEST_F(GKControlPlanReaderODBCTest, OnlyAnExternalPlanIsReadOrWritten)
{
    addRow({ "7", "N2", 1, 0, 30, 60, 0 });
    addRow({ "7", "N2", 2, 30, 30, 60, 0 });
    plan->setStoreType(GKControlPlan::eStoreInProject);
    plan->restoreExternalPlan();
    EXPECT_EQ(plan->getControlJunction(south->getId()), nullptr);
    plan->storeExternalPlan();
    EXPECT_EQ(tableRows().size(), 2);

    plan->setStoreType(GKControlPlan::eStoreExternal);
    plan->setEnableStore(false);
    plan->storeExternalPlan();
    EXPECT_EQ(tableRows().size(), 2);
}

TEST_F(GKControlPlanReaderODBCTest, WriteReplacesThePlansRowsByItsFixedJunctions)
{
    addRow({ "7", "OLD", 4, 1, 2, 3, 4 });
    addRow({ "8", "N1", 1, 0, 10, 20, 0 });
    GKControlJunction* fixed = plan->createControlJunction(north->getId());
    fixed->setControlJunctionType(GKControlJunction::eFixed);
    fixed->setCycle(90.0f);
    fixed->setOffset(12.0f);
    // Group 1 is green over the cycle end: one row starting at 80 for 20 s.
    fixed->setPhasesFromSignals({ GKControlPlanSignalStartDuration(northGroups.at(0), 80.0f, 20.0f),
        GKControlPlanSignalStartDuration(northGroups.at(1), 10.0f, 40.0f),
        GKControlPlanSignalStartDuration(northGroups.at(2), 50.0f, 30.0f) });
    GKControlJunction* actuated = plan->createControlJunction(south->getId());
    actuated->setControlJunctionType(GKControlJunction::eActuated);
    actuated->setCycle(60.0f);
    actuated->setPhasesFromSignals({ GKControlPlanSignalStartDuration(southGroups.at(0), 0.0f, 60.0f) });
    plan->setStoreId(GKControlPlan::eExternalIds);

    plan->storeExternalPlan();

    const QVector<Row> expected = { { "7", "N1", 1, 80, 20, 90, 12 }, { "7", "N1", 2, 10, 40, 90, 12 },
        { "7", "N1", 3, 50, 30, 90, 12 }, { "8", "N1", 1, 0, 10, 20, 0 } };
    EXPECT_EQ(tableRows(), expected);
    EXPECT_EQ(errorCount(), 0);

    // Read back, the rows give the same junction.
    GKControlPlan* copy = dynamic_cast<GKControlPlan*>(model->newObject(QStringLiteral("GKControlPlan")));
    copy->setStoreType(GKControlPlan::eStoreExternal);
    copy->setLocation(QStringLiteral("7"));
    copy->restoreExternalPlan();
    GKControlJunction* read = copy->getControlJunction(north->getId());
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->getPhases().size(), fixed->getPhases().size());
    for (int i = 0; i < read->getPhases().size(); ++i) {
        EXPECT_FLOAT_EQ(read->getPhases().at(i)->getFrom(), fixed->getPhases().at(i)->getFrom());
        EXPECT_FLOAT_EQ(read->getPhases().at(i)->getDuration(), fixed->getPhases().at(i)->getDuration());
    }
}

TEST_F(GKControlPlanReaderODBCTest, InternalIdsNameTheNodeById)
{
    GKControlJunction* fixed = plan->createControlJunction(south->getId());
    fixed->setControlJunctionType(GKControlJunction::eFixed);
    fixed->setCycle(60.0f);
    fixed->setPhasesFromSignals({ GKControlPlanSignalStartDuration(southGroups.at(0), 0.0f, 30.0f),
        GKControlPlanSignalStartDuration(southGroups.at(1), 30.0f, 30.0f) });
    plan->storeExternalPlan();
    const QVector<Row> rows = tableRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.first().cruce, QString::number(south->getId()));
}

TEST_F(GKControlPlanReaderODBCTest, FailedStatementRollsTheWholeWriteBack)
{
    ASSERT_TRUE(sql("DROP TABLE PLANESCRUCES"));
    ASSERT_TRUE(
        sql("CREATE TABLE PLANESCRUCES (FECHA TEXT, CRUCE TEXT, NUMGRUPO INTEGER CHECK (NUMGRUPO < 3), "
            "INICIOVERDE REAL, DURACIONVERDE REAL, CICLO REAL, DESFASE REAL)"));
    addRow({ "7", "OLD", 1, 1, 2, 3, 4 });
    GKControlJunction* fixed = plan->createControlJunction(north->getId());
    fixed->setControlJunctionType(GKControlJunction::eFixed);
    fixed->setCycle(90.0f);
    fixed->setPhasesFromSignals({ GKControlPlanSignalStartDuration(northGroups.at(0), 0.0f, 30.0f),
        GKControlPlanSignalStartDuration(northGroups.at(1), 30.0f, 30.0f),
        GKControlPlanSignalStartDuration(northGroups.at(2), 60.0f, 30.0f) });
    plan->setStoreId(GKControlPlan::eExternalIds);
    plan->storeExternalPlan();
    // Group 3 breaks the table's rule: the old row is back and none of the new ones stayed.
    EXPECT_EQ(tableRows(), (QVector<Row> { { "7", "OLD", 1, 1, 2, 3, 4 } }));
    EXPECT_EQ(errorCount(), 1);
}

TEST_F(GKControlPlanReaderODBCTest, ConnectionFailureIsLoggedWithoutThePassword)
{
    GKDataBaseInfo info = TemporaryOdbcSource::description("NoSuchSource;PWD=s3cret");
    info.setUserName("someone");
    info.setPassword("s3cret");
    model->setExtraDatabase(info);
    plan->restoreExternalPlan();
    plan->storeExternalPlan();
    EXPECT_EQ(errorCount(), 2);
    EXPECT_TRUE(logged(GKLogEntry::eError,
        QStringLiteral("Connection to the database NoSuchSource;PWD=**** failed for Control Plan %1.")
            .arg(planText())));
    for (const GKLogEntry* entry : model->getLog().getEntries())
        EXPECT_FALSE(entry->getText().contains("s3cret")) << entry->getText().toStdString();
    for (const GKLogEntry* entry : GKSystem::getSystem().getLog().getEntries())
        EXPECT_FALSE(entry->getText().contains("s3cret")) << entry->getText().toStdString();
    EXPECT_TRUE(plan->getControlJunctions().isEmpty());
}
