// Centroids and their connections: percentages, centroid types, positions, records of every version and the
// connection command.
#include "kernel/network/GKCentroid.h"
#include "kernel/commands/network/GKCenConnectionNewCmd.h"
#include "kernel/core/GKCommandReport.h"
#include "kernel/core/GKFolder.h"
#include "kernel/demand/GKCentroidConfiguration.h"
#include "kernel/network/GKCenConnection.h"
#include "kernel/tests/network/NetworkTestSupport.h"

#include <cmath>
#include <memory>
#include <vector>

class GKCentroidTest : public NetworkModelTest
{
protected:
    void SetUp() override
    {
        NetworkModelTest::SetUp();
        configuration = model->getActiveCentroidConfiguration(true);
        ASSERT_NE(configuration, nullptr);
        section = straightSection(100.0, 2);
    }

    GKCentroid* newCentroid(const GKPoint& at = GKPoint(50, 40, 0))
    {
        auto* centroid = create<GKCentroid>("GKCentroid");
        centroid->setFromPosition(at);
        configuration->addCentroid(centroid);
        return centroid;
    }

    GKCenConnection* connect(GKCentroid* centroid, GKGeoObject* object,
        GKObjectConnection::GKObjectConnectionType type, float percentage = 0.0f)
    {
        auto* connection = create<GKCenConnection>("GKCenConnection");
        connection->setConnectionObject(object);
        connection->setConnectionType(type);
        connection->setPercentage(percentage);
        centroid->addConnection(connection);
        return connection;
    }

    GKCentroidConfiguration* configuration = nullptr;
    GKSection* section = nullptr;
};

TEST_F(GKCentroidTest, NewCentroidAndConnectionTakeTheirInitialValues)
{
    GKCentroid* centroid = newCentroid();
    EXPECT_TRUE(centroid->isAutoPosition());
    EXPECT_EQ(centroid->getConsPercentages(), GKCentroid::eNoPercentages);
    EXPECT_TRUE(centroid->isActive());
    EXPECT_TRUE(centroid->useInMatrix());
    EXPECT_FALSE(centroid->getUseBestEntrance());
    EXPECT_TRUE(centroid->getShowConnections());
    EXPECT_EQ(centroid->getCentroidType(), GKCentroid::eNotConnected);
    EXPECT_EQ(centroid->getCentroidConfiguration(), configuration);
    EXPECT_TRUE(configuration->contains(centroid));

    auto* connection = create<GKCenConnection>("GKCenConnection");
    EXPECT_EQ(connection->getConnectionType(), GKObjectConnection::eTo);
    EXPECT_EQ(connection->getPercentage(), 0.0f);
    EXPECT_EQ(connection->getDataValueObject(column("GKCenConnection::vdfAtt")), nullptr);
    delete connection;

    // The model's configuration was made on demand, active and filed in its folder.
    EXPECT_EQ(model->getActiveCentroidConfiguration(false), configuration);
    EXPECT_TRUE(configuration->isActive());
    GKFolder* folder = model->getCreateRootFolder()->findFolder("GKModel::centroidsConf");
    ASSERT_NE(folder, nullptr);
    EXPECT_TRUE(folder->getContents().contains(configuration));
}

TEST_F(GKCentroidTest, PercentagesSpreadOverTheSidesTheSettingLeavesOpen)
{
    struct Case
    {
        GKCentroid::GKCentroidPercentages consider;
        float to;
        float from;
    };
    // The user's values: 40 on the to-connection, 30 and 20 on the from-connections.
    const Case cases[] = {
        { GKCentroid::eNoPercentages, 100.0f, 50.0f },
        { GKCentroid::eOriginPercentages, 40.0f, 50.0f },
        { GKCentroid::eDestinationPercentages, 100.0f, -1.0f },
        { GKCentroid::eBothPercentages, 40.0f, -1.0f },
        { GKCentroid::eSamePercentages, 100.0f, 50.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.consider));
        GKCentroid* centroid = newCentroid();
        centroid->setConsPercentages(GKCentroid::eBothPercentages);
        GKCenConnection* to = connect(centroid, section, GKObjectConnection::eTo, 40.0f);
        GKCenConnection* first = connect(centroid, section, GKObjectConnection::eFrom, 30.0f);
        GKNode* node = create<GKNode>("GKNode");
        GKCenConnection* second = connect(centroid, node, GKObjectConnection::eFrom, 20.0f);
        centroid->setConsPercentages(c.consider);
        EXPECT_EQ(to->getPercentage(), 40.0f) << "setting the value recalculates nothing";
        centroid->recalculatePercentages();
        EXPECT_EQ(to->getPercentage(), c.to);
        EXPECT_EQ(first->getPercentage(), c.from < 0 ? 30.0f : c.from);
        EXPECT_EQ(second->getPercentage(), c.from < 0 ? 20.0f : c.from);
    }
}

TEST_F(GKCentroidTest, ThreeShareInSinglePrecision)
{
    GKCentroid* centroid = newCentroid();
    QVector<GKCenConnection*> connections;
    for (int i = 0; i < 3; ++i)
        connections << connect(centroid, create<GKNode>("GKNode"), GKObjectConnection::eFrom);
    double sum = 0.0;
    for (GKCenConnection* connection : connections) {
        EXPECT_EQ(connection->getPercentage(), 100.0f / 3.0f);
        sum += double(connection->getPercentage());
    }
    EXPECT_NE(sum, 100.0);
    EXPECT_NEAR(sum, 100.0, 1e-5);
}

TEST_F(GKCentroidTest, CentroidTypeFollowsTheConnections)
{
    GKCentroid* centroid = newCentroid();
    GKCenConnection* to = connect(centroid, section, GKObjectConnection::eTo);
    EXPECT_EQ(centroid->getCentroidType(), GKCentroid::eTo);
    EXPECT_TRUE(centroid->isOrigin());
    EXPECT_FALSE(centroid->isDestination());
    GKCenConnection* from = connect(centroid, section, GKObjectConnection::eFrom);
    EXPECT_EQ(centroid->getCentroidType(), GKCentroid::eFromTo);
    EXPECT_TRUE(centroid->isOrigin() && centroid->isDestination());
    EXPECT_EQ(centroid->getDataValueInt(column("GKCentroid::centroidTypeAttr")), 2);

    centroid->removeConnection(from);
    delete from;
    EXPECT_EQ(centroid->getCentroidType(), GKCentroid::eTo);
    centroid->changeConnectionType(to, GKObjectConnection::eFrom);
    EXPECT_EQ(centroid->getCentroidType(), GKCentroid::eFrom);
    EXPECT_EQ(to->getPercentage(), 100.0f);
    centroid->removeConnection(to);
    delete to;
    EXPECT_EQ(centroid->getCentroidType(), GKCentroid::eNotConnected);

    connect(centroid, section, GKObjectConnection::eTo);
    centroid->removeAllConnections(eDeleteObjects);
    EXPECT_EQ(centroid->getCentroidType(), GKCentroid::eNotConnected);
    EXPECT_FALSE(centroid->isOrigin() || centroid->isDestination());
}

TEST_F(GKCentroidTest, ConnectionCountsAndQuestionsAboutOneObject)
{
    GKCentroid* centroid = newCentroid();
    GKNode* node = create<GKNode>("GKNode");
    EXPECT_EQ(centroid->objectConnectionType(section), GKCentroid::eNotConnected);
    connect(centroid, section, GKObjectConnection::eTo);
    connect(centroid, node, GKObjectConnection::eFrom);
    // A plain object connection counts in both totals but not as a centroid connection.
    auto* plain = create<GKObjectConnection>("GKObjectConnection");
    plain->setConnectionObject(node);
    centroid->addConnection(plain);
    EXPECT_EQ(centroid->getNumberConnectionsFrom(), 2);
    EXPECT_EQ(centroid->getNumberConnectionsTo(), 2);
    EXPECT_EQ(centroid->objectConnectionType(section), GKCentroid::eTo);
    EXPECT_EQ(centroid->objectConnectionType(node), GKCentroid::eFrom);
    EXPECT_EQ(centroid->getCentroidType(), GKCentroid::eFromTo);

    GKSection* other = straightSection(10.0, 1);
    centroid->changeConnectionsToAnotherObject(section, other, GKObjectConnection::eFrom);
    EXPECT_EQ(centroid->objectConnectionType(section), GKCentroid::eTo);
    centroid->changeConnectionsToAnotherObject(section, other, GKObjectConnection::eTo);
    EXPECT_EQ(centroid->objectConnectionType(section), GKCentroid::eNotConnected);
    EXPECT_EQ(centroid->objectConnectionType(other), GKCentroid::eTo);
}

TEST_F(GKCentroidTest, SameConnectionsWholeOrAsSubset)
{
    GKCentroid* a = newCentroid();
    GKCentroid* b = newCentroid();
    EXPECT_TRUE(a->hasTheSameConnections(b, false));
    connect(a, section, GKObjectConnection::eTo);
    EXPECT_FALSE(a->hasTheSameConnections(b, true));
    connect(b, section, GKObjectConnection::eTo);
    EXPECT_TRUE(a->hasTheSameConnections(b, false));
    connect(b, section, GKObjectConnection::eFrom);
    EXPECT_FALSE(a->hasTheSameConnections(b, false));
    EXPECT_TRUE(a->hasTheSameConnections(b, true));
    EXPECT_FALSE(b->hasTheSameConnections(a, true));
}

TEST_F(GKCentroidTest, PositionsFromAPointAConnectionOrByHand)
{
    auto* centroid = create<GKCentroid>("GKCentroid");
    centroid->setFromPosition(GKPoint(5, 6, 0));
    ASSERT_EQ(centroid->nbPoints(), 3u);
    for (const GKPoint& point : centroid->getPoints())
        EXPECT_TRUE(point.areEqual(GKPoint(5, 6, 0), 1e-12));

    // A real polygon moves whole by the difference between the point and its centre.
    centroid->setPoints(polyline({ GKPoint(0, 0, 0), GKPoint(4, 0, 0), GKPoint(4, 2, 0), GKPoint(0, 2, 0) }));
    centroid->setFromPosition(GKPoint(10, 10, 0));
    EXPECT_TRUE(centroid->getPoint(0).areEqual(GKPoint(8, 9, 0), 1e-12));
    EXPECT_TRUE(centroid->getPoint(2).areEqual(GKPoint(12, 11, 0), 1e-12));
    EXPECT_TRUE(centroid->getPosition().areEqual(GKPoint(10, 10, 0), 1e-12));

    centroid->setManualPosition(GKPoint(1, 1, 0));
    EXPECT_FALSE(centroid->isAutoPosition());
    centroid->translate(GKPoint(2, 3, 0));
    EXPECT_TRUE(centroid->getPosition().areEqual(GKPoint(3, 4, 0), 1e-12));
    centroid->rotate(GKPoint(3, 0, 0), M_PI / 2.0);
    EXPECT_TRUE(centroid->getPosition().areEqual(GKPoint(-1, 0, 0), 1e-9));

    // The last connection to a section decides: its end for a from-connection, its start for a to-connection.
    GKCentroid* placed = newCentroid();
    GKSection* other = newSection(polyline({ GKPoint(200, 0, 0), GKPoint(300, 0, 0) }), 1);
    connect(placed, section, GKObjectConnection::eFrom);
    connect(placed, other, GKObjectConnection::eTo);
    // A node without turnings has an empty outline and is passed over.
    connect(placed, create<GKNode>("GKNode"), GKObjectConnection::eTo);
    placed->setPositionByConnections();
    EXPECT_TRUE(placed->getPosition().areEqual(GKPoint(200, 0, 0), 1e-9));

    // A node with turnings places the centroid on the first point of its outline.
    auto* node = create<GKNode>("GKNode");
    GKSection* in = newSection(polyline({ GKPoint(0, 50, 0), GKPoint(100, 50, 0) }), 1);
    GKSection* out = newSection(polyline({ GKPoint(120, 50, 0), GKPoint(220, 50, 0) }), 1);
    join(node, in, out);
    const GKPoints outline = node->getPolygon();
    ASSERT_FALSE(outline.isEmpty());
    connect(placed, node, GKObjectConnection::eFrom);
    placed->setPositionByConnections();
    EXPECT_TRUE(placed->getPosition().areEqual(outline.first(), 1e-9));
}

TEST_F(GKCentroidTest, ConnectionLengthsMeasureTowardsTheTrip)
{
    GKCentroid* centroid = newCentroid(GKPoint(0, 30, 0));
    GKCenConnection* from = connect(centroid, section, GKObjectConnection::eFrom);
    GKCenConnection* to = connect(centroid, section, GKObjectConnection::eTo);
    auto* node = create<GKNode>("GKNode");
    node->setPosition(GKPoint(40, 0, 0));
    GKCenConnection* toNode = connect(centroid, node, GKObjectConnection::eTo);
    // Section from (0, 0) to (100, 0).
    EXPECT_NEAR(from->getLength2D(centroid), std::hypot(100.0, 30.0), 1e-9);
    EXPECT_NEAR(to->getLength2D(centroid), 30.0, 1e-9);
    EXPECT_NEAR(toNode->getLength2D(centroid), 50.0, 1e-9);
    EXPECT_EQ(from->getLength2D(nullptr), 0.0);
}

TEST_F(GKCentroidTest, ColumnsAnswerFromTheCentroid)
{
    GKCentroid* centroid = newCentroid();
    EXPECT_EQ(centroid->getDataValueInt(column("GKCentroid::centroidConfigurationAttr")),
        int(configuration->getId()));
    auto* loose = create<GKCentroid>("GKCentroid");
    EXPECT_EQ(loose->getDataValueInt(column("GKCentroid::centroidConfigurationAttr")), -1);
    centroid->setStatus(GKObject::eSaved);
    centroid->setDataValue(column("GKCentroid::centroidConsiderPercentagesAttr"), 3);
    EXPECT_EQ(centroid->getConsPercentages(), GKCentroid::eBothPercentages);
    EXPECT_EQ(centroid->getStatus(), GKObject::eModified);
    EXPECT_EQ(centroid->getDataValueInt(column("GKCentroid::centroidConsiderPercentagesAttr")), 3);
    centroid->setDataValue(nullptr, 1);
    EXPECT_EQ(centroid->getConsPercentages(), GKCentroid::eBothPercentages);

    EXPECT_FALSE(column("GKCentroid::centroidTypeAttr")->isEditable());
    EXPECT_TRUE(column("GKCentroid::centroidConsiderPercentagesAttr")->isEditable());
    EXPECT_EQ(column("GKCentroid::centroidTypeAttr")->getEnumString(2), QStringLiteral("From and To"));
    EXPECT_EQ(
        column("GKCentroid::centroidConsiderPercentagesAttr")->getEnumString(4), QStringLiteral("Same"));
    ASSERT_NE(column("GKCentroid::generatedFromCentroidAtt"), nullptr);
    EXPECT_EQ(column("GKCenConnection::vdfAtt")->getNullObjectText(), QStringLiteral("Default"));

    // The configuration's rules govern its centroids.
    configuration->setLock(GKObject::eNoModificationNoDeletion);
    EXPECT_FALSE(centroid->canBeDeleted());
    EXPECT_FALSE(centroid->canBeModified());
    EXPECT_TRUE(loose->canBeDeleted());
}

TEST_F(GKCentroidTest, OlderRecordsReadWhatTheirVersionCarries)
{
    struct Case
    {
        unsigned int version;
        qint8 same;
        qint32 consider;
        GKCentroid::GKCentroidPercentages expected;
        bool bestEntrance;
        bool showConnections;
    };
    const Case cases[] = {
        { 1000, 1, 2, GKCentroid::eSamePercentages, false, true },
        { 1002, 1, 2, GKCentroid::eSamePercentages, true, false },
        { 1002, 0, 2, GKCentroid::eDestinationPercentages, true, false },
        { 1003, 0, 1, GKCentroid::eOriginPercentages, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // Before 1004 a centroid was a point object: the geo-object part and its position.
        auto* point = create<GKDPoint>("GKDPoint");
        point->setPosition(GKPoint(7, 8, 0));
        QByteArray data;
        {
            GKDataStream out(&data, QIODevice::WriteOnly);
            prepare(out);
            point->store(out);
            out << c.consider;
            if (c.version < 1003)
                out << c.same;
            out << qint8(0) << qint8(1);
            if (c.version > 1000)
                out << qint8(c.bestEntrance ? 2 : 0);
            out.storeReference(configuration, GKDataStream::eReferencedObject);
            if (c.version > 1001)
                out << qint8(c.showConnections ? 1 : 0);
        }
        GKDataStream in(data);
        auto* centroid = create<GKCentroid>("GKCentroid");
        read(in, centroid, { { "GKCentroid", c.version } });
        EXPECT_TRUE(in.status() == QDataStream::Ok && in.atEnd());
        EXPECT_EQ(centroid->getConsPercentages(), c.expected);
        EXPECT_FALSE(centroid->isActive());
        EXPECT_TRUE(centroid->useInMatrix());
        EXPECT_EQ(centroid->getUseBestEntrance(), c.bestEntrance);
        EXPECT_EQ(centroid->getShowConnections(), c.showConnections);
        EXPECT_EQ(centroid->getCentroidConfiguration(), configuration);
        ASSERT_EQ(centroid->nbPoints(), 3u);
        EXPECT_TRUE(centroid->getPoint(1).areEqual(GKPoint(7, 8, 0), 1e-12));
    }
}

TEST_F(GKCentroidTest, RecordCollapsesThePolygonAndKeepsEveryFlag)
{
    auto* centroid = create<GKCentroid>("GKCentroid");
    centroid->setPoints(polyline({ GKPoint(0, 0, 0), GKPoint(4, 0, 0), GKPoint(4, 2, 0), GKPoint(0, 2, 0) }));
    configuration->addCentroid(centroid);
    centroid->setConsPercentages(GKCentroid::eBothPercentages);
    centroid->setActive(false);
    centroid->setUseInMatrix(false);
    centroid->setUseBestEntrance(true);
    centroid->setShowConnections(false);
    auto* copy = create<GKCentroid>("GKCentroid");
    ASSERT_TRUE(recordRoundTrip(centroid, copy, model));
    ASSERT_EQ(copy->nbPoints(), 4u);
    for (const GKPoint& point : copy->getPoints())
        EXPECT_TRUE(point.areEqual(GKPoint(2, 1, 0), 1e-12));
    EXPECT_EQ(copy->getConsPercentages(), GKCentroid::eBothPercentages);
    EXPECT_FALSE(copy->isActive());
    EXPECT_FALSE(copy->useInMatrix());
    EXPECT_TRUE(copy->getUseBestEntrance());
    EXPECT_FALSE(copy->getShowConnections());
    EXPECT_EQ(copy->getCentroidConfiguration(), configuration);
    // Only a paste joins the configuration while reading; a load leaves the list to the configuration.
    EXPECT_FALSE(configuration->getCentroids().contains(copy));
}

TEST_F(GKCentroidTest, ConnectionRecordsOfEveryVersion)
{
    struct Case
    {
        unsigned int connectionVersion;
        unsigned int objectConnectionVersion;
    };
    const Case cases[] = { { 1000, 1000 }, { 1001, 1002 }, { 1002, 1002 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.connectionVersion);
        auto* connection = create<GKCenConnection>("GKCenConnection");
        connection->setConnectionObject(section);
        connection->setConnectionType(GKObjectConnection::eFrom);
        connection->setPosition(2.5f);
        connection->setPercentage(100.0f / 3.0f);
        QByteArray data;
        const QMap<QString, unsigned int> versions = { { "GKCenConnection", c.connectionVersion },
            { "GKObjectConnection", c.objectConnectionVersion } };
        {
            GKDataStream out(&data, QIODevice::WriteOnly);
            prepare(out, versions);
            if (c.connectionVersion == 1002) {
                connection->store(out);
            } else {
                connection->GKObject::store(out);
                out.storeReference(section, GKDataStream::eReferencedObject);
                if (c.objectConnectionVersion > 1000)
                    out << qint32(1) << 9.0f;
                if (c.connectionVersion <= 1000)
                    out << qint32(1);
                out << connection->getPercentage() << 2.5f;
            }
        }
        GKDataStream in(data);
        auto* copy = create<GKCenConnection>("GKCenConnection");
        read(in, copy, versions);
        EXPECT_TRUE(in.status() == QDataStream::Ok && in.atEnd());
        EXPECT_EQ(copy->getConnectionObject(), section);
        EXPECT_EQ(copy->getConnectionType(), GKObjectConnection::eFrom);
        EXPECT_EQ(copy->getPosition(), 2.5f);
        EXPECT_EQ(copy->getPercentage(), 100.0f / 3.0f);
        EXPECT_TRUE(*copy == *connection);
        delete copy;
        delete connection;
    }
}

TEST_F(GKCentroidTest, XmlFormKeepsTheUsersPercentages)
{
    GKCentroid* centroid = newCentroid();
    centroid->setConsPercentages(GKCentroid::eBothPercentages);
    GKCenConnection* first = connect(centroid, section, GKObjectConnection::eTo, 70.0f);
    GKCenConnection* second = connect(centroid, create<GKNode>("GKNode"), GKObjectConnection::eTo, 30.0f);
    centroid->setUseInMatrix(false);
    centroid->setUseBestEntrance(true);
    GKTextStream stream;
    QDomDocument document;
    QDomElement element = writeXML(centroid, stream, document);
    EXPECT_EQ(element.firstChildElement("consider_percentages").text(), QStringLiteral("3"));
    EXPECT_FALSE(element.firstChildElement("active").isNull());
    EXPECT_TRUE(element.firstChildElement("inMatrix").isNull());

    QDomDocument connectionDocument;
    GKTextStream connectionStream;
    QDomElement connectionElement = writeXML(first, connectionStream, connectionDocument);
    EXPECT_EQ(connectionElement.firstChildElement("percentage").text(), QStringLiteral("70"));

    // The connections are read before the centroid and must come back with the user's shares.
    GKTextStream reader;
    GKTextStreamTestAccess::addObject(reader, configuration->getId(), configuration);
    GKTextStreamTestAccess::addObject(reader, first->getId(), first);
    GKTextStreamTestAccess::addObject(reader, second->getId(), second);
    auto* copy = create<GKCentroid>("GKCentroid");
    QDomNode node = element;
    copy->restoreXML(reader, node);
    ASSERT_NE(copy->getConnections(), nullptr);
    EXPECT_EQ(copy->getConnections()->size(), 2);
    EXPECT_EQ(first->getPercentage(), 70.0f);
    EXPECT_EQ(second->getPercentage(), 30.0f);
    EXPECT_EQ(copy->getCentroidType(), GKCentroid::eTo);
    EXPECT_EQ(copy->getConsPercentages(), GKCentroid::eBothPercentages);
    EXPECT_TRUE(copy->isActive());
    EXPECT_FALSE(copy->useInMatrix());
    EXPECT_TRUE(copy->getUseBestEntrance());
    EXPECT_EQ(copy->getCentroidConfiguration(), configuration);
    // Shared with the original: only one of them may delete them.
    copy->removeAllConnections(eDontDeleteObjects);
}

TEST_F(GKCentroidTest, AfterALoadACentroidWithoutConfigurationJoinsTheActiveOne)
{
    auto* centroid = create<GKCentroid>("GKCentroid");
    centroid->setFromPosition(GKPoint(1, 1, 0));
    GKDataStream stream;
    prepare(stream);
    EXPECT_FALSE(centroid->checkForValidity(stream));
    centroid->postRestore(stream);
    EXPECT_EQ(centroid->getCentroidConfiguration(), configuration);
    EXPECT_TRUE(centroid->checkForValidity(stream));
    stream.invalidateRestoredObject(configuration);
    EXPECT_FALSE(centroid->checkForValidity(stream));
}

TEST_F(GKCentroidTest, ConnectionCommandRefusesADirectionThatExists)
{
    GKCentroid* centroid = newCentroid();
    std::vector<std::unique_ptr<GKCenConnectionNewCmd>> commands;
    auto run = [&](bool fromCentroid) {
        auto* command = new GKCenConnectionNewCmd();
        if (fromCentroid)
            command->setData(centroid, section);
        else
            command->setData(section, centroid);
        std::unique_ptr<GKCommandReport> report(command->init(model));
        if (report) {
            EXPECT_EQ(report->getCode(), 1);
            EXPECT_EQ(report->getMessage(), QStringLiteral("This connection already exist."));
            delete command;
            return false;
        }
        EXPECT_EQ(command->getName(), QStringLiteral("New centroid connection"));
        command->doit();
        command->setDone(true);
        commands.emplace_back(command);
        return true;
    };
    EXPECT_TRUE(run(true));
    EXPECT_EQ(centroid->getCentroidType(), GKCentroid::eTo);
    EXPECT_FALSE(run(true));
    EXPECT_TRUE(run(false));
    EXPECT_EQ(centroid->getCentroidType(), GKCentroid::eFromTo);
    EXPECT_FALSE(run(false));
    EXPECT_FALSE(run(true));

    // Undone, the connection leaves the centroid; the command then owns it again.
    commands.back()->undoit();
    commands.back()->setDone(false);
    EXPECT_EQ(centroid->getCentroidType(), GKCentroid::eTo);
    commands.clear();
}
