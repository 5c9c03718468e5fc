// A project holding the network types read back from the binary file, the XML file and the SQL store.
#include "kernel/tests/network/NetworkProjectTest.h"

#include "kernel/core/GKCommander.h"
#include "kernel/storage/GKDBModelStorer.h"
#include "kernel/storage/GKModelStorer.h"
#include "kernel/storage/GKTextStream.h"
#include "kernel/tests/support/PostgresTestServer.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <memory>

namespace {
PostgresTestServer* theServer = nullptr;
}

class GKNetworkProjectTest : public NetworkProjectTest
{
protected:
    static void TearDownTestSuite()
    {
        delete theServer;
        theServer = nullptr;
    }

    void expectSameNetwork(GKModel* copy, Form form)
    {
        const QStringList expected = digest(model, form);
        const QStringList actual = digest(copy, form);
        EXPECT_TRUE(actual == expected) << difference(expected, actual).toStdString();
        EXPECT_TRUE(copy->getCommander().undoName().isEmpty());
    }
};

TEST_F(GKNetworkProjectTest, BinaryFileGivesBackEveryNetworkObject)
{
    buildNetwork(model);
    GKModelStorer storer;
    storer.setModel(model, {});
    ASSERT_TRUE(storer.store(path("network.vrx"), false, QString()));
    GKModel* copy = readerModel();
    GKModelStorer reader;
    reader.setModel(copy, {});
    QString extra;
    EXPECT_EQ(reader.restore(path("network.vrx"), extra, true), GKModel::softwareVersion);
    expectSameNetwork(copy, eBinaryForm);
    // The default road type is the copy's own.
    GKRoadType* road = GKRoadType::getDefault(copy, true);
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->getName(), QStringLiteral("urban"));
}

TEST_F(GKNetworkProjectTest, XmlFileGivesBackWhatItsFormCarries)
{
    buildNetwork(model);
    ASSERT_TRUE(GKTextStream::writeProjectFile(model, path("network.xml")));
    GKModel* copy = readerModel();
    ASSERT_TRUE(GKTextStream::readProjectFile(copy, path("network.xml")));
    expectSameNetwork(copy, eXmlForm);
}

namespace {
// Project files are UTF-16 with a byte-order mark; an edited copy is written the same way.
QString readText(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QTextStream in(&file);
    return in.readAll();
}
bool writeText(const QString& fileName, const QString& text)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&file);
    out.setCodec("UTF-16");
    out.setGenerateByteOrderMark(true);
    out << text;
    out.flush();
    return out.status() == QTextStream::Ok;
}
template <typename T> T* onlyObject(GKModel* target, const char* typeName)
{
    GKType* type = target->getType(QLatin1String(typeName));
    const GKCatalog::ObjectMap* found = type ? target->getCatalog().getObjectsByType(type) : nullptr;
    return found && found->size() == 1 ? dynamic_cast<T*>(found->first()) : nullptr;
}
} // namespace

// A document written before lines listed their timetables, and one whose schedule names objects it lacks and
// holds unreadable times: both open, keeping what they can.
TEST_F(GKNetworkProjectTest, XmlTimetablesFromOlderOrDamagedDocumentsOpen)
{
    buildNetwork(model);
    ASSERT_TRUE(GKTextStream::writeProjectFile(model, path("network.xml")));
    const QString text = readText(path("network.xml"));
    ASSERT_TRUE(text.contains(QLatin1String("<timetables>")));
    ASSERT_TRUE(text.contains(QLatin1String("<schedules>")));

    QString older = text;
    older.remove(QRegularExpression(
        QStringLiteral("<timetables>.*?</timetables>"), QRegularExpression::DotMatchesEverythingOption));
    older.remove(QRegularExpression(
        QStringLiteral("<schedules>.*?</schedules>"), QRegularExpression::DotMatchesEverythingOption));
    ASSERT_TRUE(writeText(path("older.xml"), older));
    GKModel* olderCopy = readerModel();
    ASSERT_TRUE(GKTextStream::readProjectFile(olderCopy, path("older.xml")));
    auto* olderLine = onlyObject<GKPublicLine>(olderCopy, "GKPublicLine");
    ASSERT_NE(olderLine, nullptr);
    EXPECT_TRUE(olderLine->getTimeTables().isEmpty());
    auto* olderTimetable = onlyObject<GKPublicLineTimeTable>(olderCopy, "GKPublicLineTimeTable");
    ASSERT_NE(olderTimetable, nullptr);
    EXPECT_EQ(olderTimetable->getPublicLine(), nullptr);
    EXPECT_TRUE(olderTimetable->getSchedules().isEmpty());

    QString damaged = text;
    damaged.replace(
        QRegularExpression(QStringLiteral("<stop id='\\d+'/>")), QStringLiteral("<stop id='987654'/>"));
    damaged.replace(QRegularExpression(QStringLiteral("<linkLine id='\\d+'/>")),
        QStringLiteral("<linkLine id='987654'/>"));
    damaged.replace(
        QRegularExpression(QStringLiteral("<mean>\\d+</mean>")), QStringLiteral("<mean>-5</mean>"));
    damaged.replace(
        QRegularExpression(QStringLiteral("<time>[^<]*</time>")), QStringLiteral("<time>noon</time>"));
    ASSERT_TRUE(writeText(path("damaged.xml"), damaged));
    GKModel* damagedCopy = readerModel();
    ASSERT_TRUE(GKTextStream::readProjectFile(damagedCopy, path("damaged.xml")));
    auto* timetable = onlyObject<GKPublicLineTimeTable>(damagedCopy, "GKPublicLineTimeTable");
    ASSERT_NE(timetable, nullptr);
    ASSERT_NE(timetable->getPublicLine(), nullptr);
    ASSERT_EQ(timetable->getSchedules().size(), 1);
    const GKPublicLineTimeTableSchedule* schedule = timetable->getSchedules().first();
    EXPECT_FALSE(schedule->getTime().isValid());
    EXPECT_EQ(schedule->getDepartureType(), GKPublicLineTimeTableSchedule::eFixed);
    EXPECT_TRUE(schedule->getStopTimes().isEmpty());
    ASSERT_EQ(schedule->getDepartureTimes().size(), 1);
    const GKPublicLineTimeTableDeparture& departure = schedule->getDepartureTimes().first();
    EXPECT_TRUE(departure.getMeanTime().isNull());
    EXPECT_EQ(departure.getDeviationTime(), GKTimeDuration(0, 0, 30, 0));
    EXPECT_EQ(departure.getLinkLine(), nullptr);
    EXPECT_EQ(departure.getLinkDelayTime(), QTime(0, 1, 0));
}

TEST_F(GKNetworkProjectTest, SqliteStoreGivesBackEveryNetworkObject)
{
    buildNetwork(model);
    GKDBModelStorer storer;
    storer.setModel(model, {});
    ASSERT_TRUE(storer.store(path("network.sqlite"), false, false, QString()));
    GKModel* copy = readerModel();
    GKDBModelStorer reader;
    reader.setModel(copy);
    QString extra;
    EXPECT_GT(reader.restore(path("network.sqlite"), extra, true), 0u);
    expectSameNetwork(copy, eBinaryForm);
}

TEST_F(GKNetworkProjectTest, PostgresStoreGivesBackEveryNetworkObject)
{
    if (!theServer) {
        theServer = new PostgresTestServer();
        theServer->start();
    }
    if (!theServer->isRunning())
        GTEST_SKIP() << "PostgreSQL/PostGIS server not available: " << theServer->failure().toStdString();
    QString error;
    const QString database = theServer->createDatabase(&error);
    ASSERT_FALSE(database.isEmpty()) << error.toStdString();
    GKDataBaseInfo info = theServer->connectionInfo(database);
    buildNetwork(model);
    GKDBModelStorer storer;
    storer.setModel(model, {});
    ASSERT_TRUE(storer.store(info, false, false, QString()));
    GKModel* copy = readerModel();
    GKDBModelStorer reader;
    reader.setModel(copy);
    QString extra;
    EXPECT_GT(reader.restore(info, extra, true), 0u);
    expectSameNetwork(copy, eBinaryForm);
}

TEST_F(GKNetworkProjectTest, FlippedBytesInTransportRecordsNeverCrash)
{
    buildNetwork(model);
    QVector<GKObject*> records;
    for (const char* typeName : { "GKPublicLine", "GKPublicLineTimeTable", "GKPublicLinePlan", "GKBusStop",
             "GKMetering", "GKController", "GKStatStream" }) {
        const GKCatalog::ObjectMap* objects = model->getCatalog().getObjectsByType(model->getType(typeName));
        ASSERT_TRUE(objects && !objects->isEmpty()) << typeName;
        records.append(objects->first());
    }
    for (GKObject* object : records) {
        const QByteArray data
            = writeRecord(object, [&](GKDataStream& out) { prepareModelStream(out, model); });
        for (int i = 0; i < data.size(); ++i) {
            for (char mask : { char(0xff), char(0x80), char(0x01) }) {
                QByteArray damaged = data;
                damaged[i] = char(damaged.at(i) ^ mask);
                std::unique_ptr<GKObject> copy(GKSystem::newObject(object->getType(), model, -2, false));
                ASSERT_NE(copy, nullptr);
                GKDataStream in(damaged);
                prepareModelStream(in, model);
                try {
                    copy->restore(in);
                } catch (int) {
                    // The stream refuses a reference it cannot make: the model's reader drops the object.
                }
                GKDataStream stream;
                stream.setModel(model);
                copy->checkForValidity(stream);
                copy->postRestore(stream);
            }
        }
    }
}
