#include "kernel/geometry/GKPolygon.h"
#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/commands/shapes/GKPolygonCutCmd.h"
#include "kernel/commands/shapes/GKPolylineDeleteVertexCmd.h"
#include "kernel/core/GKObjectConnection.h"
#include "kernel/geometry/GKDPoint.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"
#include "kernel/scene/GKTextureApplied.h"
#include "kernel/tests/geometry/GeoObjectTestSupport.h"
#include "kernel/tests/geometry/GeometryTestUtils.h"

#include <QMimeData>

#include <memory>

namespace {
GKPoints square(double x0, double y0, double x1, double y1)
{
    return pts({ GKPoint(x0, y0, 0), GKPoint(x0, y1, 0), GKPoint(x1, y1, 0), GKPoint(x1, y0, 0) });
}
} // namespace

class GKPolygonTest : public GeoObjectTest
{
protected:

    GKPolygon* newPolygon(const GKPoints& points)
    {
        auto* polygon = create<GKPolygon>("GKPolygon");
        polygon->setPoints(points);
        return polygon;
    }

    GKSection* newSection(const GKPoint& from, const GKPoint& to, double width = 4.0)
    {
        auto* section = create<GKSection>("GKSection");
        section->setFromPoints(pts({ from, to }), GKBezierCurve::eSegment);
        // One lane as wide as the section.
        section->getLanes().resize(1);
        section->setLaneWidth(float(width));
        return section;
    }

    /// A node joining the two sections through one straight turning along the given points.
    GKNode* newNode(GKSection* from, GKSection* to, const GKPoints& turningPoints)
    {
        auto* node = create<GKNode>("GKNode");
        auto* turning = create<GKTurning>("GKTurning");
        // The connection draws a straight curve between the sections: the given one replaces it.
        turning->setConnection(from, to);
        turning->setFromPoints(turningPoints, GKBezierCurve::eSegment);
        node->addTurning(turning);
        return node;
    }

    GKDPoint* newPoint(double x, double y)
    {
        auto* point = create<GKDPoint>("GKDPoint");
        point->setPosition(GKPoint(x, y, 0));
        return point;
    }
};

TEST_F(GKPolygonTest, BrushAndTexturesComeIntoBeingOnFirstUse)
{
    GKPolygon* polygon = newPolygon(square(0, 0, 1, 1));
    EXPECT_FALSE(polygon->hasBrush());
    EXPECT_FALSE(polygon->isFilled());
    EXPECT_EQ(polygon->getBrushColor(), QColor(Qt::black));
    EXPECT_EQ(polygon->getBrushStyle(), 0);
    EXPECT_TRUE(polygon->getTopTexture().isEmpty());

    const unsigned int tick = polygon->getTick();
    polygon->setTopTexture("grass.png", 2, 3);
    EXPECT_EQ(polygon->getTick(), tick + 1);
    EXPECT_TRUE(polygon->hasBrush());
    EXPECT_FALSE(polygon->isFilled());
    EXPECT_EQ(polygon->getTopTexture(), GKTextureApplied("grass.png", 2, 3));
    EXPECT_TRUE(polygon->getBottomTexture().isEmpty());

    GKTextStream stream;
    polygon->storeXML(stream);
    EXPECT_TRUE(GKTextStreamTestAccess::buffer(stream).contains(
        "<brushColor>#000000</brushColor>\n<brushStyle>0</brushStyle>\n<topTexture>\n"));
    EXPECT_TRUE(GKTextStreamTestAccess::buffer(stream).contains("<bottomTexture>\n"));

    polygon->setBrushStyle(1);
    EXPECT_TRUE(polygon->isFilled());
    EXPECT_EQ(polygon->getTick(), tick + 1);

    polygon->setDataValue(GKPolygon::brushStyleAttr, 5);
    polygon->setDataValue(GKPolygon::brushColorAttr, QColor(Qt::red));
    EXPECT_EQ(polygon->getDataValueInt(GKPolygon::brushStyleAttr), 5);
    bool owned = false;
    std::unique_ptr<QVariant> color(polygon->getDataValue(GKPolygon::brushColorAttr, &owned));
    EXPECT_TRUE(owned);
    EXPECT_EQ(color->value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(GKPolygon::brushStyleAttr->getEnumStrings().value(2), "94% Fill");
}

TEST_F(GKPolygonTest, RecordKeepsABrushOnlyWhenItDiffersFromTheDefault)
{
    GKPolygon* plain = newPolygon(square(0, 0, 1, 1));
    GKPolygon* textured = newPolygon(square(0, 0, 2, 2));
    textured->setBottomTexture("road.png", 4, 1);
    for (GKPolygon* original : { plain, textured }) {
        const QByteArray data = write(original);
        GKPolygon* copy = newPolygon(GKPoints());
        copy->setBrushColor(Qt::blue);
        GKDataStream in(data);
        read(in, copy);
        EXPECT_EQ(in.status(), QDataStream::Ok);
        EXPECT_TRUE(in.atEnd());
        EXPECT_EQ(copy->getPoints(), original->getPoints());
        EXPECT_EQ(copy->hasBrush(), original->hasBrush());
        EXPECT_EQ(copy->getBottomTexture(), original->getBottomTexture());
        EXPECT_FALSE(in.isAnInvalidRestoredObject(copy->getId()));
    }

    // Version 1000 carries the colour and the style but no texture.
    QByteArray old;
    {
        GKDataStream out(&old, QIODevice::WriteOnly);
        prepare(out);
        plain->GKPolyline::store(out);
        out << QColor(Qt::green) << qint32(1);
    }
    GKPolygon* copy = newPolygon(GKPoints());
    GKDataStream oldIn(old);
    read(oldIn, copy, { { "GKPolygon", 1000 } });
    EXPECT_TRUE(oldIn.atEnd());
    EXPECT_EQ(copy->getBrushColor(), QColor(Qt::green));
    EXPECT_TRUE(copy->isFilled());
    EXPECT_TRUE(copy->getTopTexture().isEmpty());

    // Fewer than three points make the polygon invalid for the reader.
    GKPolygon* line = newPolygon(pts({ GKPoint(0, 0, 0), GKPoint(1, 0, 0) }));
    const QByteArray short_ = write(line);
    GKPolygon* shortCopy = newPolygon(GKPoints());
    GKDataStream shortIn(short_);
    read(shortIn, shortCopy);
    EXPECT_TRUE(shortIn.isAnInvalidRestoredObject(shortCopy->getId()));
}

TEST_F(GKPolygonTest, UnknownColourModelsMarkTheRecordDamaged)
{
    GKPolygon* plain = newPolygon(square(0, 0, 1, 1));
    for (qint8 colourModel : { qint8(-1), qint8(6), qint8(100) }) {
        QByteArray data;
        {
            GKDataStream out(&data, QIODevice::WriteOnly);
            prepare(out);
            plain->GKPolyline::store(out);
            QDataStream& raw = out;
            raw << colourModel << quint16(0xFFFF) << quint16(1) << quint16(2) << quint16(3) << quint16(0)
                << qint32(1);
        }
        GKPolygon* copy = newPolygon(GKPoints());
        GKDataStream in(data);
        read(in, copy, { { "GKPolygon", 1000 } });
        EXPECT_EQ(in.status(), QDataStream::ReadCorruptData) << int(colourModel);
        EXPECT_EQ(copy->getBrushColor().spec(), QColor::Rgb) << int(colourModel);
    }
}

TEST_F(GKPolygonTest, XMLFormReadsBackTheBrush)
{
    GKPolygon* polygon = newPolygon(square(0, 0, 1, 1));
    polygon->setBrushColor(QColor("#123456"));
    polygon->setBrushStyle(9);
    polygon->setTopTexture("top.png", 1, 2);
    GKTextStream stream;
    QDomDocument document;
    QDomElement element = writeXML(polygon, stream, document);
    GKPolygon* copy = newPolygon(GKPoints());
    copy->restoreXML(stream, element);
    EXPECT_EQ(copy->getPoints(), polygon->getPoints());
    EXPECT_EQ(copy->getBrushColor(), QColor("#123456"));
    EXPECT_EQ(copy->getBrushStyle(), 9);
    EXPECT_EQ(copy->getTopTexture(), GKTextureApplied("top.png", 1, 2));

    GKPolygon* bare = newPolygon(square(0, 0, 1, 1));
    GKTextStream bareStream;
    QDomDocument bareDocument;
    QDomElement bareElement = writeXML(bare, bareStream, bareDocument);
    EXPECT_FALSE(GKTextStreamTestAccess::buffer(bareStream).contains("brush"));
    GKPolygon* bareCopy = newPolygon(GKPoints());
    bareCopy->restoreXML(bareStream, bareElement);
    EXPECT_FALSE(bareCopy->hasBrush());
}

TEST_F(GKPolygonTest, DeletionKeepsAtLeastThreeVertices)
{
    struct Case
    {
        GKPoints points;
        QVector<unsigned int> selected;
        bool vertexCommand;
    };
    const GKPoints triangle = pts({ GKPoint(0, 0, 0), GKPoint(1, 0, 0), GKPoint(0, 1, 0) });
    const Case cases[] = {
        { square(0, 0, 1, 1), { 1 }, true },
        { square(0, 0, 1, 1), { 1, 2 }, false },
        { square(0, 0, 1, 1), {}, false },
        { triangle, { 0 }, false },
    };
    for (const Case& c : cases) {
        GKPolygon* polygon = newPolygon(c.points);
        for (unsigned int i : c.selected)
            polygon->selectedPoint(i, true);
        std::unique_ptr<GKObjectDelCmd> command(polygon->getDelCmd());
        EXPECT_EQ(dynamic_cast<GKPolylineDeleteVertexCmd*>(command.get()) != nullptr, c.vertexCommand)
            << c.points.size() << " " << c.selected.size();
    }
}

TEST_F(GKPolygonTest, CutAlongALineMakesTwoPolygons)
{
    GKLayer* layer = newLayer();
    GKPolygon* polygon = newPolygon(square(0, 0, 10, 10));
    polygon->setBrushStyle(1);
    model->getGeoModel().add(layer, polygon);
    EXPECT_EQ(polygon->getCutCmd(GKPoint(5, -5, 0), GKPoint(5, 5, 0), true), nullptr);

    std::unique_ptr<GKGeoObjectCutCmd> cut(polygon->getCutCmd(GKPoint(5, -5, 0), GKPoint(5, 15, 0), true));
    auto* polygonCut = dynamic_cast<GKPolygonCutCmd*>(cut.get());
    ASSERT_TRUE(polygonCut);
    cut->doit();
    cut->setDone(true);
    GKPolygon* other = polygonCut->getNewPolygon();
    ASSERT_TRUE(other);
    EXPECT_EQ(polygon->getPoints(),
        pts({ GKPoint(0, 0, 0), GKPoint(0, 10, 0), GKPoint(5, 10, 0), GKPoint(5, 0, 0) }));
    EXPECT_EQ(other->getPoints(),
        pts({ GKPoint(5, 10, 0), GKPoint(10, 10, 0), GKPoint(10, 0, 0), GKPoint(5, 0, 0) }));
    EXPECT_TRUE(other->isFilled());
    EXPECT_TRUE(layer->contains(other));

    cut->undoit();
    cut->setDone(false);
    EXPECT_EQ(polygon->getPoints(), square(0, 0, 10, 10));
    EXPECT_FALSE(layer->contains(other));
}

TEST_F(GKPolygonTest, TextureDataCanBeDropped)
{
    GKPolygon polygon;
    QMimeData data;
    data.setData("text/plain", "x");
    EXPECT_FALSE(polygon.canDecode(&data));
    data.setData("application/vemora-rx texture", "grass");
    EXPECT_TRUE(polygon.canDecode(&data));
    EXPECT_FALSE(polygon.canDecode(nullptr));
}

TEST_F(GKPolygonTest, TheClosingEdgeCountsForContainment)
{
    // Only the edge from the last point back to the first crosses the region.
    GKPolygon polygon;
    polygon.setPoints(pts({ GKPoint(5, -5, 0), GKPoint(20, -5, 0), GKPoint(20, 15, 0), GKPoint(5, 15, 0) }));
    const GKPoints region = square(0, 0, 10, 10);
    GKPolyline open;
    open.setPoints(polygon.getPoints());
    EXPECT_EQ(open.getContainedWay(region, GKBBox(region)), GKGeoObject::eOutside);
    EXPECT_EQ(polygon.getContainedWay(region, GKBBox(region)), GKGeoObject::ePartiallyInside);
}

TEST_F(GKPolygonTest, ClassificationFindsNetworkAndOtherObjects)
{
    GKLayer* layer = newLayer();
    GKPolygon* area = newPolygon(square(0, 0, 100, 100));
    model->getGeoModel().add(layer, area);

    GKSection* lastInside = newSection(GKPoint(-50, 50, 0), GKPoint(50, 50, 0));
    GKSection* crossing = newSection(GKPoint(-50, 20, 0), GKPoint(150, 20, 0));
    GKSection* inside = newSection(GKPoint(10, 10, 0), GKPoint(20, 10, 0));
    GKDPoint* onInside = newPoint(15, 10);
    inside->addTopObject(onInside);
    GKDPoint* onCrossing = newPoint(-40, 20);
    crossing->addTopObject(onCrossing);
    // A node whose turning lies inside brings both its sections, which lie outside.
    GKSection* farIn = newSection(GKPoint(-90, 80, 0), GKPoint(-60, 80, 0));
    GKSection* farOut = newSection(GKPoint(160, 80, 0), GKPoint(190, 80, 0));
    GKNode* node = newNode(farIn, farOut, pts({ GKPoint(45, 80, 0), GKPoint(55, 80, 0) }));
    GKSection* edgeIn = newSection(GKPoint(-90, 95, 0), GKPoint(-60, 95, 0));
    GKSection* edgeOut = newSection(GKPoint(160, 95, 0), GKPoint(190, 95, 0));
    GKNode* edgeNode = newNode(edgeIn, edgeOut, pts({ GKPoint(95, 95, 0), GKPoint(105, 95, 0) }));

    GKDPoint* pointInside = newPoint(30, 30);
    GKDPoint* pointOutside = newPoint(200, 200);
    GKPolygon* around = newPolygon(square(-10, -10, 110, 110));
    GKDPoint* connectedToFound = newPoint(300, 300);
    auto* toInside = new GKObjectConnection();
    toInside->setConnectionObject(inside);
    connectedToFound->addConnection(toInside);
    GKDPoint* connectedElsewhere = newPoint(400, 400);
    auto* toCrossing = new GKObjectConnection();
    toCrossing->setConnectionObject(crossing);
    connectedElsewhere->addConnection(toCrossing);

    const QSet<GKGeoObject*> network = area->classifyObjects(GKPolygon::eNetworkObjects, nullptr);
    EXPECT_EQ(network, (QSet<GKGeoObject*> { lastInside, inside, onInside, node, farIn, farOut }));

    // Every other geo object is judged by its box (turnings too); the area's own outline is left aside.
    QSet<GKGeoObject*> all = area->classifyObjects(GKPolygon::eAllObjects, nullptr);
    all.remove(area);
    EXPECT_EQ(all - network,
        (QSet<GKGeoObject*> { pointInside, around, connectedToFound, node->getTurnings().at(0),
            edgeNode->getTurnings().at(0) }));
    EXPECT_FALSE(all.contains(crossing));
    EXPECT_FALSE(all.contains(onCrossing));
    EXPECT_FALSE(all.contains(edgeNode));
    EXPECT_FALSE(all.contains(pointOutside));
    EXPECT_FALSE(all.contains(connectedElsewhere));
    EXPECT_FALSE(all.contains(layer));

    // With a layer only its objects are taken.
    model->getGeoModel().add(layer, pointInside);
    QSet<GKGeoObject*> inLayer = area->classifyObjects(GKPolygon::eAllObjects, layer);
    inLayer.remove(area);
    EXPECT_EQ(inLayer, QSet<GKGeoObject*> { pointInside });
}

TEST_F(GKPolygonTest, SectionsEnterAndLeaveTheArea)
{
    GKPolygon* area = newPolygon(square(0, 0, 100, 100));
    const auto gates = [area](GKSection* section) {
        return QPair<bool, bool>(area->isSectionEntranceGate(section), area->isSectionExitGate(section));
    };
    using Gates = QPair<bool, bool>;

    GKSection* entering = newSection(GKPoint(-50, 50, 0), GKPoint(50, 50, 0));
    EXPECT_EQ(gates(entering), Gates(true, false));
    GKSection* leaving = newSection(GKPoint(50, 60, 0), GKPoint(150, 60, 0));
    EXPECT_EQ(gates(leaving), Gates(false, true));
    GKSection* within = newSection(GKPoint(10, 10, 0), GKPoint(20, 10, 0));
    EXPECT_EQ(gates(within), Gates(true, true));
    GKSection* away = newSection(GKPoint(-50, -50, 0), GKPoint(-10, -50, 0));
    EXPECT_EQ(gates(away), Gates(false, false));

    // An outside section whose end node straddles the outline enters the area there.
    GKSection* beyond = newSection(GKPoint(50, 50, 0), GKPoint(60, 50, 0));
    newNode(away, beyond, pts({ GKPoint(-10, -50, 0), GKPoint(50, 50, 0) }));
    EXPECT_EQ(gates(away), Gates(true, false));
    // A section inside with an origin node is no entrance.
    EXPECT_EQ(gates(beyond), Gates(false, true));

    // A crossing section from an origin node that lies outside still enters; from one that straddles, not.
    GKSection* feeder = newSection(GKPoint(-90, 30, 0), GKPoint(-80, 30, 0));
    GKSection* entry = newSection(GKPoint(-70, 30, 0), GKPoint(30, 30, 0));
    newNode(feeder, entry, pts({ GKPoint(-80, 30, 0), GKPoint(-70, 30, 0) }));
    EXPECT_TRUE(area->isSectionEntranceGate(entry));
    GKSection* straddlingFeeder = newSection(GKPoint(-90, 70, 0), GKPoint(40, 70, 0));
    GKSection* secondEntry = newSection(GKPoint(-70, 75, 0), GKPoint(30, 75, 0));
    newNode(straddlingFeeder, secondEntry, pts({ GKPoint(40, 70, 0), GKPoint(-70, 75, 0) }));
    EXPECT_FALSE(area->isSectionEntranceGate(secondEntry));

    // A node wholly inside contradicts a section lying wholly outside: no gate.
    GKSection* outsideToInside = newSection(GKPoint(-50, -20, 0), GKPoint(-10, -20, 0));
    GKSection* insideA = newSection(GKPoint(10, 20, 0), GKPoint(20, 20, 0));
    GKSection* insideB = newSection(GKPoint(30, 20, 0), GKPoint(40, 20, 0));
    GKNode* insideNode = newNode(insideA, insideB, pts({ GKPoint(20, 20, 0), GKPoint(30, 20, 0) }));
    outsideToInside->setDestination(insideNode);
    EXPECT_FALSE(area->isSectionEntranceGate(outsideToInside));
    EXPECT_FALSE(area->isSectionEntranceGate(nullptr));
}

TEST_F(GKPolygonTest, NodeInsideNeedsATurningWhollyInside)
{
    GKPolygon* area = newPolygon(square(0, 0, 100, 100));
    GKSection* a = newSection(GKPoint(80, 50, 0), GKPoint(95, 50, 0));
    GKSection* b = newSection(GKPoint(105, 50, 0), GKPoint(120, 50, 0));
    GKNode* crossingNode = newNode(a, b, pts({ GKPoint(95, 50, 0), GKPoint(105, 50, 0) }));
    EXPECT_FALSE(area->isNodeInside(crossingNode));
    auto* bare = create<GKNode>("GKNode");
    EXPECT_FALSE(area->isNodeInside(bare));
    EXPECT_FALSE(area->isNodeInside(nullptr));
}
