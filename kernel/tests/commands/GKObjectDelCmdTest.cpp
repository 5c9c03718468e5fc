#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKFolder.h"
#include "kernel/tests/support/VemoraModelTest.h"

namespace {
int alive = 0;

class Tracked : public GKObject
{
public:
    Tracked() { ++alive; }
    ~Tracked() override { --alive; }
};

GKObject* trackedFactory(GKModel*, GKType*)
{
    return new Tracked();
}
}

class GKObjectDelCmdTest : public VemoraModelTest
{
};

TEST_F(GKObjectDelCmdTest, DeletionIsUndoneAndTheCommandOwnsTheDeletedObject)
{
    GKType* t = type("Tracked");
    t->setFactory(trackedFactory);
    alive = 0;
    GKObject* object = model->newObject(t);
    auto* folder = dynamic_cast<GKFolder*>(model->newObject("GKFolder"));
    ASSERT_NE(folder, nullptr);
    folder->append(object);
    const unsigned int id = object->getId();

    auto* deletion = new GKObjectDelCmd();
    EXPECT_FALSE(deletion->init(static_cast<GKObject*>(nullptr)));
    EXPECT_TRUE(deletion->init(object));
    deletion->setFolder(folder);
    GKCommander& commander = model->getCommander();
    commander.addCommand(deletion);
    EXPECT_EQ(model->getCatalog().find(id), nullptr);
    EXPECT_FALSE(folder->isInside(object));
    EXPECT_EQ(alive, 1);

    commander.undoCommand();
    EXPECT_EQ(model->getCatalog().find(id), object);
    EXPECT_TRUE(folder->isInside(object));

    commander.doCommand();
    EXPECT_EQ(model->getCatalog().find(id), nullptr);
    // Forgetting a done deletion deletes the object with it.
    commander.addCommand(nullptr);
    EXPECT_EQ(alive, 0);
}

TEST_F(GKObjectDelCmdTest, AnUndoneDeletionLeavesTheObjectToTheModel)
{
    GKType* t = type("Tracked");
    t->setFactory(trackedFactory);
    alive = 0;
    GKObject* object = model->newObject(t);
    model->getCommander().addCommand(object->getDelCmd());
    model->getCommander().undoCommand();
    model->getCommander().addCommand(nullptr);
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(model->getCatalog().find(object->getId()), object);
}
