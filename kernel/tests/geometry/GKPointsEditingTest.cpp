#include "kernel/tests/support/GKTextStreamTestAccess.h"
#include "kernel/geometry/GKPoints.h"
#include "kernel/storage/GKTextStream.h"
#include "kernel/tests/geometry/GeometryTestUtils.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QDomDocument>
#include <QtMath>

TEST(GKPointsEditingTest, CutAtPosition)
{
    const struct
    {
        double pos;
        GKPoints first;
        GKPoints second;
    } cases[] = {
        { 5, pts({ { 0, 0, 0 }, { 5, 0, 0 } }), pts({ { 5, 0, 0 }, { 10, 0, 0 }, { 10, 10, 0 } }) },
        // An inner vertex falls into the earlier segment and opens the second part twice.
        { 10, pts({ { 0, 0, 0 }, { 10, 0, 0 } }), pts({ { 10, 0, 0 }, { 10, 0, 0 }, { 10, 10, 0 } }) },
        { 0, pts({ { 0, 0, 0 }, { 0, 0, 0 } }), pts({ { 0, 0, 0 }, { 10, 0, 0 }, { 10, 10, 0 } }) },
        // Negative positions count from the end; out-of-range ones are clamped.
        { -5, pts({ { 0, 0, 0 }, { 10, 0, 0 }, { 10, 5, 0 } }), pts({ { 10, 5, 0 }, { 10, 10, 0 } }) },
        { -50, pts({ { 0, 0, 0 }, { 0, 0, 0 } }), pts({ { 0, 0, 0 }, { 10, 0, 0 }, { 10, 10, 0 } }) },
        { 50, pts({ { 0, 0, 0 }, { 10, 0, 0 }, { 10, 10, 0 } }), pts({ { 10, 10, 0 }, { 10, 10, 0 } }) },
    };
    for (const auto& c : cases) {
        GKPoints first = pts({ { 7, 7, 7 } });
        GKPoints second = first;
        corner().cut(c.pos, first, second);
        EXPECT_TRUE(samePoints(first, c.first)) << "pos " << c.pos;
        EXPECT_TRUE(samePoints(second, c.second)) << "pos " << c.pos;
    }
}

TEST(GKPointsEditingTest, CutInterpolatesZAndHandsShortSequencesToFirst)
{
    GKPoints first;
    GKPoints second;
    pts({ { 0, 0, 0 }, { 10, 0, 4 } }).cut(2.5, first, second);
    EXPECT_POINTS(first, { { 0, 0, 0 }, { 2.5, 0, 1 } });

    pts({ { 1, 2, 3 } }).cut(0.5, first, second);
    EXPECT_POINTS(first, { { 1, 2, 3 } });
    EXPECT_TRUE(second.isEmpty());

    GKPoints().cut(1.0, first, second);
    EXPECT_TRUE(first.isEmpty());
    EXPECT_TRUE(second.isEmpty());
}

TEST(GKPointsEditingTest, CutIntoItself)
{
    GKPoints points = corner();
    GKPoints rest;
    points.cut(5, points, rest);
    EXPECT_POINTS(points, { { 0, 0, 0 }, { 5, 0, 0 } });
    EXPECT_POINTS(rest, { { 5, 0, 0 }, { 10, 0, 0 }, { 10, 10, 0 } });

    points = corner();
    points.cut(GKPoint(10, 5, 0), rest, points);
    EXPECT_POINTS(rest, { { 0, 0, 0 }, { 10, 0, 0 }, { 10, 5, 0 } });
    EXPECT_POINTS(points, { { 10, 5, 0 }, { 10, 10, 0 } });
}

TEST(GKPointsEditingTest, CutAtPoint)
{
    GKPoints first;
    GKPoints second;
    // Within 0.2 of segment 0: the point itself, not its projection, is the common end.
    corner().cut(GKPoint(10, 0.15, 0), first, second);
    EXPECT_POINTS(first, { { 0, 0, 0 }, { 10, 0.15, 0 } });
    EXPECT_POINTS(second, { { 10, 0.15, 0 }, { 10, 0, 0 }, { 10, 10, 0 } });

    // Off the polyline: the whole sequence goes to the side whose end is nearer.
    corner().cut(GKPoint(-5, -5, 0), first, second);
    EXPECT_TRUE(first.isEmpty());
    EXPECT_POINTS(second, { { 0, 0, 0 }, { 10, 0, 0 }, { 10, 10, 0 } });
    corner().cut(GKPoint(20, 20, 0), first, second);
    EXPECT_POINTS(first, { { 0, 0, 0 }, { 10, 0, 0 }, { 10, 10, 0 } });
    EXPECT_TRUE(second.isEmpty());
}

TEST(GKPointsEditingTest, CutIn3)
{
    GKPoints first;
    GKPoints middle;
    GKPoints last;
    corner().cutIn3(15, 5, first, middle, last);
    EXPECT_POINTS(first, { { 0, 0, 0 }, { 5, 0, 0 } });
    EXPECT_POINTS(middle, { { 5, 0, 0 }, { 10, 0, 0 }, { 10, 5, 0 } });
    EXPECT_POINTS(last, { { 10, 5, 0 }, { 10, 10, 0 } });

    // Both cuts in one segment, the second given from the end.
    corner().cutIn3(2, -12, first, middle, last);
    EXPECT_POINTS(first, { { 0, 0, 0 }, { 2, 0, 0 } });
    EXPECT_POINTS(middle, { { 2, 0, 0 }, { 8, 0, 0 } });
    EXPECT_POINTS(last, { { 8, 0, 0 }, { 10, 0, 0 }, { 10, 10, 0 } });

    // Beyond the sequence nothing is cut and first takes everything.
    corner().cutIn3(25, 30, first, middle, last);
    EXPECT_POINTS(first, { { 0, 0, 0 }, { 10, 0, 0 }, { 10, 10, 0 } });
    EXPECT_TRUE(middle.isEmpty());
    EXPECT_TRUE(last.isEmpty());
}

TEST(GKPointsEditingTest, AddAtFraction)
{
    GKPoints points = corner();
    EXPECT_EQ(points.add(0.5), 1);
    EXPECT_POINTS(points, { { 0, 0, 0 }, { 10, 0, 0 }, { 10, 0, 0 }, { 10, 10, 0 } });

    points = corner();
    EXPECT_EQ(points.add(0.75), 2);
    EXPECT_POINTS(points, { { 0, 0, 0 }, { 10, 0, 0 }, { 10, 5, 0 }, { 10, 10, 0 } });

    for (double t : { 1.0, 0.0, -0.5, 1.5 }) {
        points = corner();
        EXPECT_EQ(points.add(t), -1) << t;
        EXPECT_EQ(points, corner());
    }
    points = pts({ { 1, 1, 1 } });
    EXPECT_EQ(points.add(0.5), -1);

    // The planar distance is laid off along the sloping segment.
    points = pts({ { 0, 0, 0 }, { 3, 0, 4 }, { 6, 0, 4 } });
    EXPECT_EQ(points.add(0.25), 1);
    EXPECT_POINT_NEAR(points.at(1), GKPoint(0.9, 0, 1.2), 1e-12);
}

TEST(GKPointsEditingTest, OrderAndUnionAroundTheCentre)
{
    GKPoints points = pts({ { 1, 1, 0 }, { -1, 1, 0 }, { 1, -1, 0 }, { -1, -1, 0 }, { 1, 1, 0 } });
    points.order();
    EXPECT_POINTS(points, { { -1, -1, 0 }, { 1, -1, 0 }, { 1, 1, 0 }, { -1, 1, 0 } });

    GKPoints a = pts({ { 1, 1, 0 }, { -1, -1, 0 } });
    a.add(pts({ { -1, 1, 0 }, { 1, -1, 0 }, { 1, 1, 0 } }));
    EXPECT_POINTS(a, { { -1, -1, 0 }, { 1, -1, 0 }, { 1, 1, 0 }, { -1, 1, 0 } });

    GKPoints empty;
    empty.order();
    EXPECT_TRUE(empty.isEmpty());
    empty.add(GKPoints());
    EXPECT_TRUE(empty.isEmpty());
}

TEST(GKPointsEditingTest, ReverseMoveTurnScaleLift)
{
    GKPoints points = pts({ { 1, 0, 1 }, { 2, 0, 2 }, { 3, 1, 3 } });
    points.reverse();
    EXPECT_POINTS(points, { { 3, 1, 3 }, { 2, 0, 2 }, { 1, 0, 1 } });

    points.translate(GKPoint(1, -1, 2));
    EXPECT_POINTS(points, { { 4, 0, 5 }, { 3, -1, 4 }, { 2, -1, 3 } });

    points.scale(GKPoint(2, 3, -1));
    EXPECT_POINTS(points, { { 8, 0, -5 }, { 6, -3, -4 }, { 4, -3, -3 } });

    points.setAltitude(10);
    EXPECT_POINTS(points, { { 8, 0, 5 }, { 6, -3, 6 }, { 4, -3, 7 } });

    points.rotate(GKPoint(4, -3, 100), M_PI / 2);
    EXPECT_POINTS(points, { { 1, 1, 5 }, { 4, -1, 6 }, { 4, -3, 7 } });
}

TEST(GKPointsEditingTest, SimplifyPolyline)
{
    GKPoints points = pts({ { 0, 0, 0 }, { 5, 0, 0 }, { 10, 0, 0 }, { 10, 10, 0 } });
    points.simplifyPolyline();
    EXPECT_POINTS(points, { { 0, 0, 0 }, { 10, 0, 0 }, { 10, 10, 0 } });

    // Each vertex is judged against its original neighbours: a straight run keeps only its ends.
    points = pts({ { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 }, { 3, 0, 0 } });
    points.simplifyPolyline();
    EXPECT_POINTS(points, { { 0, 0, 0 }, { 3, 0, 0 } });

    const GKPoints bent = corner();
    points = bent;
    points.simplifyPolyline();
    EXPECT_EQ(points, bent);
    EXPECT_TRUE(points.isSharedWith(bent));
}

TEST(GKPointsEditingTest, Compress)
{
    const GKPoints line = pts({ { 0, 0, 0 }, { 10, 0, 0 } });
    const struct
    {
        double d;
        GKPoints::GKPointsCompressType type;
        GKPoints expected;
    } cases[] = {
        { 3, GKPoints::eCompressAtBegin, pts({ { 3, 0, 0 }, { 10, 0, 0 } }) },
        { 3, GKPoints::eCompressAtEnd, pts({ { 0, 0, 0 }, { 7, 0, 0 } }) },
        // At least one length unit stays.
        { 9.5, GKPoints::eCompressAtEnd, pts({ { 0, 0, 0 }, { 1, 0, 0 } }) },
        { 12, GKPoints::eCompressAtBegin, pts({ { 9, 0, 0 }, { 10, 0, 0 } }) },
        { 3, static_cast<GKPoints::GKPointsCompressType>(2), GKPoints() },
    };
    for (const auto& c : cases)
        EXPECT_TRUE(samePoints(line.compress(c.d, c.type), c.expected)) << c.d << " " << c.type;

    const GKPoints shortLine = pts({ { 0, 0, 0 }, { 0.8, 0, 0 } });
    EXPECT_EQ(shortLine.compress(0.5, GKPoints::eCompressAtBegin), shortLine);
}

TEST(GKPointsEditingTest, XMLFormKeepsEveryDigit)
{
    GKPoints points = pts({ { 1, 2, 0 }, { 4400000.123456789, -512345.98765432101, 0.1 } });
    GKTextStream stream;
    points.storeXML(stream);
    const QString text = GKTextStreamTestAccess::buffer(stream);
    EXPECT_EQ(text,
        QString("<points>\n<point x='1' y='2' z='0'/>\n"
                "<point x='4400000.123456789' y='-512345.987654321' z='0.1'/>\n</points>\n"));

    QDomDocument document;
    ASSERT_TRUE(document.setContent(text));
    QDomNode node = document.documentElement();
    GKPoints back;
    back.restoreXML(stream, node);
    EXPECT_EQ(back, points);
}

TEST(GKPointsEditingTest, XMLReadAppendsPointChildrenOnly)
{
    QDomDocument document;
    ASSERT_TRUE(document.setContent(
        QString("<points><point x='1' y='2'/><other x='9'/><point z='3'/><!-- c --><point/></points>")));
    QDomNode node = document.documentElement();
    GKTextStream stream;
    GKPoints points = pts({ { 7, 7, 7 } });
    points.restoreXML(stream, node);
    EXPECT_POINTS(points, { { 7, 7, 7 }, { 1, 2, 0 }, { 0, 0, 3 }, { 0, 0, 0 } });
}

TEST(GKPointsEditingTest, DataStreamForm)
{
    const GKPoints points = pts({ { 1, 2, 3 }, { -4.5, 5e10, 0.1 } });
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << points;
    }
    ASSERT_EQ(bytes.size(), 4 + 2 * 24);
    {
        QDataStream in(bytes);
        qint32 count = 0;
        double x = 0;
        in >> count >> x;
        EXPECT_EQ(count, 2);
        EXPECT_EQ(x, 1.0);
    }
    QDataStream in(bytes);
    GKPoints back = pts({ { 9, 9, 9 } });
    in >> back;
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_EQ(back, points);
}

TEST(GKPointsEditingTest, DataStreamRejectsCountsTheBytesCannotHold)
{
    for (qint32 count : { -1, 3, 2147483647 }) {
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << count << 1.0 << 2.0 << 3.0 << 4.0 << 5.0 << 6.0;
        }
        QDataStream in(bytes);
        GKPoints back = pts({ { 9, 9, 9 } });
        in >> back;
        EXPECT_EQ(in.status(), QDataStream::ReadCorruptData) << count;
        EXPECT_TRUE(back.isEmpty()) << count;
    }

    // A stream that ends inside the count reads nothing.
    QDataStream in(QByteArray(2, '\0'));
    GKPoints back;
    in >> back;
    EXPECT_NE(in.status(), QDataStream::Ok);
    EXPECT_TRUE(back.isEmpty());
}
