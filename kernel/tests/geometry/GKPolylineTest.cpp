#include "kernel/geometry/GKPolyline.h"
#include "kernel/commands/shapes/GKPolylineCutCmd.h"
#include "kernel/commands/shapes/GKPolylineDeleteVertexCmd.h"
#include "kernel/core/GKColumn.h"
#include "kernel/tests/geometry/GeoObjectTestSupport.h"
#include "kernel/tests/geometry/GeometryTestUtils.h"

#include <memory>

namespace {
const GKPoint A(1, 0, 0);
const GKPoint B(2, 0, 0);
const GKPoint C(3, 0, 0);
const GKPoint D(4, 0, 0);

QVector<bool> flags(const GKPolyline& polyline)
{
    QVector<bool> result;
    for (unsigned int i = 0; i < polyline.nbPoints(); ++i)
        result.append(polyline.isPointSelected(i));
    return result;
}
} // namespace

class GKPolylineTest : public GeoObjectTest
{
protected:
    GKPolyline* newPolyline(const GKPoints& points)
    {
        auto* polyline = create<GKPolyline>("GKPolyline");
        polyline->setPoints(points);
        return polyline;
    }
};

TEST_F(GKPolylineTest, PointEditsKeepTheSelectionInStep)
{
    GKPolyline line;
    line.setPoints(pts({ C, D }));
    line.selectedPoint(0, true);
    line.append(pts({ A, B }));
    EXPECT_EQ(line.getPoints(), pts({ A, B, C, D }));
    EXPECT_EQ(flags(line), (QVector<bool> { false, false, true, false }));

    line.add(pts({ A }));
    line.addPointAt(1, D);
    line.addPointAt(99, B);
    line.addPointAt(-1, C);
    EXPECT_EQ(line.getPoints(), pts({ A, D, B, C, D, A, B }));
    EXPECT_EQ(flags(line), (QVector<bool> { false, false, false, true, false, false, false }));
    EXPECT_EQ(line.getNbSelPoints(), 1u);

    line.removePoint(0);
    line.removePoint(99);
    line.removePoints(2, false);
    EXPECT_EQ(line.getPoints(), pts({ D, B, C, D }));
    line.removePoints(1, true);
    EXPECT_EQ(line.getPoints(), pts({ B, C, D }));
    EXPECT_EQ(flags(line), (QVector<bool> { false, true, false }));
    // Asking for more than there are empties the list rather than corrupting it.
    GKPolyline small;
    small.setPoints(pts({ A, B }));
    small.removePoints(5, true);
    EXPECT_EQ(small.nbPoints(), 0u);

    line.setPoints(pts({ A, B, C }));
    EXPECT_EQ(line.getNbSelPoints(), 0u);
    line.selectedPoint(1, true);
    line.changeDirection();
    EXPECT_EQ(line.getPoints(), pts({ C, B, A }));
    EXPECT_TRUE(line.isPointSelected(1));
    EXPECT_FALSE(line.isPointSelected(7));

    // A change of the object's selection unselects its points; the same state keeps them.
    line.selected(false);
    EXPECT_EQ(line.getNbSelPoints(), 1u);
    line.selected(true);
    EXPECT_EQ(line.getNbSelPoints(), 0u);
    line.selectAllPoints();
    EXPECT_EQ(line.getNbSelPoints(), 3u);
    line.unselectAllPoints();
    EXPECT_EQ(line.getNbSelPoints(), 0u);

    const unsigned int tick = line.getTick();
    line.setPoint(5, A);
    EXPECT_EQ(line.getTick(), tick);
    line.setPoint(0, D);
    EXPECT_EQ(line.getPoint(0), D);
    EXPECT_EQ(line.getTick(), tick + 1);
}

TEST_F(GKPolylineTest, JoinPutsTheOtherPointsAtOneEnd)
{
    GKPolyline line;
    GKPolyline other;
    line.setPoints(pts({ C, D }));
    other.setPoints(pts({ A, B }));
    line.join(&other, true);
    EXPECT_EQ(line.getPoints(), pts({ A, B, C, D }));
    line.setPoints(pts({ C, D }));
    line.join(&other, false);
    EXPECT_EQ(line.getPoints(), pts({ C, D, A, B }));
    line.join(&line, false);
    EXPECT_EQ(line.nbPoints(), 8u);

    GKPolyline* first = newPolyline(pts({ A }));
    GKPolyline* second = newPolyline(pts({ B }));
    EXPECT_TRUE(first->canBeJoined(second));
    EXPECT_FALSE(first->canBeJoined(&line));
    EXPECT_FALSE(first->canBeJoined(nullptr));
}

TEST_F(GKPolylineTest, TranslateMovesTheSelectedPointsOrAll)
{
    GKPolyline line;
    line.setPoints(pts({ A, B }));
    line.translate(GKPoint(0, 1, 0));
    EXPECT_EQ(line.getPoints(), pts({ GKPoint(1, 1, 0), GKPoint(2, 1, 0) }));
    line.selectedPoint(1, true);
    line.translate(GKPoint(0, 1, 0));
    EXPECT_EQ(line.getPoints(), pts({ GKPoint(1, 1, 0), GKPoint(2, 2, 0) }));

    line.setAltitude(5.0);
    EXPECT_EQ(line.getAltitude(), 5.0);
    EXPECT_EQ(line.getPoint(0).z, 0.0);
}

TEST_F(GKPolylineTest, LengthsAndBoxAreInMetres)
{
    GKPolyline* line = newPolyline(pts({ GKPoint(0, 0, 0), GKPoint(10, 0, 0), GKPoint(10, 0, 10) }));
    EXPECT_DOUBLE_EQ(line->length2D(), 10.0);
    EXPECT_DOUBLE_EQ(line->length3D(), 20.0);
    EXPECT_DOUBLE_EQ(line->getDataValueDouble(GKPolyline::length2DAttr), 10.0);
    GKBBox box = line->getBBox();
    EXPECT_EQ(box.from, GKPoint(0, 0, 0));
    EXPECT_EQ(box.to, GKPoint(10, 0, 10));

    GKLayer* feet = newLayer(eGKSizeFeet);
    model->getGeoModel().add(feet, line);
    EXPECT_NEAR(line->length2D(), 3.048, 1e-9);
    // Feet convert in the plane; heights are kept as they are.
    EXPECT_NEAR(line->length3D(), 13.048, 1e-9);
    box = line->getBBox();
    EXPECT_NEAR(box.to.x, 3.048, 1e-9);

    GKPolyline empty;
    EXPECT_EQ(empty.length2D(), 0.0);
    EXPECT_TRUE(empty.getBBox().isUndefined());
}

TEST_F(GKPolylineTest, ContainmentInARegion)
{
    const GKPoints region
        = pts({ GKPoint(0, 0, 0), GKPoint(0, 10, 0), GKPoint(10, 10, 0), GKPoint(10, 0, 0) });
    struct Case
    {
        GKPoints points;
        GKGeoObject::GKGeoContainer expected;
    };
    const Case cases[] = {
        { pts({ GKPoint(1, 1, 0), GKPoint(5, 5, 0) }), GKGeoObject::eInside },
        { pts({ GKPoint(5, 5, 0), GKPoint(15, 5, 0) }), GKGeoObject::ePartiallyInside },
        { pts({ GKPoint(-5, 5, 0), GKPoint(15, 5, 0) }), GKGeoObject::ePartiallyInside },
        { pts({ GKPoint(-5, 15, 0), GKPoint(-1, 20, 0) }), GKGeoObject::eOutside },
        { pts({ GKPoint(50, 50, 0), GKPoint(60, 60, 0) }), GKGeoObject::eOutside },
    };
    for (const Case& c : cases) {
        GKPolyline line;
        line.setPoints(c.points);
        EXPECT_EQ(line.getContainedWay(region, GKBBox(region)), c.expected) << c.points.first().x;
    }
}

TEST_F(GKPolylineTest, PenDefaultsAndColumns)
{
    GKPolyline* line = newPolyline(pts({ A, B }));
    EXPECT_FALSE(line->hasPen());
    EXPECT_EQ(line->getPenStyle(), 1);
    EXPECT_EQ(line->getPenSize(), 0.0f);
    EXPECT_EQ(line->getPenSizeUnits(), eGKSizePixels);
    EXPECT_EQ(line->getPenColor(), QColor(Qt::black));

    line->setDataValue(GKPolyline::penStyleAttr, 3);
    EXPECT_TRUE(line->hasPen());
    EXPECT_EQ(line->getDataValueInt(GKPolyline::penStyleAttr), 3);
    EXPECT_EQ(line->getPenSize(), 0.0f);
    line->setDataValue(GKPolyline::penSizeAttr, 2.5);
    EXPECT_EQ(line->getDataValueDouble(GKPolyline::penSizeAttr), 2.5);
    line->setDataValue(GKPolyline::penColorAttr, QColor(Qt::red));
    bool owned = false;
    std::unique_ptr<QVariant> color(line->getDataValue(GKPolyline::penColorAttr, &owned));
    EXPECT_TRUE(owned);
    EXPECT_EQ(color->value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(GKPolyline::penStyleAttr->getEnumStrings().value(4), "Dash, Dot");
    EXPECT_FALSE(GKPolyline::length3DAttr->isEditable());
}

TEST_F(GKPolylineTest, RecordKeepsAPenOnlyWhenItDiffersFromTheStoredDefault)
{
    GKLayer* layer = newLayer();
    struct Case
    {
        QColor color;
        int style;
        float size;
        bool expectPen;
    };
    const Case cases[] = {
        { QColor(), -1, -1.0f, false }, // no pen record at all
        { Qt::black, 1, 1.0f, false }, // the stored default reads back as no pen
        { Qt::black, 3, 0.0f, true },
        { Qt::blue, 1, 1.0f, true },
    };
    for (const Case& c : cases) {
        GKPolyline* line = newPolyline(pts({ A, B, GKPoint(3, 1, 2) }));
        model->getGeoModel().add(layer, line);
        if (c.style >= 0) {
            line->setPenColor(c.color);
            line->setPenStyle(c.style);
            line->setPenSize(c.size);
        }
        line->selectedPoint(0, true);
        const QByteArray data = write(line);
        GKPolyline* copy = newPolyline(pts({ D }));
        copy->selectedPoint(0, true);
        GKDataStream in(data);
        read(in, copy);
        EXPECT_EQ(in.status(), QDataStream::Ok);
        EXPECT_TRUE(in.atEnd());
        EXPECT_EQ(copy->getPoints(), line->getPoints());
        EXPECT_EQ(copy->getNbSelPoints(), 0u);
        EXPECT_EQ(copy->hasPen(), c.expectPen) << c.style;
        if (c.expectPen) {
            EXPECT_EQ(copy->getPenStyle(), c.style);
            EXPECT_EQ(copy->getPenColor(), c.color);
            EXPECT_EQ(copy->getPenSize(), c.size);
        } else {
            EXPECT_EQ(copy->getPenSize(), 0.0f);
        }
        EXPECT_FALSE(in.isAnInvalidRestoredObject(copy->getId()));
    }
}

TEST_F(GKPolylineTest, ShortPolylinesAreReportedAsInvalid)
{
    GKPolyline* line = newPolyline(pts({ A }));
    const QByteArray data = write(line);
    GKPolyline* copy = newPolyline(GKPoints());
    GKDataStream in(data);
    read(in, copy);
    EXPECT_TRUE(in.isAnInvalidRestoredObject(copy->getId()));
    EXPECT_TRUE(copy->checkForValidity(in));
    GKPolyline* empty = newPolyline(GKPoints());
    EXPECT_FALSE(empty->checkForValidity(in));
}

TEST_F(GKPolylineTest, OldFilesTakeTheAltitudeFromTheLowestPoint)
{
    GKLayer* layer = newLayer();
    GKPolyline* line = newPolyline(pts({ GKPoint(0, 0, 7), GKPoint(1, 0, 3) }));
    model->getGeoModel().add(layer, line);
    GKDataStream old;
    prepare(old, { { "GKGeoObject", 1003 } });
    line->postRestore(old);
    EXPECT_EQ(line->getAltitude(), 3.0);
    EXPECT_EQ(line->getPoint(0).z, 7.0);

    line->GKGeoObject::setAltitude(1.0);
    GKDataStream current;
    prepare(current);
    line->postRestore(current);
    EXPECT_EQ(line->getAltitude(), 1.0);
}

TEST_F(GKPolylineTest, XMLFormKeepsEveryDigitAndThePen)
{
    const GKPoint precise(4400000.123456789, -0.1, 1.0 / 3.0);
    GKPolyline* line = newPolyline(pts({ precise, B }));
    line->setPenStyle(3);

    GKTextStream stream;
    QDomDocument document;
    QDomElement element = writeXML(line, stream, document);
    const QString text = GKTextStreamTestAccess::buffer(stream);
    EXPECT_TRUE(text.contains("<segment pos='1' x='2' y='0' z='0'/>"));
    EXPECT_TRUE(text.contains("<penColor>#000000</penColor>\n<style>3</style>\n<penSize>0</penSize>\n"
                              "<penSizeUnits>0</penSizeUnits>"));
    GKPolyline* copy = newPolyline(GKPoints());
    copy->restoreXML(stream, element);
    EXPECT_EQ(copy->getPoints(), pts({ precise, B }));
    EXPECT_EQ(copy->getPenStyle(), 3);
    EXPECT_EQ(copy->getPenSize(), 0.0f);

    // Any child of "points" is a point; missing coordinates read as 0; no pen element, no pen.
    QDomDocument handWritten;
    handWritten.setContent(
        QStringLiteral("<object><points><p x='1' y='2'/><segment x='3'/></points></object>"));
    QDomElement root = handWritten.documentElement();
    GKPolyline* read = newPolyline(GKPoints());
    read->restoreXML(stream, root);
    EXPECT_EQ(read->getPoints(), pts({ GKPoint(1, 2, 0), GKPoint(3, 0, 0) }));
    EXPECT_FALSE(read->hasPen());

    GKTextStream plainStream;
    GKPolyline* plain = newPolyline(pts({ A }));
    plain->storeXML(plainStream);
    EXPECT_FALSE(GKTextStreamTestAccess::buffer(plainStream).contains("penColor"));
}

TEST_F(GKPolylineTest, DeletionRemovesSelectedVerticesOrTheObject)
{
    struct Case
    {
        QVector<unsigned int> selected;
        bool vertexCommand;
    };
    const Case cases[] = { { {}, false }, { { 1 }, true }, { { 0, 1, 2 }, false }, { { 0, 1, 2, 3 }, false },
        { { 0, 2 }, true } };
    for (const Case& c : cases) {
        GKPolyline* line = newPolyline(pts({ A, B, C, D }));
        for (unsigned int i : c.selected)
            line->selectedPoint(i, true);
        std::unique_ptr<GKObjectDelCmd> command(line->getDelCmd());
        auto* vertices = dynamic_cast<GKPolylineDeleteVertexCmd*>(command.get());
        EXPECT_EQ(vertices != nullptr, c.vertexCommand) << c.selected.size();
        if (!vertices)
            EXPECT_EQ(command->getObject(), line);
    }
}

TEST_F(GKPolylineTest, VertexDeletionUndoesInOrder)
{
    const GKPoints six = pts({ A, B, C, D, GKPoint(5, 0, 0), GKPoint(6, 0, 0) });
    GKPolyline* line = newPolyline(six);
    line->selectedPoint(1, true);
    line->selectedPoint(3, true);
    std::unique_ptr<GKObjectDelCmd> command(line->getDelCmd());
    auto* vertices = dynamic_cast<GKPolylineDeleteVertexCmd*>(command.get());
    ASSERT_TRUE(vertices);
    EXPECT_EQ(vertices->getIndices(), (QVector<int> { 1, 3 }));
    command->doit();
    EXPECT_EQ(line->getPoints(), pts({ A, C, GKPoint(5, 0, 0), GKPoint(6, 0, 0) }));
    command->undoit();
    EXPECT_EQ(line->getPoints(), six);
    // The generic deletion part holds no object, so destroying the command deletes nothing.
    command->setDone(true);
    EXPECT_EQ(command->getObject(), nullptr);

    GKPolylineDeleteVertexCmd single;
    EXPECT_TRUE(single.init(line, 5));
    single.doit();
    EXPECT_EQ(line->nbPoints(), 5u);
    EXPECT_FALSE(single.init(line, 9));
}

TEST_F(GKPolylineTest, CutSplitsAtTheFirstCrossing)
{
    GKLayer* layer = newLayer();
    GKPolyline* line = newPolyline(pts({ GKPoint(0, 0, 0), GKPoint(10, 0, 0), GKPoint(20, 0, 0) }));
    model->getGeoModel().add(layer, line);
    EXPECT_EQ(line->getCutCmd(GKPoint(5, 1, 0), GKPoint(5, 2, 0), true), nullptr);

    std::unique_ptr<GKGeoObjectCutCmd> cut(line->getCutCmd(GKPoint(15, -1, 0), GKPoint(15, 1, 0), true));
    auto* polylineCut = dynamic_cast<GKPolylineCutCmd*>(cut.get());
    ASSERT_TRUE(polylineCut);
    cut->doit();
    cut->setDone(true);
    EXPECT_EQ(line->getPoints(), pts({ GKPoint(0, 0, 0), GKPoint(10, 0, 0), GKPoint(15, 0, 0) }));
    GKPolyline* right = polylineCut->getRightPiece();
    ASSERT_TRUE(right);
    EXPECT_NE(right->getId(), line->getId());
    EXPECT_EQ(right->getPoints(), pts({ GKPoint(15, 0, 0), GKPoint(20, 0, 0) }));
    EXPECT_EQ(right->getLayer(), layer);
    EXPECT_TRUE(layer->contains(right));

    cut->undoit();
    cut->setDone(false);
    EXPECT_EQ(line->nbPoints(), 3u);
    EXPECT_FALSE(layer->contains(right));
    EXPECT_EQ(model->getCatalog().find(right->getId()), nullptr);
    cut->doit();
    cut->setDone(true);
    EXPECT_EQ(polylineCut->getRightPiece(), right);
    EXPECT_EQ(model->getCatalog().find(right->getId()), right);

    GKGeoObject notAPolyline;
    GKPolylineCutCmd refused;
    EXPECT_FALSE(refused.init(&notAPolyline, GKPoint(), GKPoint(), true));
}

TEST_F(GKPolylineTest, CloneAndCopyCarryPointsSelectionAndPen)
{
    GKPolyline* line = newPolyline(pts({ A, B, C }));
    line->selectedPoint(2, true);
    line->setPenColor(Qt::green);
    std::unique_ptr<GKPolyline> copy(dynamic_cast<GKPolyline*>(line->clone()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getPoints(), line->getPoints());
    EXPECT_TRUE(copy->isPointSelected(2));
    EXPECT_EQ(copy->getPenColor(), QColor(Qt::green));

    GKPolyline target;
    target.setPenStyle(4);
    target.selectedPoint(0, false);
    GKPolyline plain;
    plain.setPoints(pts({ D }));
    target = plain;
    EXPECT_EQ(target.getPoints(), pts({ D }));
    EXPECT_FALSE(target.hasPen());
    EXPECT_EQ(target.getNbSelPoints(), 0u);
    GKPolyline copied(*line);
    EXPECT_EQ(copied.getPenColor(), QColor(Qt::green));
    EXPECT_TRUE(copied.isPointSelected(2));
}
