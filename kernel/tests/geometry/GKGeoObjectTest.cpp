#include "kernel/geometry/GKGeoObject.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKObjectConnection.h"
#include "kernel/core/GKSelection.h"
#include "kernel/geometry/GKDPoint.h"
#include "kernel/geometry/GKGeoObjectGroup.h"
#include "kernel/geometry/GKPoints.h"
#include "kernel/tests/geometry/GeoObjectTestSupport.h"

namespace {
GKPoints square(double x0, double y0, double x1, double y1)
{
    GKPoints ring;
    ring.append(GKPoint(x0, y0, 0));
    ring.append(GKPoint(x0, y1, 0));
    ring.append(GKPoint(x1, y1, 0));
    ring.append(GKPoint(x1, y0, 0));
    return ring;
}

GKObjectConnection* connectionTo(GKGeoObject* object, int connectionType)
{
    auto* connection = new GKObjectConnection();
    connection->setConnectionObject(object);
    connection->setConnectionType(GKObjectConnection::GKObjectConnectionType(connectionType));
    return connection;
}
} // namespace

class GKGeoObjectTest : public GeoObjectTest
{
protected:
    GKDPoint* newPoint(double x = 0, double y = 0, double z = 0)
    {
        auto* point = create<GKDPoint>("GKDPoint");
        point->setPosition(GKPoint(x, y, z));
        return point;
    }
};

TEST_F(GKGeoObjectTest, MarksKeepTheirList)
{
    GKGeoObject object;
    const unsigned int tick = object.getTick();
    object.setMark(0);
    object.unmark();
    EXPECT_EQ(object.getMarks(), nullptr);
    EXPECT_EQ(object.getTick(), tick);

    object.addMark(3);
    object.addMark(4);
    EXPECT_EQ(object.getMark(), 3);
    EXPECT_EQ(object.getMark(1), 4);
    EXPECT_EQ(object.getMark(7), 0);
    EXPECT_EQ(object.getMark(-1), 0);
    object.addMark(9);
    object.setMark(5);
    ASSERT_EQ(object.getNumberOfMarks(), 1);
    EXPECT_EQ(object.getMark(), 5);
    object.setMark(0);
    EXPECT_EQ(object.getNumberOfMarks(), 0);
    EXPECT_EQ(object.getMark(), 0);
    EXPECT_EQ(object.getTick(), tick + 5);
}

TEST_F(GKGeoObjectTest, StackingKeepsBothEndsInStep)
{
    GKGeoObject bottom;
    GKGeoObject other;
    auto* first = new GKGeoObject();
    GKGeoObject second;
    GKGeoObject third;

    bottom.addTopObject(nullptr);
    EXPECT_EQ(bottom.getTopObjects(), nullptr);
    bottom.addTopObject(first);
    bottom.addTopObject(&third);
    bottom.addTopObjectInPos(&second, &third);
    ASSERT_NE(bottom.getTopObjects(), nullptr);
    EXPECT_EQ(*bottom.getTopObjects(), (QVector<GKGeoObject*> { first, &second, &third }));
    EXPECT_EQ(second.getBottomObject(), &bottom);

    // An object already stacked elsewhere is not taken.
    other.addTopObject(&second);
    EXPECT_EQ(other.getTopObjects(), nullptr);
    EXPECT_EQ(second.getBottomObject(), &bottom);

    // A tick climbs the stack.
    const unsigned int tick = third.getTick();
    bottom.increaseTick();
    EXPECT_EQ(third.getTick(), tick + 1);

    EXPECT_EQ(bottom.removeTopObjectWithPos(&second), &third);
    EXPECT_EQ(second.getBottomObject(), &bottom);
    EXPECT_EQ(bottom.removeTopObjectWithPos(&third), nullptr);
    bottom.addTopObjectInPos(&third, nullptr);
    EXPECT_TRUE(bottom.removeTopObject(&third));
    EXPECT_EQ(third.getBottomObject(), nullptr);
    EXPECT_FALSE(bottom.removeTopObject(&third));
    EXPECT_FALSE(bottom.removeTopObject(nullptr));

    // A deleted top object leaves its bottom's list; a deleted bottom frees its tops.
    delete first;
    EXPECT_TRUE(bottom.getTopObjects()->isEmpty());
    auto* base = new GKGeoObject();
    base->addTopObject(&other);
    delete base;
    EXPECT_EQ(other.getBottomObject(), nullptr);
}

TEST_F(GKGeoObjectTest, ALoopedStackTicksOnce)
{
    GKGeoObject a;
    GKGeoObject b;
    a.addTopObjectInPos(&b, nullptr);
    b.addTopObjectInPos(&a, nullptr);
    const unsigned int tickA = a.getTick();
    const unsigned int tickB = b.getTick();
    a.increaseTick();
    EXPECT_EQ(a.getTick(), tickA + 1);
    EXPECT_EQ(b.getTick(), tickB + 1);
    // Untie before the destructors run.
    a.removeTopObject(&b);
    b.removeTopObject(&a);
}

TEST_F(GKGeoObjectTest, ConnectionTypesCountTowardsOneObject)
{
    struct Case
    {
        QVector<int> types;
        GKGeoObject::GKConnectionTypes expected;
    };
    const Case cases[] = {
        { {}, GKGeoObject::eConnectionTypeNone },
        { { 2 }, GKGeoObject::eConnectionTypeBoth },
        { { 0 }, GKGeoObject::eConnectionTypeB },
        { { 1 }, GKGeoObject::eConnectionTypeA },
        { { 1, 1 }, GKGeoObject::eConnectionTypeA },
        { { 0, 1 }, GKGeoObject::eConnectionTypeBoth },
    };
    GKDPoint* target = newPoint();
    GKDPoint* elsewhere = newPoint();
    for (const Case& c : cases) {
        GKGeoObject owner;
        // A connection to another object never counts.
        owner.addConnection(connectionTo(elsewhere, 1));
        for (int t : c.types)
            owner.addConnection(connectionTo(target, t));
        EXPECT_EQ(owner.objectConnectionType(target), c.expected) << c.types.size();
        EXPECT_EQ(owner.anyConnection(target), !c.types.isEmpty());
        EXPECT_EQ(owner.acceptConnection(target), c.types.isEmpty());
        std::unique_ptr<QVector<GKObjectConnection*>> found(owner.getConnections(target));
        EXPECT_EQ(found->size(), c.types.size());
    }
    GKGeoObject bare;
    EXPECT_EQ(bare.objectConnectionType(target), GKGeoObject::eConnectionTypeNone);
}

TEST_F(GKGeoObjectTest, ConnectionsRegisterInterestOnce)
{
    GKDPoint* owner = newPoint();
    GKDPoint* from = newPoint();
    GKDPoint* to = newPoint();
    GKObjectConnection* connection = connectionTo(from, 0);
    owner->addConnection(connection);
    owner->addConnection(connection);
    owner->addConnection(nullptr);
    ASSERT_NE(owner->getConnections(), nullptr);
    EXPECT_EQ(owner->getConnections()->size(), 1);
    EXPECT_EQ(model->getInterests(from).count(owner), 1);
    EXPECT_EQ(owner->getDataValueInt(GKGeoObject::numberOfConnectionsAtt), 1);

    owner->changeConnectionObject(from, to);
    EXPECT_EQ(connection->getConnectionObject(), to);
    EXPECT_EQ(model->getInterests(from).count(owner), 0);
    EXPECT_EQ(model->getInterests(to).count(owner), 1);

    owner->removeConnection(connection);
    EXPECT_TRUE(owner->getConnections()->isEmpty());
    EXPECT_EQ(model->getInterests(to).count(owner), 0);

    // Forgetting keeps the connection alive; deleting frees it (checked by the sanitizers).
    owner->addConnection(connection);
    owner->removeAllConnections(eDontDeleteObjects);
    EXPECT_TRUE(owner->getConnections()->isEmpty());
    owner->addConnection(connection);
    owner->removeAllConnections(eDeleteObjects);
    EXPECT_TRUE(owner->getConnections()->isEmpty());
}

TEST_F(GKGeoObjectTest, ContainmentByBox)
{
    struct Case
    {
        GKBBox object;
        GKPoints polygon;
        GKGeoObject::GKGeoContainer expected;
    };
    const Case cases[] = {
        { GKBBox(2, 2, 4, 4), square(0, 0, 10, 10), GKGeoObject::eInside },
        { GKBBox(0, 0, 10, 10), square(2, 2, 4, 4), GKGeoObject::ePartiallyInside },
        { GKBBox(5, 5, 15, 15), square(0, 0, 10, 10), GKGeoObject::ePartiallyInside },
        { GKBBox(-5, 5, 5, 15), square(0, 0, 10, 10), GKGeoObject::ePartiallyInside },
        { GKBBox(20, 20, 30, 30), square(0, 0, 10, 10), GKGeoObject::eOutside },
    };
    GKGeoObject object;
    for (const Case& c : cases)
        EXPECT_EQ(object.doGetContainedWay(c.object, c.polygon, GKBBox(c.polygon)), c.expected)
            << c.object.from.x << "," << c.object.from.y;
    // A box that touches the region's box but not the region itself.
    GKPoints triangle;
    triangle.append(GKPoint(0, 0, 0));
    triangle.append(GKPoint(10, 0, 0));
    triangle.append(GKPoint(0, 10, 0));
    EXPECT_EQ(
        object.doGetContainedWay(GKBBox(8, 8, 9, 9), triangle, GKBBox(triangle)), GKGeoObject::eOutside);
}

TEST_F(GKGeoObjectTest, CloneKeepsPlaceButOwnsNothing)
{
    GKLayer* layer = newLayer();
    GKDPoint* bottom = newPoint();
    GKDPoint* original = newPoint(1, 2, 3);
    GKDPoint* top = newPoint();
    model->getGeoModel().add(layer, original);
    bottom->addTopObject(original);
    original->addTopObject(top);
    original->addConnection(connectionTo(bottom, 1));
    original->addMark(4);
    original->selected(true);
    original->setLabeled(true);
    original->setSpotOffset(GKPoint(0.5, 0.25, 1));
    original->setSpotAngle(30.0f);

    std::unique_ptr<GKDPoint> copy(dynamic_cast<GKDPoint*>(original->clone()));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->getId(), original->getId());
    EXPECT_EQ(copy->getLayer(), layer);
    EXPECT_EQ(copy->getBottomObject(), bottom);
    EXPECT_EQ(copy->getTopObjects(), nullptr);
    EXPECT_EQ(copy->getConnections(), nullptr);
    EXPECT_FALSE(copy->isSelected());
    EXPECT_EQ(copy->getNumberOfMarks(), 0);
    EXPECT_TRUE(copy->isLabeled());
    EXPECT_EQ(copy->getSpotOffset(), GKPoint(0.5, 0.25, 1));
    EXPECT_EQ(copy->getSpotAngle(), 30.0f);
    EXPECT_EQ(copy->getPosition(), GKPoint(1, 2, 3));
    // The clone is listed on its bottom, so deleting the bottom first leaves it no dangling link.
    EXPECT_EQ(bottom->getTopObjects()->count(copy.get()), 1);
    delete bottom;
    EXPECT_EQ(copy->getBottomObject(), nullptr);
    EXPECT_EQ(original->getBottomObject(), nullptr);
    original->selected(false);
}

TEST_F(GKGeoObjectTest, RecordReadsBackIntoAnotherObject)
{
    GKLayer* layer = newLayer();
    GKDPoint* original = newPoint(1, 2, 3);
    GKDPoint* top = newPoint();
    GKDPoint* stayingTop = newPoint();
    auto* group = create<GKGeoObjectGroup>("GKGeoObjectGroup");
    auto* connection = create<GKObjectConnection>("GKObjectConnection");
    ASSERT_TRUE(group && connection);
    connection->setConnectionObject(top);
    model->getGeoModel().add(layer, original);
    original->addTopObject(top);
    original->addTopObject(stayingTop);
    original->addConnection(connection);
    original->setLabeled(true);
    original->setSpotOffset(GKPoint(0.1, 0.2, 0.3));
    original->setSpotAngle(45.5f);
    original->setGroup(group);
    const QByteArray data = write(original);

    // Only a free top object, or one already on the reader, is taken.
    top->setBottomObject(nullptr);
    GKDPoint* copy = newPoint();
    GKDataStream in(data);
    read(in, copy);
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(copy->getLayer(), layer);
    ASSERT_NE(copy->getTopObjects(), nullptr);
    EXPECT_EQ(*copy->getTopObjects(), QVector<GKGeoObject*> { top });
    EXPECT_EQ(top->getBottomObject(), copy);
    EXPECT_EQ(stayingTop->getBottomObject(), original);
    EXPECT_TRUE(copy->isLabeled());
    EXPECT_EQ(copy->getSpotOffset(), GKPoint(0.1, 0.2, 0.3));
    EXPECT_EQ(copy->getSpotAngle(), 45.5f);
    EXPECT_EQ(copy->getGroup(), group);
    EXPECT_EQ(copy->getPosition(), GKPoint(1, 2, 3));
    // The connection comes as a new object whose own record the project reader reads later.
    ASSERT_NE(copy->getConnections(), nullptr);
    ASSERT_EQ(copy->getConnections()->size(), 1);
    GKObjectConnection* restoredConnection = copy->getConnections()->at(0);
    EXPECT_EQ(restoredConnection->getId(), connection->getId());

    // Connections without an object and groups the read dropped do not survive the check.
    EXPECT_TRUE(copy->checkForValidity(in));
    EXPECT_TRUE(copy->getConnections()->isEmpty()); // and deleted by its owner
    in.invalidateRestoredObject(group);
    EXPECT_FALSE(copy->checkForValidity(in));
    copy->setGroup(nullptr);
    original->setGroup(nullptr);
}

TEST_F(GKGeoObjectTest, ConnectionsToDroppedObjectsLeaveTheList)
{
    GKDPoint* owner = newPoint();
    GKDPoint* kept = newPoint();
    GKDPoint* dropped = newPoint();
    GKObjectConnection* toKept = connectionTo(kept, 0);
    GKObjectConnection* toDropped = connectionTo(dropped, 0);
    owner->addConnection(toKept);
    owner->addConnection(toDropped);
    const unsigned int droppedConnection = 4242;
    toDropped->setId(droppedConnection, nullptr);
    GKDataStream stream;
    stream.invalidateRestoredObject(dropped);
    EXPECT_TRUE(owner->checkForValidity(stream));
    EXPECT_EQ(*owner->getConnections(), QVector<GKObjectConnection*> { toKept });
    // The owner deleted the connection it dropped; a later reference to it reads as none.
    EXPECT_TRUE(stream.isAnInvalidRestoredObject(droppedConnection));
}

TEST_F(GKGeoObjectTest, OlderRecordsLackOffsetGroupAndAltitude)
{
    GKLayer* layer = newLayer();
    QByteArray data;
    {
        GKDataStream out(&data, QIODevice::WriteOnly);
        prepare(out);
        GKGeoObject plain;
        plain.GKObject::store(out);
        out.storeReference(layer, GKDataStream::eReferencedObject);
        out.storeReference(nullptr, GKDataStream::eReferencedObject);
        out.storeReference(GKDataStream::lastItemMark, GKDataStream::eOwnedObject);
        out.storeReference(GKDataStream::lastItemMark, GKDataStream::eOwnedObject);
        out << qint32(7);
        out << 4.0 << 5.0 << 6.0;
    }
    GKDPoint* copy = newPoint(9, 9, 9);
    copy->setSpotAngle(3.0f);
    GKDataStream in(data);
    read(in, copy, { { "GKGeoObject", 1001 } });
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(copy->getLayer(), layer);
    EXPECT_TRUE(copy->isLabeled());
    EXPECT_EQ(copy->getSpotAngle(), 3.0f);
    EXPECT_EQ(copy->getGroup(), nullptr);
    EXPECT_EQ(copy->getPosition(), GKPoint(4, 5, 6));
}

TEST_F(GKGeoObjectTest, DamagedRecordsNeverStackAnObjectOnItself)
{
    GKDPoint* object = newPoint();
    QByteArray data;
    {
        GKDataStream out(&data, QIODevice::WriteOnly);
        prepare(out);
        object->GKObject::store(out);
        out.storeReference(nullptr, GKDataStream::eReferencedObject);
        out.storeReference(nullptr, GKDataStream::eReferencedObject);
        out.storeReference(object, GKDataStream::eOwnedObject);
        out.storeReference(GKDataStream::lastItemMark, GKDataStream::eOwnedObject);
        // Cut short in the connection list.
    }
    GKDataStream in(data);
    read(in, object);
    EXPECT_EQ(object->getTopObjects(), nullptr);
    EXPECT_EQ(object->getBottomObject(), nullptr);
    EXPECT_NE(in.status(), QDataStream::Ok);
}

TEST_F(GKGeoObjectTest, PastedObjectWithoutItsLayerLandsOnTheTarget)
{
    GKLayer* target = newLayer();
    GKDPoint* original = newPoint();
    const QByteArray data = write(original);
    GKDPoint* pasted = newPoint();
    GKDataStream in(data);
    prepare(in);
    in.setMode(GKDataStream::eCopyPasteMode);
    in.setPastePlace(target);
    pasted->restore(in);
    EXPECT_EQ(pasted->getLayer(), target);

    GKDPoint* restored = newPoint();
    GKDataStream project(data);
    prepare(project);
    project.setPastePlace(target);
    restored->restore(project);
    EXPECT_EQ(restored->getLayer(), nullptr);
}

TEST_F(GKGeoObjectTest, AfterAReadObjectsFindALayerAndTheirInterests)
{
    GKDPoint* connected = newPoint();
    GKDPoint* object = newPoint();
    object->addConnection(connectionTo(connected, 0));
    model->unregisterInterest(connected, object);
    GKDataStream stream;
    prepare(stream);
    object->postRestore(stream);
    EXPECT_EQ(model->getInterests(connected).count(object), 1);
    ASSERT_NE(object->getLayer(), nullptr);
    EXPECT_EQ(object->getLayer(),
        model->getGeoModel().getActiveLayer(false) ? model->getGeoModel().getActiveLayer(false)
                                                   : model->getGeoModel().getLayers().value(0));
    EXPECT_TRUE(object->getLayer()->contains(object));
}

TEST_F(GKGeoObjectTest, XMLFormCarriesReferencesAndLabel)
{
    GKLayer* layer = newLayer();
    GKDPoint* original = newPoint();
    GKDPoint* top = newPoint();
    auto* connection = create<GKObjectConnection>("GKObjectConnection");
    model->getGeoModel().add(layer, original);
    original->addTopObject(top);
    original->addConnection(connection);
    original->setLabeled(true);
    original->setSpotOffset(GKPoint(1.0 / 3.0, -2.5, 7));
    original->setSpotAngle(12.5f);

    GKTextStream stream;
    QDomDocument document;
    QDomElement element = GeoObjectTest::writeXML(original, stream, document);
    const QString text = GKTextStreamTestAccess::buffer(stream);
    EXPECT_TRUE(text.contains(QString("<layer id='%1'/>").arg(layer->getId())));
    EXPECT_TRUE(text.contains("<bottomObject id='0'/>"));
    EXPECT_TRUE(
        text.contains(QString("<topObjects>\n<topObject id='%1'/>\n</topObjects>").arg(top->getId())));
    EXPECT_TRUE(text.contains(
        QString("<connections>\n<connection id='%1'/>\n</connections>").arg(connection->getId())));

    top->setBottomObject(nullptr);
    GKDPoint* copy = newPoint();
    copy->restoreXML(stream, element);
    EXPECT_EQ(copy->getLayer(), layer);
    EXPECT_EQ(top->getBottomObject(), copy);
    EXPECT_EQ(copy->getConnections()->value(0), connection);
    EXPECT_TRUE(copy->isLabeled());
    // The offset's x and y read back exactly; its z is not part of the form.
    EXPECT_EQ(copy->getSpotOffset(), GKPoint(1.0 / 3.0, -2.5, 0));
    EXPECT_EQ(copy->getSpotAngle(), 12.5f);
    copy->removeAllConnections(eDontDeleteObjects);

    GKDPoint* plain = newPoint();
    GKTextStream plainStream;
    QDomDocument plainDocument;
    GeoObjectTest::writeXML(plain, plainStream, plainDocument);
    const QString plainText = GKTextStreamTestAccess::buffer(plainStream);
    EXPECT_FALSE(plainText.contains("topObjects"));
    EXPECT_FALSE(plainText.contains("connections"));
    EXPECT_FALSE(plainText.contains("labeled"));
}

TEST_F(GKGeoObjectTest, ColumnsAnswerFromTheObject)
{
    GKLayer* layer = newLayer();
    auto* group = create<GKGeoObjectGroup>("GKGeoObjectGroup");
    GKDPoint* object = newPoint(0, 0, 2.5);
    model->getGeoModel().add(layer, object);
    object->setGroup(group);
    EXPECT_EQ(object->getDataValueInt(GKGeoObject::layerAtt), int(layer->getId()));
    EXPECT_EQ(object->getDataValueInt(GKGeoObject::groupAtt), int(group->getId()));
    EXPECT_EQ(object->getDataValueDouble(GKGeoObject::altitudeAtt), 2.5);
    EXPECT_EQ(object->getDataValueInt(nullptr), 0);
    object->setDataValue(GKGeoObject::markAtt, 8);
    EXPECT_EQ(object->getDataValueInt(GKGeoObject::markAtt), 8);
    object->setDataValue(GKGeoObject::altitudeAtt, 4.0);
    EXPECT_EQ(object->getPosition().z, 4.0);
    object->setDataValue(nullptr, 1);
    EXPECT_TRUE(object->getToolTipString().endsWith("\nAltitude: 4"));
    EXPECT_TRUE(model->getType("GKGeoObject")->isColumnBanned(GKGeoObject::markAtt, GKType::eOnlyThisType));
    EXPECT_FALSE(GKGeoObject::layerAtt->isEditable());
    object->setGroup(nullptr);
}

TEST_F(GKGeoObjectTest, LockedObjectsFollowTheirLayer)
{
    GKLayer* layer = newLayer();
    GKDPoint* object = newPoint();
    object->setLock(GKObject::eNoModification);
    EXPECT_FALSE(object->canBeModified());
    model->getGeoModel().add(layer, object);
    EXPECT_TRUE(object->canBeModified());
    layer->setAllowObjectsEdition(false);
    EXPECT_FALSE(object->canBeModified());
    layer->setAllowObjectsEdition(true);
    layer->setAsExternal(true);
    EXPECT_FALSE(object->canBeModified());
    object->setLock(GKObject::eNoLock);
    EXPECT_TRUE(object->canBeModified());
}

TEST_F(GKGeoObjectTest, ADeletedObjectLeavesTheSelection)
{
    GKDPoint* object = newPoint();
    GKDPoint* kept = newPoint();
    GKSelection& selection = model->getGeoModel().getSelection();
    selection.select(object);
    selection.select(kept);
    ASSERT_TRUE(selection.isSelected(object));
    delete object;
    EXPECT_EQ(selection.size(), 1u);
    EXPECT_TRUE(selection.isSelected(kept));
    selection.deselectAll();
}

TEST_F(GKGeoObjectTest, SimulationFlagPerModel)
{
    std::unique_ptr<GKModel> other(createModel());
    EXPECT_FALSE(GKGeoObject::inSimulation(model));
    GKGeoObject::setInSimulation(model, true);
    EXPECT_TRUE(GKGeoObject::inSimulation(model));
    EXPECT_FALSE(GKGeoObject::inSimulation(other.get()));
    GKGeoObject::setInSimulation(model, false);
    EXPECT_FALSE(GKGeoObject::inSimulation(model));
}

TEST_F(GKGeoObjectTest, RecordNamingAnotherBottomMovesTheObjectThere)
{
    GKDPoint* object = newPoint();
    GKDPoint* named = newPoint();
    GKDPoint* listing = newPoint();
    named->addTopObject(object);
    const QByteArray data = write(object);

    // A damaged project: another object lists it while its own record names the first bottom.
    named->removeTopObject(object);
    listing->addTopObject(object);
    GKDataStream in(data);
    read(in, object);
    EXPECT_EQ(object->getBottomObject(), named);
    ASSERT_NE(named->getTopObjects(), nullptr);
    EXPECT_EQ(named->getTopObjects()->count(object), 1);
    EXPECT_EQ(listing->getTopObjects()->count(object), 0);
    // Deleting the bottom clears the link instead of leaving it dangling.
    delete named;
    EXPECT_EQ(object->getBottomObject(), nullptr);
}
