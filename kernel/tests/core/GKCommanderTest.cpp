#include "kernel/core/GKCommand.h"
#include "kernel/core/GKCommandReport.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

namespace {

// Writes every call into a shared journal so that tests can check the order of calls.
class JournalCommand : public GKCommand
{
public:
    JournalCommand(QStringList& journal, const QString& tag, int mergeKey = -1)
        : journal(journal)
        , tag(tag)
        , mergeKey(mergeKey)
    {
        setName(tag);
    }
    ~JournalCommand() override { journal << tag + ":deleted"; }

    GKCommandReport* init(GKModel* model) override
    {
        journal << tag + ":init";
        GKCommand::init(model);
        if (reportCode == 0 && reportMessage.isEmpty())
            return nullptr;
        return new GKCommandReport(reportCode, reportMessage);
    }
    bool isEqual(GKCommand* other) const override
    {
        auto* o = dynamic_cast<JournalCommand*>(other);
        return mergeKey >= 0 && o && o->mergeKey == mergeKey;
    }
    void merge(GKCommand* other) override { journal << tag + ":merge:" + static_cast<JournalCommand*>(other)->tag; }
    void doit() override { journal << tag + ":doit"; }
    void undoit() override { journal << tag + ":undoit"; }
    void setDone(bool done) override
    {
        journal << tag + (done ? ":setDone(true)" : ":setDone(false)");
        GKCommand::setDone(done);
    }
    void commandToBeDone() override { journal << tag + ":toBeDone"; }
    void commandDone() override { journal << tag + ":done"; }
    void commandToBeUndoed() override { journal << tag + ":toBeUndoed"; }
    void commandUndoed() override { journal << tag + ":undoed"; }

    QStringList& journal;
    QString tag;
    int mergeKey;
    int reportCode = 0;
    QString reportMessage;
};

class GKCommanderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        model = std::make_unique<GKModel>();
        model->setStatus(GKObject::eSaved);
        commander().clear();
        journal.clear();
    }
    void TearDown() override { model.reset(); }

    GKCommander& commander() { return model->getCommander(); }
    JournalCommand* command(const QString& tag, int mergeKey = -1)
    {
        return new JournalCommand(journal, tag, mergeKey);
    }
    /// Puts the model back to saved and forgets the journal, to look at one step alone.
    void settle()
    {
        model->setStatus(GKObject::eSaved);
        journal.clear();
    }

    std::unique_ptr<GKModel> model;
    QStringList journal;
};

} // namespace

TEST(GKCommandTest, InitialValuesAndCopy)
{
    QStringList journal;
    JournalCommand a(journal, "");
    EXPECT_TRUE(a.getName().isEmpty());
    EXPECT_EQ(a.getModel(), nullptr);
    EXPECT_FALSE(a.isDone());
    EXPECT_TRUE(a.isUndoable());

    GKModel* fakeModel = reinterpret_cast<GKModel*>(&journal);
    a.setName("Move");
    a.setModel(fakeModel);
    a.setDone(true);
    a.setUndoable(false);
    JournalCommand b(journal, "b");
    static_cast<GKCommand&>(b) = a;
    EXPECT_EQ(b.getName(), QString("Move"));
    EXPECT_EQ(b.getModel(), fakeModel);
    EXPECT_TRUE(b.isDone());
    EXPECT_FALSE(b.isUndoable());

    GKCommandReport report(3, "why");
    GKCommandReport copy = report;
    EXPECT_EQ(copy.getCode(), 3);
    EXPECT_EQ(copy.getMessage(), QString("why"));
}

TEST_F(GKCommanderTest, OrdinaryCommandRunsInTheDocumentedOrder)
{
    QSignalSpy changed(&commander(), &GKCommander::commanderChanged);
    JournalCommand* a = command("a");
    GKCommandReport* report = commander().addCommand(a);
    EXPECT_EQ(report, nullptr);
    EXPECT_EQ(journal, QStringList({"a:init", "a:toBeDone", "a:doit", "a:done", "a:setDone(true)"}));
    EXPECT_EQ(a->getModel(), model.get());
    EXPECT_TRUE(a->isDone());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<GKCommander*>(), &commander());
    EXPECT_EQ(model->getStatus(), GKObject::eModified);
    EXPECT_EQ(commander().undoName(), QString("a"));
    EXPECT_EQ(commander().redoName(), QString());
}

TEST_F(GKCommanderTest, UndoAndRedoMoveTheFrontCommandBetweenTheLists)
{
    commander().addCommand(command("a"));
    commander().addCommand(command("b"));
    settle();

    QSignalSpy changed(&commander(), &GKCommander::commanderChanged);
    commander().undoCommand();
    EXPECT_EQ(journal, QStringList({"b:toBeUndoed", "b:undoit", "b:undoed", "b:setDone(false)"}));
    EXPECT_EQ(model->getStatus(), GKObject::eModified);
    EXPECT_EQ(commander().undoName(), QString("a"));
    EXPECT_EQ(commander().redoName(), QString("b"));
    commander().undoCommand();
    EXPECT_EQ(commander().undoName(), QString());
    EXPECT_EQ(commander().redoName(), QString("a"));
    EXPECT_EQ(changed.count(), 2);

    settle();
    commander().doCommand();
    EXPECT_EQ(journal, QStringList({"a:toBeDone", "a:doit", "a:done", "a:setDone(true)"}));
    EXPECT_EQ(model->getStatus(), GKObject::eModified);
    EXPECT_EQ(commander().undoName(), QString("a"));
    EXPECT_EQ(commander().redoName(), QString("b"));
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(GKCommanderTest, UndoOrRedoWithAnEmptyListDoesNothing)
{
    QSignalSpy changed(&commander(), &GKCommander::commanderChanged);
    commander().doCommand();
    commander().undoCommand();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(model->getStatus(), GKObject::eSaved);
}

TEST_F(GKCommanderTest, NullCommandEmptiesTheHistory)
{
    commander().addCommand(command("a"));
    commander().addCommand(command("b"));
    commander().undoCommand();
    settle();

    QSignalSpy changed(&commander(), &GKCommander::commanderChanged);
    EXPECT_EQ(commander().addCommand(nullptr), nullptr);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model->getStatus(), GKObject::eSaved);
    EXPECT_EQ(journal, QStringList({"a:deleted", "b:deleted"}));
    EXPECT_EQ(commander().undoName(), QString());
    EXPECT_EQ(commander().redoName(), QString());

    commander().addCommand(command("c"));
    commander().undoCommand();
    commander().addCommand(command("d"));
    settle();
    commander().addDoneCommand(nullptr);
    EXPECT_EQ(changed.count(), 5);
    EXPECT_EQ(model->getStatus(), GKObject::eModified);
    EXPECT_EQ(journal, QStringList({"d:deleted"}));
    EXPECT_EQ(commander().undoName(), QString());
}

TEST_F(GKCommanderTest, RefusedCommandIsDeletedAndOnlyAPositiveCodeIsLogged)
{
    commander().addCommand(command("a"));
    commander().undoCommand();
    settle();
    const struct {
        int code;
        int logged;
    } cases[] = {{5, 1}, {-1, 0}};
    for (const auto& c : cases) {
        journal.clear();
        const int entries = model->getLog().getEntries().size();
        JournalCommand* refused = command("r");
        refused->reportCode = c.code;
        refused->reportMessage = "Cannot do that";
        QSignalSpy changed(&commander(), &GKCommander::commanderChanged);
        std::unique_ptr<GKCommandReport> report(commander().addCommand(refused));
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(report->getCode(), c.code);
        EXPECT_EQ(report->getMessage(), QString("Cannot do that"));
        EXPECT_EQ(journal, QStringList({"r:init", "r:deleted"}));
        EXPECT_EQ(changed.count(), 0);
        EXPECT_EQ(model->getStatus(), GKObject::eSaved);
        // The undone command waits in the redo list.
        EXPECT_EQ(commander().redoName(), QString("a"));
        ASSERT_EQ(model->getLog().getEntries().size(), entries + c.logged) << c.code;
    }
    EXPECT_EQ(model->getLog().getEntries().last()->getType(), GKLogEntry::eError);
    EXPECT_EQ(model->getLog().getEntries().last()->getText(), QString("Cannot do that"));

    // A report with code 0 lets the command run and is handed back.
    journal.clear();
    JournalCommand* zero = command("z");
    zero->reportMessage = "fine";
    std::unique_ptr<GKCommandReport> report(commander().addCommand(zero));
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->getCode(), 0);
    EXPECT_TRUE(zero->isDone());
    EXPECT_EQ(commander().undoName(), QString("z"));
}

TEST_F(GKCommanderTest, EqualCommandIsMergedIntoTheLastOne)
{
    JournalCommand* first = command("first", 1);
    commander().addCommand(first);
    settle();

    QSignalSpy changed(&commander(), &GKCommander::commanderChanged);
    QSignalSpy merged(&commander(), &GKCommander::commandMerged);
    commander().addCommand(command("second", 1));
    EXPECT_EQ(journal, QStringList({"second:init", "first:merge:second", "second:toBeDone", "second:doit",
                                    "second:done", "first:setDone(true)", "second:deleted"}));
    EXPECT_EQ(merged.count(), 1);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(model->getStatus(), GKObject::eModified);

    // One undo step.
    commander().undoCommand();
    EXPECT_EQ(commander().undoName(), QString());
    EXPECT_EQ(commander().redoName(), QString("first"));
}

TEST_F(GKCommanderTest, DoneCommandIsRecordedWithoutRunning)
{
    commander().addCommand(command("a"));
    commander().undoCommand();
    settle();

    QSignalSpy changed(&commander(), &GKCommander::commanderChanged);
    commander().addDoneCommand(command("paste"));
    EXPECT_EQ(journal, QStringList({"a:deleted", "paste:done", "paste:setDone(true)"}));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model->getStatus(), GKObject::eModified);
    EXPECT_EQ(commander().undoName(), QString("paste"));
    EXPECT_EQ(commander().redoName(), QString());

    // Merged without any doing: only merge and deletion.
    settle();
    JournalCommand* first = command("m1", 7);
    commander().addDoneCommand(first);
    journal.clear();
    QSignalSpy merged(&commander(), &GKCommander::commandMerged);
    commander().addDoneCommand(command("m2", 7));
    EXPECT_EQ(journal, QStringList({"m1:merge:m2", "m2:deleted"}));
    EXPECT_EQ(merged.count(), 1);
}

TEST_F(GKCommanderTest, NotUndoableCommandDiscardsTheWholeHistory)
{
    commander().addCommand(command("a"));
    commander().addCommand(command("b"));
    commander().undoCommand();
    settle();

    QSignalSpy changed(&commander(), &GKCommander::commanderChanged);
    JournalCommand* final = command("final");
    final->setUndoable(false);
    commander().addCommand(final);
    EXPECT_EQ(journal, QStringList({"final:init", "b:deleted", "final:toBeDone", "final:doit", "final:done",
                                    "final:setDone(true)", "final:deleted", "a:deleted"}));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(commander().undoName(), QString());
    EXPECT_EQ(commander().redoName(), QString());
    EXPECT_EQ(model->getStatus(), GKObject::eModified);

    settle();
    JournalCommand* done = command("doneFinal");
    done->setUndoable(false);
    commander().addDoneCommand(done);
    EXPECT_EQ(journal, QStringList({"doneFinal:done", "doneFinal:setDone(true)", "doneFinal:deleted"}));
    EXPECT_EQ(commander().undoName(), QString());
}

TEST_F(GKCommanderTest, NewCommandDeletesTheUndoneOnesBeforeRunning)
{
    commander().addCommand(command("a"));
    commander().undoCommand();
    journal.clear();
    commander().addCommand(command("b"));
    EXPECT_EQ(journal, QStringList({"b:init", "a:deleted", "b:toBeDone", "b:doit", "b:done", "b:setDone(true)"}));
}

TEST_F(GKCommanderTest, NamesClearAndDestruction)
{
    commander().addCommand(command(""));
    EXPECT_EQ(commander().undoName(), QString(" "));
    commander().undoCommand();
    EXPECT_EQ(commander().redoName(), QString(" "));
    commander().addCommand(command("x"));
    settle();

    QSignalSpy changed(&commander(), &GKCommander::commanderChanged);
    commander().clear();
    EXPECT_EQ(journal, QStringList({"x:deleted"}));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model->getStatus(), GKObject::eSaved);

    commander().addCommand(command("y"));
    settle();
    commander().notUndoableOperationDone();
    EXPECT_EQ(journal, QStringList({"y:deleted"}));
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(model->getStatus(), GKObject::eModified);

    QStringList own;
    {
        GKCommander standalone;
        standalone.addCommand(new JournalCommand(own, "u"));
        standalone.addCommand(new JournalCommand(own, "v"));
        standalone.undoCommand();
        own.clear();
    }
    EXPECT_EQ(own, QStringList({"u:deleted", "v:deleted"}));
}
