#include "kernel/geometry/GKGeoObjectGroup.h"
#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/core/GKCommander.h"
#include "kernel/tests/geometry/LayerTestSupport.h"

class GKGeoObjectGroupTest : public LayerTest
{
protected:
    GKGeoObjectGroup* newGroup() { return create<GKGeoObjectGroup>("GKGeoObjectGroup"); }
};

TEST_F(GKGeoObjectGroupTest, MembersJoinOnceAndPointBack)
{
    GKGeoObjectGroup* group = newGroup();
    ASSERT_NE(group, nullptr);
    GKDPoint* a = newPoint();
    const unsigned int tick = group->getTick();
    group->addObject(a);
    group->addObject(a);
    group->addObject(nullptr);
    EXPECT_EQ(group->getObjects(), (QVector<GKGeoObject*>{a}));
    EXPECT_EQ(a->getGroup(), group);
    EXPECT_EQ(group->getTick(), tick + 1);
    EXPECT_TRUE(group->contains(a));
    group->removeObject(a);
    EXPECT_EQ(a->getGroup(), nullptr);
    EXPECT_TRUE(group->getObjects().isEmpty());
    // The factory makes the geo objects' group column refer to groups.
    EXPECT_EQ(model->getColumn("GKGeoObject::groupAtt")->getObjectType(), model->getType("GKGeoObjectGroup"));
}

TEST_F(GKGeoObjectGroupTest, AGroupNeverContainsItself)
{
    GKGeoObjectGroup* outer = newGroup();
    GKGeoObjectGroup* inner = newGroup();
    outer->addObject(outer);
    outer->addObject(inner);
    inner->addObject(outer);
    EXPECT_EQ(outer->getObjects(), (QVector<GKGeoObject*>{inner}));
    EXPECT_TRUE(inner->getObjects().isEmpty());
}

TEST_F(GKGeoObjectGroupTest, GeometryReachesEveryMember)
{
    GKGeoObjectGroup* group = newGroup();
    GKDPoint* a = newPoint(0, 0, 1);
    GKDPoint* b = newPoint(10, 5, 2);
    group->GKGeoObject::setAltitude(7);
    EXPECT_EQ(group->getAltitude(), 7.0);
    EXPECT_TRUE(group->getBBox().isUndefined());
    group->addObject(a);
    group->addObject(b);
    EXPECT_EQ(group->getAltitude(), 1.0);

    const unsigned int ticks[] = {a->getTick(), b->getTick(), group->getTick()};
    group->translate(GKPoint(1, 2, 0));
    EXPECT_EQ(a->getPosition(), GKPoint(1, 2, 1));
    EXPECT_EQ(b->getPosition(), GKPoint(11, 7, 2));
    EXPECT_GT(a->getTick(), ticks[0]);
    EXPECT_GT(b->getTick(), ticks[1]);
    EXPECT_GT(group->getTick(), ticks[2]);
    EXPECT_DOUBLE_EQ(group->getBBox().width(), 10.0);

    group->setStatus(GKObject::eSaved);
    group->setAltitude(4);
    EXPECT_EQ(a->getAltitude(), 4.0);
    EXPECT_EQ(b->getAltitude(), 4.0);
    EXPECT_EQ(group->getStatus(), GKObject::eModified);
}

TEST_F(GKGeoObjectGroupTest, BinaryRecordRelinksOrCarriesItsMembers)
{
    GKLayer* layer = newLayer();
    GKGeoObjectGroup* group = newGroup();
    geo().add(layer, group);
    GKDPoint* a = newPoint(3, 4, 0);
    GKDPoint* b = newPoint();
    geo().add(layer, a);
    geo().add(layer, b);
    group->addObject(a);
    group->addObject(b);

    const QByteArray data = write(group);
    GKGeoObjectGroup* copy = newGroup();
    GKDataStream in(data);
    read(in, copy);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(copy->getObjects(), (QVector<GKGeoObject*>{a, b}));
    EXPECT_EQ(a->getGroup(), copy);

    // A group whose members were all found invalid is invalid itself.
    in.invalidateRestoredObject(a);
    EXPECT_TRUE(copy->checkForValidity(in));
    in.invalidateRestoredObject(b);
    EXPECT_FALSE(copy->checkForValidity(in));
    EXPECT_TRUE(copy->getObjects().isEmpty());

    // In clipboard mode each member's record follows its reference.
    QByteArray pasted;
    {
        GKDataStream out(&pasted, QIODevice::WriteOnly);
        prepare(out);
        out.setMode(GKDataStream::eCopyPasteMode);
        group->store(out);
        EXPECT_TRUE(out.isRestrainStoreObject(a));
    }
    GKGeoObjectGroup* placed = newGroup();
    geo().add(layer, placed);
    GKDataStream pasteIn(pasted);
    prepare(pasteIn);
    pasteIn.setMode(GKDataStream::eCopyPasteMode);
    placed->restore(pasteIn);
    EXPECT_EQ(pasteIn.status(), QDataStream::Ok);
    ASSERT_EQ(placed->getObjects().size(), 2);
    auto* first = dynamic_cast<GKDPoint*>(placed->getObjects().first());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPosition(), GKPoint(3, 4, 0));
    EXPECT_EQ(first->getGroup(), placed);
    // Members without a bottom object are placed in the group's layer.
    ASSERT_NE(placed->getLayer(), nullptr);
    EXPECT_EQ(first->getLayer(), placed->getLayer());
    EXPECT_TRUE(placed->getLayer()->getObjects().contains(first));
}

TEST_F(GKGeoObjectGroupTest, XMLFormListsTheMembers)
{
    GKGeoObjectGroup* group = newGroup();
    GKDPoint* a = newPoint();
    group->addObject(a);
    GKTextStream stream;
    QDomDocument document;
    QDomElement element = writeXML(group, stream, document);
    EXPECT_TRUE(GKTextStreamTestAccess::buffer(stream).contains(
        QString("<groupObjects>\n<groupObject id='%1'/>\n</groupObjects>").arg(a->getId())));
    GKTextStreamTestAccess::addObject(stream, a->getId(), a);
    GKGeoObjectGroup* copy = newGroup();
    copy->restoreXML(stream, element);
    EXPECT_EQ(copy->getObjects(), (QVector<GKGeoObject*>{a}));
    EXPECT_EQ(a->getGroup(), copy);
}

TEST_F(GKGeoObjectGroupTest, ClonesShareTheListAndDeletionFreesTheMembers)
{
    GKLayer* layer = newLayer();
    GKGeoObjectGroup* group = newGroup();
    geo().add(layer, group);
    GKDPoint* a = newPoint();
    geo().add(layer, a);
    group->addObject(a);
    auto* clone = dynamic_cast<GKGeoObjectGroup*>(group->clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->getObjects(), group->getObjects());
    EXPECT_EQ(a->getGroup(), group);

    model->getCommander().addCommand(group->getDelCmd());
    EXPECT_EQ(a->getGroup(), nullptr);
    EXPECT_FALSE(layer->getObjects().contains(group));
    model->getCommander().undoCommand();
    EXPECT_EQ(a->getGroup(), group);
    EXPECT_TRUE(layer->getObjects().contains(group));
}
