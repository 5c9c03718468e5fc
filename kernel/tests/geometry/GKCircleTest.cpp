#include "kernel/geometry/GKCircle.h"
#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/core/GKColumn.h"
#include "kernel/geometry/GKArc.h"
#include "kernel/geometry/GKDPoint.h"
#include "kernel/tests/geometry/GeoObjectTestSupport.h"

#include <cmath>
#include <memory>

// Points, circles and arcs.
class GKCircleTest : public GeoObjectTest
{
};

TEST_F(GKCircleTest, PointPositionIsItsAltitude)
{
    auto* point = create<GKDPoint>("GKDPoint");
    ASSERT_TRUE(point);
    point->setStatus(GKObject::eSaved);
    unsigned int tick = point->getTick();
    point->setPosition(GKPoint(1, 2, 3));
    EXPECT_EQ(point->getTick(), ++tick);
    EXPECT_EQ(point->getAltitude(), 3.0);

    point->setAltitude(8.0);
    EXPECT_EQ(point->getPosition(), GKPoint(1, 2, 8));
    EXPECT_EQ(point->getStatus(), GKObject::eModified);
    EXPECT_EQ(point->getTick(), tick);

    point->translate(GKPoint(1, 1, 1));
    EXPECT_EQ(point->getPosition(), GKPoint(2, 3, 9));
    point->rotate(GKPoint(0, 3, 0), M_PI / 2);
    EXPECT_NEAR(point->getPosition().x, 0.0, 1e-12);
    EXPECT_NEAR(point->getPosition().y, 5.0, 1e-12);
    EXPECT_EQ(point->getPosition().z, 9.0);
    EXPECT_EQ(point->getTick(), tick + 2);

    std::unique_ptr<GKObjectDelCmd> command(point->getDelCmd());
    EXPECT_EQ(command->getObject(), point);
    std::unique_ptr<GKDPoint> copy(dynamic_cast<GKDPoint*>(point->clone()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getPosition(), point->getPosition());
}

TEST_F(GKCircleTest, BoxesAreInMetres)
{
    auto* circle = create<GKCircle>("GKCircle");
    circle->setPosition(GKPoint(10, 20, 0));
    circle->setRadius(2.0f);
    GKBBox box = circle->getBBox();
    EXPECT_EQ(box.from, GKPoint(8, 18, 0));
    EXPECT_EQ(box.to, GKPoint(12, 22, 0));

    model->getGeoModel().add(newLayer(), circle);
    box = circle->getBBox();
    EXPECT_EQ(box.from, GKPoint(8, 18, 0));

    auto* point = create<GKDPoint>("GKDPoint");
    point->setPosition(GKPoint(10, 20, 5));
    model->getGeoModel().add(newLayer(eGKSizeFeet), point);
    box = point->getBBox();
    EXPECT_NEAR(box.from.x, 3.048, 1e-9);
    EXPECT_NEAR(box.to.y, 6.096, 1e-9);
    EXPECT_EQ(box.width(), 0.0);
}

TEST_F(GKCircleTest, RadiusBelowTheMinimumIsIgnored)
{
    auto* circle = create<GKCircle>("GKCircle");
    circle->setStatus(GKObject::eSaved);
    const unsigned int tick = circle->getTick();
    circle->setRadius(0.05f);
    EXPECT_EQ(circle->getRadius(), 1.0f);
    EXPECT_EQ(circle->getTick(), tick);
    circle->setRadius(0.1f);
    EXPECT_EQ(circle->getRadius(), 0.1f);
    EXPECT_EQ(circle->getTick(), tick + 1);

    // Through the column the object is marked modified even when the radius is refused.
    circle->setStatus(GKObject::eSaved);
    circle->setDataValue(GKCircle::radiusAtt, 0.01);
    EXPECT_EQ(circle->getRadius(), 0.1f);
    EXPECT_EQ(circle->getStatus(), GKObject::eModified);
}

TEST_F(GKCircleTest, ColumnsReadAndWriteTheCircle)
{
    auto* circle = create<GKCircle>("GKCircle");
    circle->setDataValue(GKCircle::radiusAtt, 3.5);
    circle->setDataValue(GKCircle::penSizeAttr, 2.0);
    circle->setDataValue(GKCircle::penStyleAttr, 2);
    circle->setDataValue(GKCircle::brushStyleAttr, 1);
    circle->setDataValue(GKCircle::penColorAttr, QColor(Qt::red));
    circle->setDataValue(GKCircle::brushColorAttr, QString("not a colour"));
    EXPECT_EQ(circle->getDataValueDouble(GKCircle::radiusAtt), 3.5);
    EXPECT_EQ(circle->getDataValueDouble(GKCircle::penSizeAttr), 2.0);
    EXPECT_EQ(circle->getDataValueInt(GKCircle::penStyleAttr), 2);
    EXPECT_EQ(circle->getDataValueInt(GKCircle::brushStyleAttr), 1);
    EXPECT_EQ(circle->getPenColor(), QColor(Qt::red));
    EXPECT_FALSE(circle->getBrushColor().isValid());
    bool owned = false;
    std::unique_ptr<QVariant> value(circle->getDataValue(GKCircle::penColorAttr, &owned));
    EXPECT_TRUE(owned);
    EXPECT_EQ(value->value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(circle->getDataValueInt(nullptr), 0);
    EXPECT_EQ(circle->getDataValueDouble(nullptr), 0.0);

    EXPECT_EQ(GKCircle::brushStyleAttr->getName(), "GKPolygon::brushStyleAttr");
    EXPECT_EQ(GKCircle::brushStyleAttr->getEnumStrings().value(14), "Diagonal Pattern 3");
    EXPECT_EQ(GKCircle::penStyleAttr->getEnumStrings().value(5), "Dash, Dot, Dot");
    EXPECT_EQ(GKCircle::radiusAtt->getColumnType(), GKColumn::Double);
}

TEST_F(GKCircleTest, RecordsReadBackPerVersion)
{
    auto* arc = create<GKArc>("GKArc");
    arc->setPosition(GKPoint(1, 2, 3));
    arc->setRadius(4.0f);
    arc->setPenColor(Qt::blue);
    arc->setPenStyle(Qt::DashLine);
    arc->setPenSize(2.5f);
    arc->setPenSizeUnits(eGKSizeMeters);
    arc->setBrushStyle(Qt::SolidPattern);
    arc->setBrushColor(Qt::yellow);
    arc->setStartAngle(30.0f);
    arc->setEndAngle(120.0f);
    const QByteArray data = write(arc);

    auto* copy = create<GKArc>("GKArc");
    GKDataStream in(data);
    read(in, copy);
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(copy->getPosition(), GKPoint(1, 2, 3));
    EXPECT_EQ(copy->getRadius(), 4.0f);
    EXPECT_EQ(copy->getPenColor(), QColor(Qt::blue));
    EXPECT_EQ(copy->getPenStyle(), Qt::DashLine);
    EXPECT_EQ(copy->getPenSize(), 2.5f);
    EXPECT_EQ(copy->getPenSizeUnits(), eGKSizeMeters);
    EXPECT_EQ(copy->getBrushStyle(), Qt::SolidPattern);
    EXPECT_EQ(copy->getBrushColor(), QColor(Qt::yellow));
    EXPECT_EQ(copy->getStartAngle(), 30.0f);
    EXPECT_EQ(copy->getEndAngle(), 120.0f);

    // A circle of version 1000 ends after the pen style.
    auto* circle = create<GKCircle>("GKCircle");
    QByteArray old;
    {
        GKDataStream out(&old, QIODevice::WriteOnly);
        prepare(out);
        circle->GKDPoint::store(out);
        out << 6.0f << QColor(Qt::green) << qint32(Qt::DotLine);
    }
    auto* oldCopy = create<GKCircle>("GKCircle");
    oldCopy->setPenSize(9.0f);
    GKDataStream oldIn(old);
    read(oldIn, oldCopy, { { "GKCircle", 1000 } });
    EXPECT_TRUE(oldIn.atEnd());
    EXPECT_EQ(oldCopy->getRadius(), 6.0f);
    EXPECT_EQ(oldCopy->getPenColor(), QColor(Qt::green));
    EXPECT_EQ(oldCopy->getPenStyle(), Qt::DotLine);
    EXPECT_EQ(oldCopy->getPenSize(), 9.0f);
    EXPECT_EQ(oldCopy->getBrushStyle(), Qt::NoBrush);
}

TEST_F(GKCircleTest, XMLFormsCarryPositionRadiusPenAndAngles)
{
    auto* arc = create<GKArc>("GKArc");
    const GKPoint precise(4400000.123456789, -1.0 / 3.0, 2);
    arc->setPosition(precise);
    arc->setRadius(2.5f);
    arc->setPenColor(QColor("#102030"));
    arc->setPenStyle(Qt::DashDotLine);
    arc->setPenSize(4.0f);
    arc->setBrushStyle(Qt::SolidPattern);
    arc->setStartAngle(10.5f);
    arc->setEndAngle(200.0f);

    GKTextStream stream;
    QDomDocument document;
    QDomElement element = writeXML(arc, stream, document);
    const QString text = GKTextStreamTestAccess::buffer(stream);
    EXPECT_TRUE(text.contains("<radius>2.5</radius>\n<color>#102030</color>\n<style>4</style>\n"
                              "<angle1>10.5</angle1>\n<angle2>200</angle2>"));
    auto* copy = create<GKArc>("GKArc");
    copy->restoreXML(stream, element);
    EXPECT_EQ(copy->getPosition(), precise);
    EXPECT_EQ(copy->getRadius(), 2.5f);
    EXPECT_EQ(copy->getPenColor(), QColor("#102030"));
    EXPECT_EQ(copy->getPenStyle(), Qt::DashDotLine);
    EXPECT_EQ(copy->getStartAngle(), 10.5f);
    EXPECT_EQ(copy->getEndAngle(), 200.0f);
    // Pen size and brush are not part of the form.
    EXPECT_EQ(copy->getPenSize(), 1.0f);
    EXPECT_EQ(copy->getBrushStyle(), Qt::NoBrush);

    QDomDocument bare;
    bare.setContent(QStringLiteral("<object><point x='5'/></object>"));
    QDomElement bareElement = bare.documentElement();
    auto* point = create<GKDPoint>("GKDPoint");
    point->setPosition(GKPoint(9, 9, 9));
    point->restoreXML(stream, bareElement);
    EXPECT_EQ(point->getPosition(), GKPoint(5, 0, 0));
}

TEST_F(GKCircleTest, ClonesAndCopiesCarryEveryField)
{
    auto* arc = create<GKArc>("GKArc");
    arc->setPosition(GKPoint(3, 4, 5));
    arc->setRadius(7.0f);
    arc->setBrushColor(Qt::cyan);
    arc->setPenSizeUnits(eGKSizeFeet);
    arc->setStartAngle(1.0f);
    arc->setEndAngle(2.0f);
    std::unique_ptr<GKArc> copy(dynamic_cast<GKArc*>(arc->clone()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getPosition(), GKPoint(3, 4, 5));
    EXPECT_EQ(copy->getRadius(), 7.0f);
    EXPECT_EQ(copy->getBrushColor(), QColor(Qt::cyan));
    EXPECT_EQ(copy->getPenSizeUnits(), eGKSizeFeet);
    EXPECT_EQ(copy->getStartAngle(), 1.0f);
    EXPECT_EQ(copy->getEndAngle(), 2.0f);

    GKArc assigned;
    assigned = *arc;
    EXPECT_EQ(assigned.getEndAngle(), 2.0f);
    EXPECT_EQ(assigned.getRadius(), 7.0f);
    EXPECT_EQ(assigned.getPosition(), GKPoint(3, 4, 5));
}
