// A project holding the network types read back from the binary file, the XML file and the SQL store.
#include "kernel/tests/network/NetworkProjectTest.h"

#include "kernel/core/GKCommander.h"
#include "kernel/storage/GKDBModelStorer.h"
#include "kernel/storage/GKModelStorer.h"
#include "kernel/storage/GKTextStream.h"
#include "kernel/tests/support/PostgresTestServer.h"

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
                // A damaged reference may name an object kept outside the catalog (a signal group) whose
                // owner's record never comes in a lone record: the model keeps what the stream made for it.
                {
                    GKDataStream in(damaged);
                    prepareModelStream(in, model);
                    try {
                        copy->restore(in);
                    } catch (int) {
                        // The stream refuses a reference it cannot make: the model's reader drops the object.
                    }
                }
                GKDataStream stream;
                stream.setModel(model);
                copy->checkForValidity(stream);
                copy->postRestore(stream);
                copy.reset();
            }
        }
    }
}
