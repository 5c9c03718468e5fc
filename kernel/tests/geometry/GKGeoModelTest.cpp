#include "kernel/core/GKFolder.h"
#include "kernel/geometry/GKBezierCurve.h"
#include "kernel/scene/GKViewBookmarkDynamic.h"
#include "kernel/scene/GKViewBookmarkStatic.h"
#include "kernel/scene/GKViewMode.h"
#include "kernel/scene/GKViewModeStyle.h"
#include "kernel/tests/geometry/LayerTestSupport.h"

#include <QSignalSpy>

#include <memory>

class GKGeoModelTest : public LayerTest
{
protected:
    /// The geo model's record of a given "GKModel" version, read back into this model's geo model.
    QByteArray writeGeoModel(unsigned int version)
    {
        QByteArray data;
        GKDataStream out(&data, QIODevice::WriteOnly);
        prepare(out, {{"GKModel", version}});
        geo().store(out);
        return data;
    }

    void readGeoModel(const QByteArray& data, unsigned int version, GKDataStream::GKDataStreamMode mode)
    {
        GKDataStream in(data);
        prepare(in, {{"GKModel", version}});
        in.setMode(mode);
        geo().restore(in);
        status = in.status();
    }

    QDataStream::Status status = QDataStream::Ok;
};

TEST_F(GKGeoModelTest, TheFirstObjectDefinesTheWorldAndLaterOnesOnlyGrowIt)
{
    EXPECT_EQ(geo().getWorld().x(), 0.0);
    EXPECT_EQ(geo().getWorld().width(), 2500.0);
    EXPECT_EQ(geo().getWorld().height(), 2500.0);
    GKLayer* layer = newLayer();
    QSignalSpy resized(&geo(), &GKGeoModel::resized);

    geo().add(layer, newPoint(1000, 2000, 0));
    EXPECT_EQ(resized.count(), 1);
    // A point is padded to 100 x 100 around itself.
    EXPECT_DOUBLE_EQ(geo().getWorld().x(), 950.0);
    EXPECT_DOUBLE_EQ(geo().getWorld().y(), 1950.0);
    EXPECT_DOUBLE_EQ(geo().getWorld().width(), 100.0);

    geo().add(layer, newPoint(1010, 2010, 0));
    EXPECT_EQ(resized.count(), 1);
    geo().add(layer, newPoint(1200, 2000, 0));
    EXPECT_EQ(resized.count(), 2);
    EXPECT_DOUBLE_EQ(geo().getWorld().width(), 250.0);
    EXPECT_DOUBLE_EQ(geo().getWorld().height(), 100.0);

    geo().recalculateWorld(GKPoint(10, 10, 0));
    EXPECT_DOUBLE_EQ(geo().getWorld().x(), 990.0);
    EXPECT_DOUBLE_EQ(geo().getWorld().width(), 220.0);
}

TEST_F(GKGeoModelTest, WithExpandOnlyTheFirstObjectOnlyGrowsTheWorld)
{
    geo().setExpandOnly(true);
    geo().add(newLayer(), newPoint(10, 10, 0));
    EXPECT_EQ(geo().getWorld().x(), 0.0);
    EXPECT_EQ(geo().getWorld().width(), 2500.0);
    geo().add(geo().getActiveLayer(true), newPoint(3000, 10, 0));
    EXPECT_EQ(geo().getWorld().width(), 3000.0);
}

TEST_F(GKGeoModelTest, ModelsWithOnlyExternalLayersGetADefaultLayer)
{
    GKExternalLayer* external = newExternalLayer();
    geo().add(nullptr, external);
    EXPECT_EQ(geo().getActiveLayer(false), nullptr);
    geo().setActiveLayer(external);
    EXPECT_EQ(geo().getActiveLayer(false), nullptr);

    QSignalSpy inserted(&geo(), &GKGeoModel::layerInserted);
    GKLayer* made = geo().getActiveLayer(true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getInternalName(), "Default_VEMORA");
    EXPECT_EQ(made->getLevel(), 100u);
    EXPECT_EQ(made->getName(), GKGeoModel::tr("Network"));
    EXPECT_EQ(geo().getLayers(), (QList<GKLayer*>{external, made}));
    EXPECT_EQ(inserted.count(), 1);
    // Handed out, not made active; the next call finds it.
    EXPECT_EQ(geo().getActiveLayer(false), nullptr);
    EXPECT_EQ(geo().getActiveLayer(true), made);
    EXPECT_EQ(geo().findLayer("Default_VEMORA"), made);
    EXPECT_EQ(geo().findLayer("default_vemora"), nullptr);
}

TEST_F(GKGeoModelTest, RemovingLayers)
{
    GKLayer* layer = newLayer();
    GKLayer* sub = looseLayer();
    geo().add(layer, sub);
    geo().setActiveLayer(layer);
    layer->setStatus(GKObject::eSaved);
    QSignalSpy removed(&geo(), &GKGeoModel::layerRemoved);

    EXPECT_TRUE(geo().remove(nullptr, sub));
    EXPECT_TRUE(layer->getLayers().isEmpty());
    EXPECT_TRUE(geo().remove(nullptr, layer));
    EXPECT_EQ(geo().getActiveLayer(false), nullptr);
    EXPECT_EQ(layer->getStatus(), GKObject::eModified);
    EXPECT_EQ(removed.count(), 2);
    EXPECT_FALSE(geo().remove(nullptr, layer));
    EXPECT_EQ(removed.count(), 2);
}

TEST_F(GKGeoModelTest, LayerLevelsStayWithinBounds)
{
    GKLayer* layer = newLayer();
    QSignalSpy changed(&geo(), &GKGeoModel::objectLevelChanged);
    geo().setLayerLevel(layer, 999999);
    geo().setLayerLevel(layer, 999999);
    geo().setLayerLevel(layer, 1000000);
    geo().setLayerLevel(layer, -1);
    EXPECT_EQ(layer->getLevel(), 999999u);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(GKGeoModelTest, SelectionCoversNestedLayers)
{
    GKLayer* layer = newLayer();
    GKLayer* sub = looseLayer();
    geo().add(layer, sub);
    GKDPoint* a = newPoint();
    GKDPoint* b = newPoint();
    GKDPoint* deep = newPoint();
    geo().add(layer, a);
    geo().add(layer, b);
    geo().add(sub, deep);
    geo().getSelection().select(a);
    QSignalSpy changed(&geo().getSelection(), &GKSelection::selectionChanged);

    geo().inverseSelection();
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    EXPECT_TRUE(deep->isSelected());
    EXPECT_EQ(changed.count(), 1);
    geo().selectAll();
    EXPECT_EQ(geo().getSelection().size(), 3u);
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(GKGeoModelTest, BinaryRecordKeepsLayersBookmarksAndGeographicDefaults)
{
    GKExternalLayer* external = newExternalLayer();
    GKLayer* layer = newLayer();
    geo().add(nullptr, external);
    GKLayer* temporary = looseLayer();
    temporary->setTemporal(true);
    geo().add(nullptr, temporary);
    geo().setActiveLayer(layer);
    auto* still = create<GKViewBookmarkStatic>("GKViewBookmarkStatic");
    auto* moving = create<GKViewBookmarkDynamic>("GKViewBookmarkDynamic");
    geo().addBookmark(still);
    geo().addBookmark(nullptr);
    geo().addBookmark(moving);
    geo().setDefaultUTMZone(30, false);
    geo().setDefaultCS("ED50");
    const QByteArray data = writeGeoModel(1009);

    // Read back into an emptied map: external layers come first, temporal ones are not written.
    geo().remove(nullptr, layer);
    geo().remove(nullptr, external);
    geo().remove(nullptr, temporary);
    geo().removeBookmark(still);
    geo().removeBookmark(nullptr);
    geo().removeBookmark(moving);
    geo().setDefaultUTMZone(1, true);
    geo().setDefaultCS("WGS84");
    QSignalSpy inserted(&geo(), &GKGeoModel::layerInserted);
    model->setOnRestore(true);
    readGeoModel(data, 1009, GKDataStream::eProjectMode);
    model->setOnRestore(false);
    EXPECT_EQ(status, QDataStream::Ok);
    EXPECT_EQ(geo().getLayers(), (QList<GKLayer*>{external, layer}));
    EXPECT_EQ(geo().getActiveLayer(false), layer);
    EXPECT_EQ(geo().getBookmarks(), (QVector<GKViewBookmark*>{still, moving}));
    EXPECT_EQ(geo().getDefaultUTMZone(), 30u);
    EXPECT_FALSE(geo().getDefaultNorthing());
    EXPECT_EQ(geo().getDefaultCS(), "ED50");
    // Held back while restoring, announced by the post-restore step.
    EXPECT_EQ(inserted.count(), 0);
    GKDataStream post(data);
    geo().postRestore(post);
    EXPECT_EQ(inserted.count(), 2);
}

TEST_F(GKGeoModelTest, OlderRecordsAndPastesReadTheirOwnLayout)
{
    GKLayer* layer = newLayer();
    geo().setActiveLayer(layer);
    geo().setDefaultUTMZone(30, false);

    // Version 1000 carries two extra lists and no geographic defaults.
    QByteArray data;
    {
        GKDataStream out(&data, QIODevice::WriteOnly);
        prepare(out, {{"GKModel", 1000}});
        QDataStream& raw = out;
        raw << geo().getWorld();
        out.storeReference(layer, GKDataStream::eOwnedObject);
        out.storeReference(GKDataStream::lastItemMark, GKDataStream::eOwnedObject);
        raw << qint32(0);
        out.storeReference(layer, GKDataStream::eOwnedObject);
        out.storeReference(GKDataStream::lastItemMark, GKDataStream::eOwnedObject);
        out.storeReference(GKDataStream::lastItemMark, GKDataStream::eOwnedObject);
    }
    geo().setActiveLayer(nullptr);
    readGeoModel(data, 1000, GKDataStream::eProjectMode);
    EXPECT_EQ(status, QDataStream::Ok);
    EXPECT_EQ(geo().getActiveLayer(false), nullptr);
    EXPECT_EQ(geo().getDefaultUTMZone(), 30u);

    // A paste leaves the active layer alone.
    GKLayer* other = newLayer();
    geo().setActiveLayer(layer);
    const QByteArray current = [&] {
        geo().setActiveLayer(other);
        QByteArray bytes = writeGeoModel(1009);
        geo().setActiveLayer(layer);
        return bytes;
    }();
    readGeoModel(current, 1009, GKDataStream::eCopyPasteMode);
    EXPECT_EQ(geo().getActiveLayer(false), layer);

    // Cut short anywhere, the read stops without a crash.
    for (int size = 0; size < current.size(); size += 7)
        readGeoModel(current.left(size), 1009, GKDataStream::eProjectMode);
}

TEST_F(GKGeoModelTest, OldBookmarkRecordsWithoutAReaderStopTheRead)
{
    QByteArray data;
    {
        GKDataStream out(&data, QIODevice::WriteOnly);
        prepare(out, {{"GKModel", 1003}});
        QDataStream& raw = out;
        raw << geo().getWorld();
        out.storeReference(GKDataStream::lastItemMark, GKDataStream::eOwnedObject);
        out.storeReference(nullptr, GKDataStream::eOwnedObject);
        raw << qint32(1000000);
    }
    readGeoModel(data, 1003, GKDataStream::eProjectMode);
    EXPECT_NE(status, QDataStream::Ok);
    EXPECT_TRUE(geo().getBookmarks().isEmpty());
}

TEST_F(GKGeoModelTest, ReferencesOfTheWrongKindLeaveNoObjectBehind)
{
    // Lights are made outside the catalog: a damaged record naming them where layers and bookmarks stand
    // makes objects that nothing would own.
    ASSERT_NE(model->getType("GKTrafficLight"), nullptr);
    model->getType("GKTrafficLight")->setStoreObjectsOnModel(false); // as the kernel registers it
    QVector<unsigned int> ids;
    QByteArray data;
    {
        GKDataStream out(&data, QIODevice::WriteOnly);
        prepare(out, { { "GKModel", 1009 } });
        auto light = [&] {
            // Ids no catalog object has: a reference finds catalog objects first.
            std::unique_ptr<GKObject> made(
                GKSystem::newObject(QStringLiteral("GKTrafficLight"), model, int(900000 + ids.size()), true));
            ids.append(made->getId());
            out.storeReference(made.get(), GKDataStream::eReferencedObject);
        };
        QDataStream& raw = out;
        raw << geo().getWorld();
        light();
        out.storeReference(GKDataStream::lastItemMark, GKDataStream::eOwnedObject);
        light();
        raw << qint32(1) << qint8(1);
        light();
        raw << qint32(30) << QString("ED50") << false;
        // A later reference to the first light, as an object record would name it.
        out.storeReference(GKDataStream::lastItemMark, GKDataStream::eOwnedObject);
        raw << qint32(ids.first()) << qint32(0);
    }
    GKDataStream in(data);
    prepare(in, { { "GKModel", 1009 } });
    geo().restore(in);
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_TRUE(geo().getBookmarks().isEmpty());
    for (unsigned int id : ids) {
        EXPECT_FALSE(in.getRestoredObjects().contains(id)) << id;
        EXPECT_TRUE(in.isAnInvalidRestoredObject(id)) << id;
    }
    EXPECT_EQ(in.restoreReference(), GKDataStream::lastItemMark);
    EXPECT_EQ(in.restoreReference(), nullptr);
}

TEST_F(GKGeoModelTest, XMLFormKeepsEveryDigitOfTheWorld)
{
    GKLayer* layer = newLayer();
    GKExternalLayer* external = newExternalLayer();
    geo().add(nullptr, external);
    geo().setActiveLayer(layer);
    GKBBox box(1.0 / 3.0, 4427757.218712345, -0.1, 500000.123456789, 4500000.987654321, 12.75);
    geo().setWorld(box);
    const GKBBox written = geo().getWorld();

    GKTextStream stream;
    QDomDocument document;
    geo().storeXML(stream);
    document.setContent("<object>" + GKTextStreamTestAccess::buffer(stream) + "</object>");
    const QString text = GKTextStreamTestAccess::buffer(stream);
    EXPECT_TRUE(text.contains(QString("<layers>\n<layer id='%1'/>\n<layer id='%2'/>\n</layers>")
                                  .arg(external->getId())
                                  .arg(layer->getId())));
    EXPECT_TRUE(text.contains(QString("<activeLayer id='%1'/>").arg(layer->getId())));

    geo().setWorld(GKBBox(0, 0, 1, 1));
    geo().setActiveLayer(nullptr);
    GKTextStreamTestAccess::addObject(stream, layer->getId(), layer);
    QDomElement element = document.documentElement();
    geo().restoreXML(stream, element);
    EXPECT_FALSE(geo().getWorld() != written);
    EXPECT_EQ(geo().getActiveLayer(false), layer);

    // Without an active layer after reading, the first ordinary layer becomes active.
    QDomDocument bare;
    bare.setContent(QString("<object><world fx='1' tx='2'/></object>"));
    QDomElement bareElement = bare.documentElement();
    geo().setActiveLayer(nullptr);
    geo().restoreXML(stream, bareElement);
    EXPECT_EQ(geo().getActiveLayer(false), layer);
}

TEST_F(GKGeoModelTest, StylesAndModesGoToTheirFolders)
{
    auto* style = create<GKViewModeStyle>("GKViewModeStyle");
    auto* hidden = create<GKViewModeStyle>("GKViewModeStyle");
    auto* mode = create<GKViewMode>("GKViewMode");
    ASSERT_TRUE(style && hidden && mode);
    style->setInternalName("speed");
    hidden->setInternalName("GKGeoObject::markAtt");
    hidden->setHidden(true);
    mode->setInternalName("speeds");
    GKColumn* column = model->getColumn("GKGeoObject::altitudeAtt");
    style->setColumn(model->getType("GKGeoObject"), column);

    geo().addStyle(style);
    geo().addStyle(hidden);
    geo().addMode(mode);
    GKFolder* styles = model->getRootFolder()->findFolder("GKModel::viewStyles");
    GKFolder* modes = model->getRootFolder()->findFolder("GKModel::viewModes");
    ASSERT_TRUE(styles && modes);
    EXPECT_EQ(styles->getContents(), (QList<GKObject*>{style}));
    EXPECT_EQ(modes->getContents(), (QList<GKObject*>{mode}));
    EXPECT_EQ(geo().findStyle("speed"), style);
    EXPECT_EQ(geo().findMode("speeds"), mode);
    EXPECT_EQ(geo().findStyle("none"), nullptr);
    EXPECT_TRUE(geo().anyStyleUsesThisColumn(column));
    EXPECT_FALSE(geo().anyStyleUsesThisColumn(model->getColumn("GKGeoObject::markAtt")));

    // The marking style is cached, and forgotten when it is taken away.
    EXPECT_EQ(geo().getMarkStyle(), hidden);
    geo().removeStyle(hidden);
    model->getCatalog().remove(hidden);
    delete hidden;
    EXPECT_EQ(geo().getMarkStyle(), nullptr);

    geo().removeStyle(style);
    geo().removeMode(mode);
    EXPECT_TRUE(styles->getContents().isEmpty());
    EXPECT_TRUE(modes->getContents().isEmpty());
}

TEST_F(GKGeoModelTest, NetworkLengthAddsSectionsAndTurnings)
{
    ensure("GKBezierCurve", "GKPolyline", 1000);
    ensure("GKSection", "GKBezierCurve", 1000);
    ensure("GKTurning", "GKBezierCurve", 1000);
    auto place = [this](const char* typeName, double length) {
        auto* curve = new GKBezierCurve();
        curve->setModel(model);
        curve->setType(model->getType(typeName));
        curve->setId(model->getNewId(), model);
        curve->setFromSegment(GKPoint(0, 0, 0), GKPoint(length, 0, 0), GKBezierCurve::eSegment);
        model->getCatalog().add(curve);
    };
    place("GKSection", 100);
    place("GKTurning", 20);
    place("GKBezierCurve", 1000);
    EXPECT_NEAR(geo().getTotalNetworkLength(), 120.0, 1e-9);
}
