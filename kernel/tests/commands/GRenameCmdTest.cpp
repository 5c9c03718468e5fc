#include "kernel/commands/objects/GRenameCmd.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKSignalRouter.h"
#include "kernel/tests/support/VemoraModelTest.h"

#include <QSignalSpy>

class GRenameCmdTest : public VemoraModelTest
{
protected:
    GKObject* named(const QString& name)
    {
        GKType* thing = type(QStringLiteral("RenamedThing"));
        thing->setFactory([](GKModel*, GKType*) -> GKObject* { return new GKObject(); });
        GKObject* object = model->newObject(thing);
        object->setName(name);
        object->setStatus(GKObject::eSaved);
        return object;
    }
};

TEST_F(GRenameCmdTest, SelectionGetsOneNameAndUndoGivesEachItsOwnBack)
{
    GKObject* first = named(QStringLiteral("north"));
    GKObject* second = named(QStringLiteral("south"));
    const QList<GKObject*> selection { first, second };
    auto* command = new GRenameCmd();
    command->setName(&selection, QStringLiteral("ring"));
    EXPECT_EQ(command->getName(), QStringLiteral("Selection Renamed"));

    QSignalSpy modified(&model->getSignalRouter(), &GKSignalRouter::objectModified);
    model->getCommander().addCommand(command);
    EXPECT_EQ(first->getName(), QStringLiteral("ring"));
    EXPECT_EQ(second->getName(), QStringLiteral("ring"));
    EXPECT_EQ(first->getStatus(), GKObject::eModified);
    EXPECT_EQ(modified.count(), 2);

    first->setStatus(GKObject::eSaved);
    model->getCommander().undoCommand();
    EXPECT_EQ(first->getName(), QStringLiteral("north"));
    EXPECT_EQ(second->getName(), QStringLiteral("south"));
    EXPECT_EQ(first->getStatus(), GKObject::eModified);
    EXPECT_EQ(modified.count(), 4);

    model->getCommander().doCommand();
    EXPECT_EQ(second->getName(), QStringLiteral("ring"));
}

TEST_F(GRenameCmdTest, OneObjectKeepsThePreviousNameItWasGiven)
{
    GKObject* object = named(QStringLiteral("edited in place"));
    auto* command = new GRenameCmd();
    // The project tree's item already shows the new text; the name given as previous is what undo restores.
    command->setName(object, QStringLiteral("before"), QStringLiteral("after"));
    EXPECT_EQ(command->getName(), QStringLiteral("Object Renamed"));
    model->getCommander().addCommand(command);
    EXPECT_EQ(object->getName(), QStringLiteral("after"));
    model->getCommander().undoCommand();
    EXPECT_EQ(object->getName(), QStringLiteral("before"));
}
