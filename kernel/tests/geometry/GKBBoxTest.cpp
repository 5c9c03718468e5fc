#include "kernel/tests/support/GKTextStreamTestAccess.h"
#include "kernel/geometry/GKBBox.h"
#include "kernel/geometry/GKLine.h"
#include "kernel/geometry/GKPoints.h"
#include "kernel/storage/GKTextStream.h"
#include "kernel/tests/geometry/GeometryTestUtils.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDataStream>
#include <QDomDocument>

#include <cmath>


namespace {
void expectCorners(const GKBBox& box, const GKPoint& from, const GKPoint& to)
{
    EXPECT_EQ(box.from, from);
    EXPECT_EQ(box.to, to);
}
} // namespace

TEST(GKBBoxTest, ConstructionOrdersCornersAndTracksDefinition)
{
    GKBBox empty;
    EXPECT_TRUE(empty.isUndefined());
    expectCorners(empty, GKPoint(0, 0, 0), GKPoint(0, 0, 0));

    const GKBBox flat(4, 3, 1, 7);
    EXPECT_FALSE(flat.isUndefined());
    expectCorners(flat, GKPoint(1, 3, 0), GKPoint(4, 7, 0));
    expectCorners(GKBBox(5, 1, 9, 2, 8, -3), GKPoint(2, 1, -3), GKPoint(5, 8, 9));
    expectCorners(GKBBox(GKPoint(5, 1, 9), GKPoint(2, 8, -3)), GKPoint(2, 1, -3), GKPoint(5, 8, 9));

    GKPoints points;
    points << GKPoint(1, 5, 2) << GKPoint(-2, 3, 7) << GKPoint(4, -1, 0);
    const GKBBox around(points);
    EXPECT_FALSE(around.isUndefined());
    expectCorners(around, GKPoint(-2, -1, 0), GKPoint(4, 5, 7));
    // An empty list still gives a defined box, at the origin.
    const GKBBox none { GKPoints() };
    EXPECT_FALSE(none.isUndefined());
    expectCorners(none, GKPoint(0, 0, 0), GKPoint(0, 0, 0));
}

TEST(GKBBoxTest, CopyOfUndefinedBoxForgetsCornersButAssignmentKeepsThem)
{
    GKBBox source(1, 2, 3, 4, 5, 6);
    source.undefined();
    expectCorners(source, GKPoint(1, 2, 3), GKPoint(4, 5, 6));

    const GKBBox copy(source);
    EXPECT_TRUE(copy.isUndefined());
    expectCorners(copy, GKPoint(0, 0, 0), GKPoint(0, 0, 0));

    GKBBox assigned(9, 9, 10, 10);
    assigned = source;
    EXPECT_TRUE(assigned.isUndefined());
    expectCorners(assigned, GKPoint(1, 2, 3), GKPoint(4, 5, 6));

    const GKBBox definedCopy(GKBBox(1, 2, 3, 4, 5, 6));
    EXPECT_FALSE(definedCopy.isUndefined());
    expectCorners(definedCopy, GKPoint(1, 2, 3), GKPoint(4, 5, 6));

    EXPECT_FALSE(GKBBox(0, 0, 1, 1) != GKBBox(1, 1, 0, 0));
    EXPECT_TRUE(GKBBox(0, 0, 1, 1) != GKBBox(0, 0, 1, 2));
}

TEST(GKBBoxTest, ExpandStartsFromFirstPointOfUndefinedBox)
{
    GKBBox box;
    box.expand3D(GKPoint(1, 2, 3));
    EXPECT_FALSE(box.isUndefined());
    expectCorners(box, GKPoint(1, 2, 3), GKPoint(1, 2, 3));
    box.expand3D(GKPoint(-1, 5, 0));
    expectCorners(box, GKPoint(-1, 2, 0), GKPoint(1, 5, 3));

    // An undefined other box adds nothing, whatever its corners.
    GKBBox ghost(-100, -100, -100, 100, 100, 100);
    ghost.undefined();
    box.expand3D(ghost);
    expectCorners(box, GKPoint(-1, 2, 0), GKPoint(1, 5, 3));
    box.expand3D(GKBBox(0, 0, -4, 3, 1, 0));
    expectCorners(box, GKPoint(-1, 0, -4), GKPoint(3, 5, 3));

    // An undefined box takes the other one over instead of keeping its stale corners.
    GKBBox stale(50, 50, 60, 60);
    stale.undefined();
    stale.expand3D(GKBBox(1, 1, 2, 2));
    expectCorners(stale, GKPoint(1, 1, 0), GKPoint(2, 2, 0));

    // set with points starts afresh; an empty list keeps the corners and defines the box.
    GKPoints points;
    points << GKPoint(7, 8, 9) << GKPoint(6, 10, 9);
    box.set(points);
    expectCorners(box, GKPoint(6, 8, 9), GKPoint(7, 10, 9));
    box.undefined();
    box.set(GKPoints());
    EXPECT_FALSE(box.isUndefined());
    expectCorners(box, GKPoint(6, 8, 9), GKPoint(7, 10, 9));
}

TEST(GKBBoxTest, ResizingAndMoving)
{
    GKBBox box(0, 0, 4, 2);
    box.expandWidth(1);
    box.expandHeight(-0.5);
    expectCorners(box, GKPoint(-1, 0.5, 0), GKPoint(5, 1.5, 0));

    box.translate(GKPoint(1, 1, 2));
    expectCorners(box, GKPoint(0, 1.5, 2), GKPoint(6, 2.5, 2));

    GKBBox scaled(0, 0, -1, 4, 2, 1);
    scaled.scale(0.5);
    expectCorners(scaled, GKPoint(1, 0.5, -1), GKPoint(3, 1.5, 1));

    GKBBox thin(1, 0, 1.2, 3);
    thin.ensureMinimumSize();
    EXPECT_NEAR(thin.width(), 0.7, 1e-12);
    EXPECT_NEAR(thin.from.x, 0.75, 1e-12);
    EXPECT_EQ(thin.height(), 3.0);
    GKBBox point(2, 2, 2, 2);
    point.ensureMinimumSize();
    expectCorners(point, GKPoint(1.75, 1.75, 0), GKPoint(2.25, 2.25, 0));
}

TEST(GKBBoxTest, Measures)
{
    const GKBBox box(1, 2, 5, 4);
    EXPECT_EQ(box.x(), 1.0);
    EXPECT_EQ(box.y(), 2.0);
    EXPECT_EQ(box.width(), 4.0);
    EXPECT_EQ(box.height(), 2.0);
    EXPECT_EQ(box.radious(), 2.0);
    EXPECT_EQ(box.center(), GKPoint(3, 3, 0));

    const GKBBox cube(0, 0, 0, 2, 2, 1);
    EXPECT_EQ(cube.altitude(), 1.0);
    EXPECT_DOUBLE_EQ(cube.radioEsfMinContenedora(), 1.5);
    EXPECT_EQ(cube.center(), GKPoint(1, 1, 0.5));

    const GKPoints outline = GKBBox(0, 0, 2, 1).as2DPolygon();
    ASSERT_EQ(outline.size(), 4);
    EXPECT_EQ(outline[0], GKPoint(0, 0, 0));
    EXPECT_EQ(outline[1], GKPoint(0, 1, 0));
    EXPECT_EQ(outline[2], GKPoint(2, 1, 0));
    EXPECT_EQ(outline[3], GKPoint(2, 0, 0));
    // The outline lies at z = 0 whatever the box's height range.
    EXPECT_EQ(GKBBox(0, 0, 5, 2, 1, 6).as2DPolygon()[2], GKPoint(2, 1, 0));
}

TEST(GKBBoxTest, ContainmentIsInclusive)
{
    const GKBBox box(0, 0, 0, 2, 2, 1);
    struct Case
    {
        GKPoint p;
        bool in2D;
        bool in3D;
    } cases[] = {
        { { 1, 1, 0.5 }, true, true },
        { { 0, 2, 1 }, true, true },
        { { 2, 0, 2 }, true, false },
        { { 2.001, 1, 0.5 }, false, false },
        { { 1, -0.001, 0 }, false, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(box.contains2D(c.p), c.in2D) << c.p.x << ", " << c.p.y;
        EXPECT_EQ(box.contains2D(c.p.x, c.p.y), c.in2D);
        EXPECT_EQ(box.contains3D(c.p), c.in3D) << c.p.x << ", " << c.p.y << ", " << c.p.z;
    }
    EXPECT_TRUE(box.contains3D(GKBBox(0, 0, 0, 1, 2, 1)));
    EXPECT_FALSE(box.contains3D(GKBBox(0, 0, 0, 1, 2, 1.5)));
}

TEST(GKBBoxTest, BoxIntersectionSeenFromEachSide)
{
    const GKBBox box(0, 0, 10, 10);
    struct Case
    {
        const char* what;
        GKBBox other;
        bool fromThis;
        bool fromOther;
    } cases[] = {
        { "corner inside", GKBBox(8, 8, 12, 12), true, true },
        { "touching edge", GKBBox(10, 2, 12, 4), true, false },
        { "vertical band", GKBBox(4, -5, 6, 15), true, true },
        { "horizontal band", GKBBox(-5, 4, 15, 6), true, true },
        { "inside", GKBBox(2, 2, 3, 3), true, false },
        { "around", GKBBox(-1, -1, 11, 11), false, true },
        { "apart", GKBBox(11, 0, 12, 10), false, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(box.i_intersects(c.other), c.fromThis) << c.what;
        EXPECT_EQ(c.other.i_intersects(box), c.fromOther) << c.what;
        EXPECT_EQ(box.intersects2D(c.other), c.fromThis || c.fromOther) << c.what;
    }
}

TEST(GKBBoxTest, Intersects3DGivesTheOverlap)
{
    const GKBBox a(0, 0, 0, 4, 4, 4);
    GKBBox result;
    EXPECT_TRUE(a.intersects3D(GKBBox(2, 1, 3, 6, 3, 8), result, false));
    expectCorners(result, GKPoint(2, 1, 3), GKPoint(4, 3, 4));
    // The result's defined flag is not the overlap's business.
    EXPECT_TRUE(result.isUndefined());

    EXPECT_FALSE(a.intersects3D(GKBBox(2, 1, 5, 6, 3, 8), result, false));
    EXPECT_TRUE(a.intersects3D(GKBBox(2, 1, 5, 6, 3, 8), result, true));
    expectCorners(result, GKPoint(2, 1, 0), GKPoint(4, 3, 0));
    EXPECT_FALSE(a.intersects3D(GKBBox(5, 0, 0, 6, 1, 1), result, true));
}

TEST(GKBBoxTest, LineMeetsTheFirstEdgeItIsNotParallelTo)
{
    const GKBBox box(0, 0, 4, 2);
    GKPoint crossing(9, 9, 7);
    // A horizontal line is parallel to no vertical edge: the left edge answers first.
    EXPECT_TRUE(box.intersects2D(GKLine(GKPoint(-10, 1, 0), GKPoint(10, 1, 0)), &crossing, 0.001));
    EXPECT_EQ(crossing, GKPoint(0, 1, 7));
    // A vertical line skips the two vertical edges and meets the top edge.
    EXPECT_TRUE(box.intersects2D(GKLine(GKPoint(3, -10, 0), GKPoint(3, 10, 0)), &crossing, 0.001));
    EXPECT_EQ(crossing, GKPoint(3, 2, 7));
    // Unbounded lines: a diagonal far from the box still meets its edge lines.
    EXPECT_TRUE(box.intersects2D(GKLine(GKPoint(100, 0, 0), GKPoint(101, 1, 0)), nullptr, 0.001));
}

TEST(GKBBoxTest, BinaryFormReadsBackOrdered)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << GKBBox(1, 2, 3, 4, 5, 6);
        // Corners written reversed, as an older writer could leave them.
        GKBBox reversed;
        reversed.from = GKPoint(4, 5, 6);
        reversed.to = GKPoint(1, 2, 3);
        out << reversed;
    }
    EXPECT_EQ(bytes.size(), 2 * 6 * 8);
    QDataStream in(bytes);
    for (int i = 0; i < 2; ++i) {
        GKBBox box;
        in >> box;
        EXPECT_FALSE(box.isUndefined());
        expectCorners(box, GKPoint(1, 2, 3), GKPoint(4, 5, 6));
    }
    EXPECT_EQ(in.status(), QDataStream::Ok);
}

TEST(GKBBoxTest, XmlFormKeepsEveryDigit)
{
    // A projected coordinate of millions of metres must come back to the same double.
    const GKBBox box(4400000.123456789, -1234567.000001, 0.1, 4400012.987654321, 987654.25, 33.3);
    GKTextStream stream;
    GKBBox(box).storeXML(stream);
    const QString text = GKTextStreamTestAccess::buffer(stream);
    const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << qPrintable(text);
    EXPECT_EQ(lines[0], "<bbox>");
    EXPECT_TRUE(lines[1].startsWith("<from x='4400000.123456789' ")) << qPrintable(lines[1]);
    EXPECT_TRUE(lines[2].startsWith("<to ")) << qPrintable(lines[2]);
    EXPECT_EQ(lines[3], "</bbox>");

    QDomDocument document;
    ASSERT_TRUE(document.setContent(text));
    QDomNode node = document.documentElement();
    GKBBox read;
    read.restoreXML(stream, node);
    expectCorners(read, box.from, box.to);
    // The defined flag is neither written nor read.
    EXPECT_TRUE(read.isUndefined());
}

TEST(GKBBoxTest, XmlReadingSkipsOtherChildrenAndKeepsMissingCorners)
{
    QDomDocument document;
    ASSERT_TRUE(document.setContent(QString("<bbox><note/><to x='5' y='6'/></bbox>")));
    QDomNode node = document.documentElement();
    GKTextStream stream;
    GKBBox box(1, 1, 1, 2, 2, 2);
    box.restoreXML(stream, node);
    // An absent attribute reads as 0; the from corner is not touched.
    expectCorners(box, GKPoint(1, 1, 1), GKPoint(5, 6, 0));
    EXPECT_FALSE(box.isUndefined());
}
