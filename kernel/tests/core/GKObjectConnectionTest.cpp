// Object connections: the binary and XML records, old layouts and the validity check after a read.
#include "kernel/core/GKObjectConnection.h"

#include "kernel/core/GKSystem.h"
#include "kernel/geometry/GKGeoObject.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKTextStream.h"
#include "kernel/tests/support/GKTextStreamTestAccess.h"
#include "kernel/tests/support/VemoraModelTest.h"

#include <QDomDocument>

class GKObjectConnectionTest : public VemoraModelTest
{
protected:
    GKGeoObject* newPoint() { return dynamic_cast<GKGeoObject*>(GKSystem::newObject("GKDPoint", model, -1, true)); }

    QByteArray write(GKObjectConnection& connection, unsigned int connectionVersion)
    {
        QByteArray data;
        GKDataStream out(&data, QIODevice::WriteOnly);
        out.setModel(model);
        out.setVersion(1011);
        out.setTypeIdMap({{model->getType("GKDPoint"), 1}});
        out.setTypeVersion(model->getType("GKObject"), 1003);
        out.setTypeVersion(model->getType("GKObjectConnection"), connectionVersion);
        connection.store(out);
        return data;
    }

    void read(const QByteArray& data, GKObjectConnection& connection, unsigned int connectionVersion)
    {
        GKDataStream in(data);
        in.setModel(model);
        in.setVersion(1011);
        in.setSearchRestoredObjectsInCatalog(true);
        in.setIdTypeMap({{1, model->getType("GKDPoint")}});
        in.setTypeVersion(QStringLiteral("GKObject"), 1003);
        in.setTypeVersion(QStringLiteral("GKObjectConnection"), connectionVersion);
        connection.restore(in);
        EXPECT_EQ(in.status(), QDataStream::Ok);
        EXPECT_TRUE(connectionVersion < 1002 || in.atEnd());
        EXPECT_EQ(connection.checkForValidity(in), connection.getConnectionObject() != nullptr);
        if (connection.getConnectionObject()) {
            in.invalidateRestoredObject(connection.getConnectionObject());
            EXPECT_FALSE(connection.checkForValidity(in)) << "its object was dropped by the read";
        }
    }
};

TEST_F(GKObjectConnectionTest, NewConnectionDefaults)
{
    GKObject* created = GKSystem::newObject("GKObjectConnection", model, -1, true);
    auto* connection = dynamic_cast<GKObjectConnection*>(created);
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(connection->getConnectionType(), GKObjectConnection::eUndefined);
    EXPECT_EQ(int(connection->getConnectionType()), 2);
    EXPECT_EQ(connection->getPosition(), 0.0f);
    EXPECT_EQ(connection->getConnectionObject(), nullptr);
    delete created;
}

TEST_F(GKObjectConnectionTest, BinaryRecordByVersion)
{
    GKGeoObject* point = newPoint();
    ASSERT_NE(point, nullptr);
    GKObjectConnection original;
    original.setConnectionObject(point);
    original.setConnectionType(GKObjectConnection::eFrom);
    original.setPosition(12.5f);

    GKObjectConnection current;
    read(write(original, 1002), current, 1002);
    EXPECT_EQ(current.getConnectionObject(), point);
    EXPECT_EQ(current.getConnectionType(), GKObjectConnection::eFrom);
    EXPECT_EQ(current.getPosition(), 12.5f);

    // A record of version 1000 ends after the reference: type and position keep their defaults.
    GKObjectConnection old;
    read(write(original, 1002).left(write(original, 1002).size() - 8), old, 1000);
    EXPECT_EQ(old.getConnectionObject(), point);
    EXPECT_EQ(int(old.getConnectionType()), 2);
    EXPECT_EQ(old.getPosition(), 0.0f);
}

TEST_F(GKObjectConnectionTest, MissingOrNonGeometricObjectFailsTheCheck)
{
    GKObjectConnection original;
    GKObjectConnection read1;
    read(write(original, 1002), read1, 1002);
    EXPECT_EQ(read1.getConnectionObject(), nullptr);

    GKObject* folder = GKSystem::newObject("GKFolder", model, -1, true);
    QByteArray data;
    {
        GKDataStream out(&data, QIODevice::WriteOnly);
        out.setModel(model);
        out.setVersion(1011);
        out.setTypeIdMap({{model->getType("GKFolder"), 1}});
        out.setTypeVersion(model->getType("GKObject"), 1003);
        out << QString() << QString() << QString() << qint32(0);
        out.storeReference(folder, GKDataStream::eReferencedObject);
        out << qint32(1) << 3.0f;
    }
    GKDataStream in(data);
    in.setModel(model);
    in.setVersion(1011);
    in.setSearchRestoredObjectsInCatalog(true);
    in.setIdTypeMap({{1, model->getType("GKFolder")}});
    in.setTypeVersion(QStringLiteral("GKObject"), 1003);
    in.setTypeVersion(QStringLiteral("GKObjectConnection"), 1002);
    GKObjectConnection read2;
    read2.restore(in);
    EXPECT_EQ(read2.getConnectionObject(), nullptr);
    EXPECT_EQ(read2.getPosition(), 3.0f);
    EXPECT_FALSE(read2.checkForValidity(in));
}

TEST_F(GKObjectConnectionTest, XmlRecord)
{
    GKGeoObject* point = newPoint();
    GKObjectConnection original;
    original.setConnectionObject(point);
    original.setConnectionType(GKObjectConnection::eTo);
    original.setPosition(0.1f);
    GKTextStream out;
    out.setModel(model);
    original.storeXML(out);
    const QString xml = GKTextStreamTestAccess::buffer(out);
    EXPECT_TRUE(xml.contains(QString("<connectedObject id='%1'/>").arg(point->getId()))) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<type>0</type>"));
    EXPECT_TRUE(xml.contains("<position>0.1</position>"));

    QDomDocument document;
    ASSERT_TRUE(document.setContent("<record>" + xml + "<other>1</other></record>"));
    QDomNode node = document.documentElement();
    GKTextStream in;
    in.setModel(model);
    GKTextStreamTestAccess::addObject(in, point->getId(), point);
    GKObjectConnection read;
    read.restoreXML(in, node);
    EXPECT_EQ(read.getConnectionObject(), point);
    EXPECT_EQ(read.getConnectionType(), GKObjectConnection::eTo);
    EXPECT_EQ(read.getPosition(), 0.1f);
}
