#include "kernel/commands/shapes/GKLayerDelCmd.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKSelection.h"
#include "kernel/core/GKSignalRouter.h"
#include "kernel/geometry/GKDrawStyle.h"
#include "kernel/geometry/GKLight.h"
#include "kernel/geometry/GKPoints.h"
#include "kernel/scene/GKImage.h"
#include "kernel/tests/geometry/LayerTestSupport.h"

#include <QSignalSpy>

namespace {
// An image that records how the layers drove its external data.
class RecordingImage : public GKImage
{
public:
    void restoreContent(bool force) override { restored.append(force); }
    bool unload() override
    {
        ++unloads;
        return true;
    }
    QVector<bool> restored;
    int unloads = 0;
};
} // namespace

class GKLayerTest : public LayerTest
{
};

TEST_F(GKLayerTest, ANewLayerIsEmptyAlwaysDrawnInMetresAndEditable)
{
    GKLayer* layer = looseLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getName(), "Untitled");
    EXPECT_EQ(layer->getDrawMode(), GKLayer::eAlwaysDraw);
    EXPECT_EQ(layer->getLevel(), 0u);
    EXPECT_EQ(layer->getUnits(), eGKSizeMeters);
    EXPECT_TRUE(layer->allowObjectsEdition());
    EXPECT_EQ(layer->getUTMZone(), 0);
    EXPECT_TRUE(layer->getNorthing());
    EXPECT_FALSE(layer->isExternal());
    EXPECT_TRUE(layer->getBBox().isUndefined());
}

TEST_F(GKLayerTest, ScaleRangeDecidesVisibility)
{
    GKLayer* layer = looseLayer();
    layer->setDrawScale(5000, 1000);
    EXPECT_EQ(layer->getFromScale(), 1000u);
    EXPECT_EQ(layer->getToScale(), 5000u);

    layer->setDrawMode(GKLayer::eDrawInScaleRange);
    const struct
    {
        double scale;
        bool visible;
    } cases[] = {{500, false}, {1000, true}, {3000, true}, {5000, true}, {6000, false}, {-1, true}};
    for (const auto& c : cases)
        EXPECT_EQ(layer->layerVisible(c.scale), c.visible) << c.scale;

    layer->setDrawMode(GKLayer::eNeverDraw);
    EXPECT_FALSE(layer->layerVisible(-1));

    // A hidden parent hides the layer whatever its own mode.
    GKLayer* parent = looseLayer();
    geo().add(parent, layer);
    layer->setDrawMode(GKLayer::eAlwaysDraw);
    EXPECT_TRUE(layer->layerVisible(3000));
    parent->setDrawMode(GKLayer::eNeverDraw);
    EXPECT_FALSE(layer->layerVisible(3000));
}

TEST_F(GKLayerTest, EditingAndStyleFollowTheTree)
{
    GKLayer* top = looseLayer();
    GKLayer* middle = looseLayer();
    GKLayer* bottom = looseLayer();
    geo().add(top, middle);
    geo().add(middle, bottom);

    bottom->setUseRotation(true);
    EXPECT_FALSE(bottom->allowObjectsEdition());
    EXPECT_TRUE(bottom->allowObjectsEditionRec());
    top->setAllowObjectsEdition(false);
    EXPECT_FALSE(bottom->allowObjectsEditionRec());

    GKDrawStyle wide;
    wide.setPenSize(4);
    GKDrawStyle topStyle;
    topStyle.setPenSize(9);
    top->setStyle(topStyle);
    middle->setStyle(wide);
    // Nobody uses a style: the top layer's own.
    EXPECT_EQ(bottom->getStyle().getPenSize(), 9.0f);
    middle->setUseStyle(true);
    EXPECT_EQ(bottom->getStyle().getPenSize(), 4.0f);
}

TEST_F(GKLayerTest, ALoopedParentChainEndsEveryWalk)
{
    GKLayer* a = looseLayer();
    GKLayer* b = looseLayer();
    geo().add(a, b);
    // A layer never goes under itself or its own sub-layer.
    geo().add(b, a);
    geo().add(a, a);
    EXPECT_TRUE(b->getLayers().isEmpty());
    EXPECT_EQ(a->getLayers().size(), 1);

    // Damaged parent pointers that loop.
    a->setLayer(b);
    a->setStyle(GKDrawStyle());
    EXPECT_EQ(&b->getStyle(), &b->getStyle());
    EXPECT_TRUE(b->allowObjectsEditionRec());
    EXPECT_TRUE(b->layerVisible(100));
    b->increaseTick();
    a->setLayer(nullptr);
}

TEST_F(GKLayerTest, UnitsConvertToAndFromMetres)
{
    GKLayer* layer = newLayer(eGKSizeFeet);
    EXPECT_DOUBLE_EQ(layer->toMeters(10.0), 3.048);
    EXPECT_DOUBLE_EQ(GKLayer::toMeters(eGKSizeMeters, 10.0), 10.0);
    const GKPoint back = layer->fromMeters(GKPoint(3.048, 3.048, 7));
    EXPECT_NEAR(back.x, 10, 1e-12);
    EXPECT_NEAR(back.y, 10, 1e-12);
    EXPECT_EQ(back.z, 7);

    GKPoints in;
    in.append(GKPoint(10, 20, 0));
    in.append(GKPoint(0, 100, 1));
    GKPoints out;
    out.append(GKPoint());
    layer->toMeters(in, out);
    ASSERT_EQ(out.size(), 2);
    EXPECT_NEAR(out[1].y, 30.48, 1e-9);

    GKDPoint* point = newPoint();
    geo().add(layer, point);
    const unsigned int tick = point->getTick();
    layer->setUnits(eGKSizeMeters);
    EXPECT_EQ(point->getTick(), tick + 1);
    EXPECT_EQ(layer->fromMeters(GKPoint(1, 2, 3)), GKPoint(1, 2, 3));
}

TEST_F(GKLayerTest, ContentsAreAnnouncedAndKeptInOrder)
{
    GKLayer* layer = newLayer();
    GKLayer* other = newLayer();
    GKLayer* sub = looseLayer();
    GKDPoint* a = newPoint();
    GKDPoint* b = newPoint();
    GKDPoint* c = newPoint();
    GKDPoint* onTop = newPoint();
    a->addTopObject(onTop);
    GKSignalRouter& router = model->getSignalRouter();
    QSignalSpy added(&router, &GKSignalRouter::objectAddedInLayer);
    QSignalSpy removed(&router, &GKSignalRouter::objectRemovedInLayer);
    QSignalSpy moved(&router, &GKSignalRouter::objectMovedToNewLayer);
    QVector<GKLayer*> addedTo;
    QObject::connect(&router, &GKSignalRouter::objectAddedInLayer,
                     [&addedTo](GKLayer* l, GKGeoObject*, GKGeoObject*) { addedTo.append(l); });

    geo().add(layer, sub);
    geo().add(layer, sub);
    EXPECT_EQ(layer->getLayers().size(), 1);
    EXPECT_EQ(sub->getLayer(), layer);
    EXPECT_TRUE(layer->contains(sub));

    geo().add(layer, a);
    EXPECT_EQ(layer->getObjects(), (QList<GKGeoObject*>{a, onTop}));
    geo().add(layer, b);
    geo().add(layer, b);
    EXPECT_EQ(layer->getObjects().count(b), 2);
    EXPECT_EQ(added.count(), 4);
    EXPECT_EQ(addedTo, (QVector<GKLayer*>{layer, layer, layer, layer}));

    geo().remove(layer, b);
    geo().remove(layer, b);
    EXPECT_FALSE(geo().remove(layer, b));
    EXPECT_FALSE(geo().remove(layer, c));
    EXPECT_FALSE(geo().remove(nullptr, a));
    EXPECT_EQ(removed.count(), 2);

    // Moving carries what is stacked on the object.
    geo().changeLayer(layer, other, a);
    EXPECT_EQ(a->getLayer(), other);
    EXPECT_EQ(onTop->getLayer(), other);
    EXPECT_TRUE(layer->getObjects().isEmpty());
    EXPECT_EQ(other->getObjects(), (QList<GKGeoObject*>{a, onTop}));
    EXPECT_EQ(moved.count(), 2);
    // Without a destination nothing moves.
    geo().changeLayer(other, nullptr, a);
    EXPECT_EQ(a->getLayer(), other);
    EXPECT_EQ(layer->nbObjects(false), 0u);
    EXPECT_EQ(geo().nbObjects(), 2u);
}

TEST_F(GKLayerTest, SelectedObjectsLeaveTheSelectionWithTheirLayer)
{
    GKLayer* layer = newLayer();
    GKDPoint* a = newPoint();
    geo().add(layer, a);
    geo().getSelection().select(a);
    ASSERT_TRUE(a->isSelected());
    EXPECT_TRUE(geo().remove(layer, a));
    EXPECT_FALSE(a->isSelected());
    EXPECT_EQ(geo().getSelection().size(), 0u);
}

TEST_F(GKLayerTest, RemovingByTypeTakesStackedObjectsAlong)
{
    GKLayer* layer = newLayer();
    GKLayer* sub = looseLayer();
    geo().add(layer, sub);
    GKDPoint* a = newPoint();
    GKDPoint* onTop = newPoint();
    GKDPoint* deep = newPoint();
    a->addTopObject(onTop);
    geo().add(layer, a);
    geo().add(sub, deep);
    geo().getSelection().select(deep);
    QSignalSpy all(&model->getSignalRouter(), &GKSignalRouter::allObjectsRemoved);

    geo().removeAllObjects(model->getType("GKGeoObject"), false);
    // Exactly that type only, but a point on a geo object goes with it.
    EXPECT_EQ(layer->getObjects(), (QList<GKGeoObject*>{a}));
    geo().removeAllObjects(model->getType("GKGeoObject"), true);
    EXPECT_TRUE(layer->getObjects().isEmpty());
    EXPECT_TRUE(sub->getObjects().isEmpty());
    EXPECT_FALSE(deep->isSelected());
    EXPECT_EQ(all.count(), 2);
    geo().removeAllObjects(nullptr, true);
    EXPECT_EQ(all.count(), 2);
}

TEST_F(GKLayerTest, BinaryRecordReadsBack)
{
    GKLayer* layer = newLayer(eGKSizeFeet);
    GKLayer* sub = looseLayer();
    geo().add(layer, sub);
    GKDPoint* point = newPoint(1, 2, 3);
    geo().add(layer, point);
    layer->setInternalName("roads");
    geo().setLayerLevel(layer, 42);
    layer->setDrawMode(GKLayer::eDrawInScaleRange);
    layer->setDrawScale(100, 900);
    layer->setAllowObjectsEdition(false);
    layer->setUseStyle(true);
    GKDrawStyle style;
    style.setPen(QPen(Qt::red));
    style.setBrush(QBrush(Qt::blue));
    style.setPenSize(2.5f);
    style.setPenSizeUnits(eGKSizeMeters);
    layer->setStyle(style);
    layer->setUTMZone(31, false);
    layer->setCS("WGS84");

    const QByteArray data = write(layer);
    GKLayer* copy = looseLayer();
    GKDataStream in(data);
    read(in, copy);
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(copy->getInternalName(), "roads");
    EXPECT_EQ(copy->getLayers(), (QList<GKLayer*>{sub}));
    EXPECT_EQ(copy->getObjects(), (QList<GKGeoObject*>{point}));
    EXPECT_EQ(copy->getLevel(), 42u);
    EXPECT_EQ(copy->getUnits(), eGKSizeFeet);
    EXPECT_EQ(copy->getDrawMode(), GKLayer::eDrawInScaleRange);
    EXPECT_EQ(copy->getFromScale(), 100u);
    EXPECT_EQ(copy->getToScale(), 900u);
    EXPECT_FALSE(copy->allowObjectsEdition());
    EXPECT_TRUE(copy->getUseStyle());
    EXPECT_EQ(copy->getStyle().getPen().color(), QColor(Qt::red));
    EXPECT_EQ(copy->getStyle().getBrush().color(), QColor(Qt::blue));
    EXPECT_EQ(copy->getStyle().getPenSize(), 2.5f);
    EXPECT_EQ(copy->getUTMZone(), 31);
    EXPECT_FALSE(copy->getNorthing());
    EXPECT_EQ(copy->getCS(), "WGS84");

    // Before version 1002 there is no geographic reference: zone 0, north.
    const QByteArray old = write(layer, {{"GKLayer", 1001}});
    GKLayer* oldCopy = looseLayer();
    GKDataStream oldIn(old);
    read(oldIn, oldCopy, {{"GKLayer", 1001}});
    EXPECT_EQ(oldCopy->getUTMZone(), 0);
    EXPECT_TRUE(oldCopy->getNorthing());
    EXPECT_TRUE(oldCopy->getCS().isEmpty());

    // A cut record stops cleanly.
    GKLayer* cut = looseLayer();
    GKDataStream shortIn(data.left(data.size() / 2));
    read(shortIn, cut);
    EXPECT_NE(shortIn.status(), QDataStream::Ok);
}

TEST_F(GKLayerTest, ExternalLayersLockTheirObjectsAndListNone)
{
    GKExternalLayer* layer = newExternalLayer();
    geo().add(nullptr, layer);
    GKDPoint* point = newPoint();
    geo().add(layer, point);
    EXPECT_TRUE(layer->isExternal());
    EXPECT_EQ(point->getLock(), GKObject::eNoModificationNoDeletion);
    EXPECT_FALSE(point->canBeModified());
    layer->setLocation("/data/roads.shp");
    layer->setCodecName("UTF-8");
    layer->setAutoRestore(true);

    const QByteArray data = write(layer);
    GKExternalLayer* copy = newExternalLayer();
    GKDataStream in(data);
    read(in, copy);
    EXPECT_TRUE(in.atEnd());
    EXPECT_TRUE(copy->getObjects().isEmpty());
    EXPECT_EQ(copy->getLocation(), "/data/roads.shp");
    EXPECT_EQ(copy->getCodecName(), "UTF-8");
    EXPECT_TRUE(copy->getAutoRestore());

    // The first version had no codec name.
    GKExternalLayer* old = newExternalLayer();
    GKDataStream oldIn(write(layer, {{"GKExternalLayer", 1000}}));
    read(oldIn, old, {{"GKExternalLayer", 1000}});
    EXPECT_TRUE(old->getCodecName().isEmpty());
    EXPECT_EQ(old->getLocation(), "/data/roads.shp");

    EXPECT_EQ(layer->getDataValueString(GKExternalLayer::pathAtt), "/data/roads.shp");
    layer->setDataValue(GKExternalLayer::autoRestoreAtt, false);
    EXPECT_FALSE(layer->getDataValueBool(GKExternalLayer::autoRestoreAtt));
    EXPECT_FALSE(layer->getDataValueBool(GKExternalLayer::restoredAtt));
    EXPECT_FALSE(GKExternalLayer::pathAtt->isEditable());
}

TEST_F(GKLayerTest, ExternalDataReachesImagesOfTheWholeTree)
{
    GKLayer* layer = newLayer();
    GKLayer* sub = looseLayer();
    geo().add(layer, sub);
    RecordingImage image;
    geo().add(sub, &image);
    const unsigned int tick = layer->getTick();
    layer->restoreExternalData();
    layer->unloadExternalData();
    EXPECT_EQ(image.restored, QVector<bool>{false});
    EXPECT_EQ(image.unloads, 1);
    EXPECT_GT(layer->getTick(), tick);
    geo().remove(sub, &image);
}

TEST_F(GKLayerTest, ColumnsReadAndWriteTheLayer)
{
    GKLayer* layer = newLayer();
    layer->setDataValue(GKLayer::utmZoneAtt, 17);
    layer->setDataValue(GKLayer::levelAtt, 7);
    EXPECT_EQ(layer->getUTMZone(), 17);
    EXPECT_EQ(layer->getDataValueInt(GKLayer::utmZoneAtt), 17);
    EXPECT_EQ(layer->getLevel(), 7u);
    EXPECT_EQ(layer->getDataValueInt(GKLayer::levelAtt), 7);
    layer->setDataValue(GKLayer::allowEditingAtt, false);
    EXPECT_FALSE(layer->getDataValueBool(GKLayer::allowEditingAtt));
    layer->setDataValue(GKLayer::allowEditingAtt, true);
    layer->setUseScale(true);
    EXPECT_FALSE(layer->getDataValueBool(GKLayer::allowEditingAtt));
    EXPECT_EQ(layer->getDataValueInt(nullptr), 0);
    ASSERT_NE(model->getColumn("GKLayer::projection"), nullptr);
    EXPECT_EQ(model->getColumn("GKLayer::projection")->getStoreType(), GKColumn::eExternal);
    // The factory makes the geo objects' layer column refer to layers.
    EXPECT_EQ(model->getColumn("GKGeoObject::layerAtt")->getObjectType(), model->getType("GKLayer"));
}

TEST_F(GKLayerTest, ObjectsOfALockedLayerFollowTheirParent)
{
    GKLayer* parent = looseLayer();
    GKLayer* layer = looseLayer();
    geo().add(parent, layer);
    layer->setLock(GKObject::eNoModification);
    EXPECT_TRUE(layer->canBeModified());
    parent->setUseTranslation(true);
    EXPECT_FALSE(layer->canBeModified());
}

TEST_F(GKLayerTest, XMLFormReadsBackWithoutUnsetFlags)
{
    GKLayer* layer = newLayer();
    GKLayer* sub = looseLayer();
    geo().add(layer, sub);
    GKDPoint* point = newPoint();
    geo().add(layer, point);
    layer->setInternalName("a<b");
    layer->setLevel(5);
    layer->setUnits(eGKSizeFeet);
    layer->setDrawMode(GKLayer::eDrawInScaleRange);
    layer->setDrawScale(10, 20);
    GKDrawStyle style;
    style.setPenSize(1.5f);
    style.setPenSizeUnits(eGKSizeMeters);
    layer->setStyle(style);

    GKTextStream stream;
    QDomDocument document;
    QDomElement element = writeXML(layer, stream, document);
    const QString text = GKTextStreamTestAccess::buffer(stream);
    EXPECT_TRUE(text.contains("<internalName>a&lt;b</internalName>"));
    EXPECT_TRUE(text.contains("<allowObjectEdition/>"));
    EXPECT_FALSE(text.contains("<useStyle/>"));
    EXPECT_TRUE(text.contains(QString("<layers>\n<layer id='%1'/>\n</layers>").arg(sub->getId())));
    EXPECT_TRUE(text.contains(QString("<objs>\n<obj id='%1'/>\n</objs>").arg(point->getId())));
    EXPECT_TRUE(text.contains("<style>\n<penSize>1.5</penSize>\n<penSizeUnits>2</penSizeUnits>\n</style>"));

    GKTextStreamTestAccess::addObject(stream, sub->getId(), sub);
    GKTextStreamTestAccess::addObject(stream, point->getId(), point);
    GKTextStreamTestAccess::addObject(stream, layer->getId(), layer);
    GKLayer* copy = looseLayer();
    copy->setUseStyle(true);
    GKDrawStyle red;
    red.setPen(QPen(Qt::red));
    copy->setStyle(red);
    copy->restoreXML(stream, element);
    EXPECT_EQ(copy->getInternalName(), "a<b");
    EXPECT_EQ(copy->getLevel(), 5u);
    EXPECT_EQ(copy->getUnits(), eGKSizeFeet);
    EXPECT_EQ(copy->getDrawMode(), GKLayer::eDrawInScaleRange);
    EXPECT_EQ(copy->getToScale(), 20u);
    EXPECT_TRUE(copy->allowObjectsEdition());
    EXPECT_FALSE(copy->getUseStyle());
    EXPECT_EQ(copy->getStyle().getPenSize(), 1.5f);
    // The XML form keeps the current pen.
    EXPECT_EQ(copy->getStyle().getPen().color(), QColor(Qt::red));
    EXPECT_EQ(copy->getObjects(), (QList<GKGeoObject*>{point}));
    EXPECT_EQ(copy->getLayers(), (QList<GKLayer*>{sub}));
    // A layer without a parent enters the map as a top-level layer.
    EXPECT_TRUE(geo().getLayers().contains(copy));

    QDomDocument bare;
    bare.setContent(QString("<object><level>3</level></object>"));
    QDomElement bareElement = bare.documentElement();
    GKLayer* plain = looseLayer();
    plain->restoreXML(stream, bareElement);
    EXPECT_FALSE(plain->allowObjectsEdition());
    EXPECT_FALSE(plain->getUseStyle());
}

TEST_F(GKLayerTest, DrawStyleKeepsPenAndBrushInBinaryOnly)
{
    GKDrawStyle style;
    EXPECT_EQ(style.getPen().color(), QColor(Qt::black));
    EXPECT_EQ(style.getPen().style(), Qt::SolidLine);
    EXPECT_EQ(style.getPen().capStyle(), Qt::SquareCap);
    EXPECT_EQ(style.getPen().joinStyle(), Qt::BevelJoin);
    EXPECT_EQ(style.getBrush().style(), Qt::NoBrush);

    QByteArray data;
    {
        GKDataStream out(&data, QIODevice::WriteOnly);
        style.store(out);
    }
    GKDrawStyle copy;
    copy.setPen(QPen(Qt::green));
    copy.setPenSize(3);
    GKDataStream in(data);
    copy.restore(in);
    EXPECT_EQ(copy.getPen().color(), QColor(Qt::black));
    EXPECT_EQ(copy.getPen().style(), Qt::SolidLine);
    EXPECT_EQ(copy.getPen().capStyle(), Qt::SquareCap);
    EXPECT_EQ(copy.getPen().joinStyle(), Qt::BevelJoin);
    EXPECT_EQ(copy.getPen().widthF(), 0.0);
    EXPECT_EQ(copy.getBrush().style(), Qt::NoBrush);
    EXPECT_EQ(copy.getPenSize(), 0.0f);
    EXPECT_EQ(copy.getPenSizeUnits(), eGKSizePixels);
}

TEST_F(GKLayerTest, ALightNeverChangesTheWorld)
{
    auto* light = create<GKLight>("GKLight");
    ASSERT_NE(light, nullptr);
    EXPECT_TRUE(light->getBBox().isUndefined());
    EXPECT_EQ(light->getDelCmd(), nullptr);
    QSignalSpy resized(&geo(), &GKGeoModel::resized);
    geo().add(newLayer(), light);
    EXPECT_EQ(resized.count(), 0);
    EXPECT_EQ(geo().getWorld().width(), 2500.0);
}

TEST_F(GKLayerTest, DeletingALayerIsUndoable)
{
    GKLayer* layer = newLayer();
    geo().setActiveLayer(layer);
    model->getCommander().addCommand(layer->getDelCmd());
    EXPECT_FALSE(geo().getLayers().contains(layer));
    EXPECT_EQ(geo().getActiveLayer(false), nullptr);
    model->getCommander().undoCommand();
    EXPECT_TRUE(geo().getLayers().contains(layer));
    EXPECT_EQ(geo().getActiveLayer(false), layer);
}
