#include "kernel/geometry/GKPoint.h"
#include "kernel/geometry/GKVector.h"
#include "kernel/storage/GKTextStream.h"
#include "kernel/tests/support/GKTextStreamTestAccess.h"

#include <gtest/gtest.h>

#include <QDomDocument>

// Points and vectors write their element into the project stream and read it back from there.
TEST(GKGeometryXMLStreamTest, PointsAndVectorsWriteOneLineEachAndReadItBack)
{
    const GKPoint corner(4400000.123456789, -512345.5, 12.25);
    const GKVector normal(0.0, 0.7071067811865476, -1.0 / 3.0);
    GKTextStream stream;
    GKPoint(corner).storeXML(stream);
    GKPoint(corner).storeXML(stream, "center");
    GKVector(normal).storeXML(stream, "normal");
    const QString text = GKTextStreamTestAccess::buffer(stream);
    EXPECT_EQ(text,
        corner.getXMLLine() + "\n" + corner.getXMLLine("center") + "\n" + normal.getXMLLine("normal") + "\n");

    QDomDocument document;
    ASSERT_TRUE(document.setContent("<obj>" + text + "</obj>"));
    const QDomElement body = document.documentElement();
    QDomNode pointNode = body.firstChildElement("point");
    QDomNode centerNode = body.firstChildElement("center");
    QDomNode normalNode = body.firstChildElement("normal");
    GKPoint point(9, 9, 9);
    GKPoint center;
    GKVector vector(9, 9, 9);
    point.restoreXML(stream, pointNode);
    center.restoreXML(stream, centerNode);
    vector.restoreXML(stream, normalNode);
    EXPECT_EQ(point, corner);
    EXPECT_EQ(center, corner);
    EXPECT_EQ(vector.getX(), normal.getX());
    EXPECT_EQ(vector.getY(), normal.getY());
    EXPECT_EQ(vector.getZ(), normal.getZ());
}
