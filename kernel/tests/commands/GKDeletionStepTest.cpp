#include "kernel/commands/objects/GKObjectConnectionDelCmd.h"
#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/commands/shapes/GKGroupCmd.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKObjectConnection.h"
#include "kernel/core/GKSystem.h"
#include "kernel/geometry/GKGeoObjectGroup.h"
#include "kernel/tests/commands/CommandTestSupport.h"

namespace {
// An object that refuses to let go of what it refers to.
class Stubborn : public GKObject
{
public:
    GKObjectConnectionDelCmd* getDelConnectionCmd(GKObject*) override { return nullptr; }
};

// A deletion that may not be undone.
class FinalDelCmd : public GKObjectDelCmd
{
public:
    bool init(GKObject* object) override
    {
        setUndoable(false);
        return GKObjectDelCmd::init(object);
    }
};
} // namespace

class GKDeletionStepTest : public CommandModelTest
{
protected:
    GKGeoObjectGroup* group(std::initializer_list<GKGeoObject*> members)
    {
        auto* command = new GKGroupCmd();
        command->setData(QList<GKObject*>(members.begin(), members.end()));
        run(command);
        return command->getGroup();
    }
};

TEST_F(GKDeletionStepTest, DeletingAGroupMemberShrinksOrDissolvesTheGroup)
{
    GKPolyline* a = line(0);
    GKPolyline* b = line(30);
    GKPolyline* c = line(60);
    GKGeoObjectGroup* three = group({ a, b, c });
    ASSERT_NE(three, nullptr);
    // From three members the object only leaves; undo puts it back in its place among them.
    expectUndoRedo([&] { deleteObjects({ b }); });
    EXPECT_EQ(three->getObjects(), (QVector<GKGeoObject*> { a, c }));
    EXPECT_TRUE(alive(three));

    // From two the group goes too, and comes back with both members.
    expectUndoRedo([&] { deleteObjects({ a }); });
    EXPECT_FALSE(alive(three));
    EXPECT_EQ(c->getGroup(), nullptr);
    model->getCommander().undoCommand();
    EXPECT_EQ(three->getObjects(), (QVector<GKGeoObject*> { a, c }));
    EXPECT_EQ(a->getGroup(), three);
}

TEST_F(GKDeletionStepTest, NeighboursDeletedTogetherComeBackInTheirOrder)
{
    auto* folder = dynamic_cast<GKFolder*>(model->newObject("GKFolder"));
    model->getCreateRootFolder()->append(folder);
    QVector<GKPolyline*> lines;
    for (int i = 0; i < 5; ++i) {
        lines << line(30 * i);
        folder->append(lines.last());
    }
    // Selected in another order than they stand in the folder and the layer.
    expectUndoRedo([&] { deleteSelection({ lines[3], lines[1], lines[2] }); });
    EXPECT_EQ(folder->getContents(), (QList<GKObject*> { lines[0], lines[4] }));
}

TEST_F(GKDeletionStepTest, ObjectsLyingOnADeletedObjectGoWithItUnlessSelected)
{
    GKPolyline* base = line(0);
    GKPolyline* loose = line(5);
    GKPolyline* chosen = line(10);
    base->addTopObject(loose);
    base->addTopObject(chosen);
    expectUndoRedo([&] { deleteSelection({ chosen, base }); });
    EXPECT_FALSE(alive(loose));
    model->getCommander().undoCommand();
    EXPECT_EQ(*base->getTopObjects(), (QVector<GKGeoObject*> { loose, chosen }));
    EXPECT_EQ(loose->getBottomObject(), base);
    EXPECT_EQ(chosen->getBottomObject(), base);
}

TEST_F(GKDeletionStepTest, AnObjectsFolderTreeGoesWithIt)
{
    GKPolyline* owner = line(0);
    GKFolder* root = owner->getCreateRootFolder();
    auto* sub = dynamic_cast<GKFolder*>(model->newObject("GKFolder"));
    root->append(sub);
    GKObject* inRoot = model->newObject("GKFolder");
    root->append(inRoot);
    GKPolyline* inSub = line(40);
    sub->append(inSub);
    expectUndoRedo([&] { deleteSelection({ owner }); });
    for (GKObject* object :
        { static_cast<GKObject*>(root), static_cast<GKObject*>(sub), inRoot, static_cast<GKObject*>(inSub) })
        EXPECT_FALSE(alive(object)) << object->getId();
    model->getCommander().undoCommand();
    EXPECT_EQ(sub->getRoot(), root);
    EXPECT_EQ(root->getRoot(), owner);
    // Forgetting the done step frees the whole tree (checked by the sanitizers).
    model->getCommander().doCommand();
    model->getCommander().addCommand(nullptr);
}

TEST_F(GKDeletionStepTest, DeletingARootFolderClearsItsRootUntilUndo)
{
    GKPolyline* owner = line(0);
    GKFolder* root = owner->getCreateRootFolder();
    std::unique_ptr<GKObjectDelCmd> deletion(root->getDelCmd());
    ASSERT_NE(deletion, nullptr);
    deletion->doit();
    EXPECT_EQ(root->getRoot(), nullptr);
    deletion->undoit();
    EXPECT_EQ(root->getRoot(), owner);
}

TEST_F(GKDeletionStepTest, AnObjectOutsideTheCatalogStaysOutsideAfterUndo)
{
    GKObject* loose = GKSystem::newObject(QStringLiteral("GKFolder"), model, -1, false);
    auto* step = new GKObjectDelMultipleCmd();
    step->add(loose->getDelCmd());
    run(step);
    model->getCommander().undoCommand();
    EXPECT_EQ(model->getCatalog().find(loose->getId()), nullptr);
    delete loose;
}

TEST_F(GKDeletionStepTest, ASecondDeletionOfTheSameObjectIsRefused)
{
    GKPolyline* a = line(0);
    GKObjectDelMultipleCmd step;
    step.add(a->getDelCmd());
    std::unique_ptr<GKObjectDelCmd> again(a->getDelCmd());
    step.add(again.get());
    EXPECT_EQ(step.size(), 1);
    EXPECT_TRUE(step.contains(a));
    EXPECT_FALSE(step.contains(nullptr));
}

TEST_F(GKDeletionStepTest, AStepHoldingAFinalDeletionClearsTheUndoLists)
{
    GKPolyline* a = line(0);
    GKPolyline* b = line(30);
    const unsigned int aId = a->getId();
    const unsigned int bId = b->getId();
    deleteSelection({ a });
    ASSERT_EQ(model->getCatalog().find(aId), nullptr);
    auto* step = new GKObjectDelMultipleCmd();
    step->add(GKObjectDelCmd::prepare(new FinalDelCmd(), b));
    EXPECT_FALSE(step->isUndoable());
    run(step);
    // Nothing is left to undo: the earlier deletion is forgotten (and its object freed) too.
    EXPECT_TRUE(model->getCommander().undoName().isEmpty());
    model->getCommander().undoCommand();
    EXPECT_EQ(model->getCatalog().find(aId), nullptr);
    EXPECT_EQ(model->getCatalog().find(bId), nullptr);
}

TEST_F(GKDeletionStepTest, ConnectionsAreRemovedOrMovedAndComeBack)
{
    GKPolyline* holder = line(0);
    GKPolyline* target = line(30);
    GKPolyline* other = line(60);
    auto connect = [&](GKGeoObject* to) {
        auto* connection = dynamic_cast<GKObjectConnection*>(
            GKSystem::newObject(QStringLiteral("GKObjectConnection"), model, -1, false));
        connection->setConnectionObject(to);
        holder->addConnection(connection);
        return connection;
    };
    GKObjectConnection* first = connect(other);
    connect(target);
    GKObjectConnection* last = connect(other);

    // Deleted: the connections to it leave the holder, and come back in their places.
    expectUndoRedo([&] { deleteSelection({ target }); });
    EXPECT_EQ(*holder->getConnections(), (QVector<GKObjectConnection*> { first, last }));

    // Moved: the holder's connections follow the target instead.
    GKPolyline* joined = line(90);
    auto* deletion = other->getDelCmd();
    ASSERT_TRUE(deletion->addMoveConnection(joined));
    auto* step = new GKObjectDelMultipleCmd();
    step->add(deletion);
    run(step);
    EXPECT_EQ(first->getConnectionObject(), joined);
    EXPECT_EQ(last->getConnectionObject(), joined);
    EXPECT_EQ(holder->getConnections()->size(), 2);
    model->getCommander().undoCommand();
    EXPECT_EQ(first->getConnectionObject(), other);
    EXPECT_EQ(last->getConnectionObject(), other);
}

TEST_F(GKDeletionStepTest, ADeletionThatCannotBePreparedIsNotHandedOutAndIsLogged)
{
    GKType* stubbornType = type("Stubborn");
    stubbornType->setFactory([](GKModel*, GKType*) -> GKObject* { return new Stubborn(); });
    GKObject* stubborn = model->newObject(stubbornType);
    GKPolyline* referred = line(0);
    GKPolyline* free = line(30);
    model->registerInterest(referred, stubborn);

    EXPECT_EQ(referred->getDelCmd(), nullptr);
    EXPECT_TRUE(lastLogText().contains(referred->getExtendedId())) << lastLogText().toStdString();
    EXPECT_TRUE(lastLogText().contains(stubborn->getExtendedId())) << lastLogText().toStdString();

    // The selection deletes what it can and leaves the rest whole.
    deleteSelection({ referred, free });
    EXPECT_TRUE(alive(referred));
    EXPECT_EQ(referred->getLayer()->getObjects().indexOf(referred), 0);
    EXPECT_FALSE(alive(free));
}

TEST_F(GKDeletionStepTest, GroupingNeedsTwoFreeObjectsAndMovesTheSelection)
{
    GKPolyline* a = line(0);
    GKPolyline* b = line(30);
    auto* single = new GKGroupCmd();
    single->setData({ a });
    EXPECT_EQ(refusal(single), QStringLiteral("Nothing to group."));
    // An object lying on another is not grouped.
    GKPolyline* top = line(60);
    a->addTopObject(top);
    auto* stacked = new GKGroupCmd();
    stacked->setData({ top, b });
    EXPECT_EQ(refusal(stacked), QStringLiteral("Nothing to group."));

    GKSelection& selection = model->getGeoModel().getSelection();
    selection.select(a);
    selection.select(b);
    GKGeoObjectGroup* made = nullptr;
    expectUndoRedo([&] { made = group({ a, b }); });
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(selection.getObjects(), (QList<GKObject*> { made }));
    EXPECT_EQ(a->getGroup(), made);
    model->getCommander().undoCommand();
    EXPECT_EQ(a->getGroup(), nullptr);
    EXPECT_TRUE(selection.isSelected(a));
    EXPECT_TRUE(selection.isSelected(b));
}

TEST_F(GKDeletionStepTest, UngroupingRemovesTheGroupObjectAndUndoBringsItBack)
{
    auto* nothing = new GKUnGroupCmd();
    nothing->setData(QList<GKObject*> { line(0) });
    EXPECT_EQ(refusal(nothing), QStringLiteral("Nothing to ungroup."));

    GKPolyline* a = line(30);
    GKPolyline* b = line(60);
    GKGeoObjectGroup* made = group({ a, b });
    expectUndoRedo([&] {
        auto* command = new GKUnGroupCmd();
        command->setData(QList<GKObject*> { made });
        run(command);
    });
    EXPECT_FALSE(alive(made));
    EXPECT_TRUE(alive(a));
    EXPECT_EQ(a->getLayer(), layer);
    EXPECT_EQ(a->getGroup(), nullptr);
    model->getCommander().undoCommand();
    EXPECT_EQ(made->getObjects(), (QVector<GKGeoObject*> { a, b }));
}
