#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKTask.h"
#include "kernel/core/GProgressDialogExtension.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QMainWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

#include <memory>

namespace {

class CountingExtension : public GProgressDialogExtension
{
public:
    CountingExtension()
        : GProgressDialogExtension(nullptr)
    {
        setMinimumHeight(40);
    }
    void ensureMinimumHeight() override { ++heightCalls; }
    void updateContents() override { ++updates; }

    int heightCalls = 0;
    int updates = 0;
};

void flushDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

/// A task started on its own, without a window, ended on scope exit.
struct QuietTask
{
    explicit QuietTask(int total)
        : task(new GKTask(nullptr, nullptr))
    {
        task->setTotalSteps(total);
        task->setProcessEvents(false);
    }
    ~QuietTask() { task->end(GKTask::eKeep); }
    std::unique_ptr<GKTask> task;
};

// Found by the object names of its form, as a user of the dialog sees it.
QDialog* dialogOf(QWidget& window)
{
    return window.findChild<QDialog*>("GProgressDialog");
}

QLabel* label(QDialog* dialog)
{
    return dialog->findChild<QLabel*>("taskLabel");
}

QProgressBar* bar(QDialog* dialog)
{
    return dialog->findChild<QProgressBar*>("progressBar");
}

QPushButton* button(QDialog* dialog, const char* name)
{
    return dialog->findChild<QPushButton*>(name);
}

} // namespace

TEST(GKTaskTest, InitialValuesNameStateAndTotal)
{
    GKTask task(nullptr, nullptr);
    EXPECT_EQ(task.getStatus(), GKTask::eNotStarted);
    EXPECT_EQ(task.getTotalSteps(), -1);
    EXPECT_EQ(task.getStepsDone(), 0);
    EXPECT_TRUE(task.getCancelable());
    EXPECT_FALSE(QUuid(task.getUID()).isNull());
    EXPECT_NE(task.getUID(), GKTask(nullptr, nullptr).getUID());
    EXPECT_EQ(task.taskTime(), -1.0);

    QSignalSpy changed(&task, &GKTask::stateChanged);
    task.setName("Reading");
    task.setTotalSteps(10);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(task.getState(), QString("Reading"));
    task.setName("Reading");
    task.setTotalSteps(10);
    EXPECT_EQ(changed.count(), 0);
    task.setName("Writing");
    task.setTotalSteps(20);
    EXPECT_EQ(changed.count(), 2);
    task.setState("Objects");
    task.setState("Objects");
    EXPECT_EQ(changed.count(), 4);
    EXPECT_EQ(task.getState(), QString("Objects"));
    task.end(GKTask::eKeep);
}

TEST(GKTaskTest, StepDrivenModeAdvancesEveryTwentiethOfTheTotal)
{
    QuietTask quiet(100);
    GKTask& task = *quiet.task;
    QSignalSpy steps(&task, &GKTask::stepDone);
    task.start(nullptr, -1);
    EXPECT_EQ(task.getStatus(), GKTask::eRunning);

    QList<int> advancedAt;
    for (int i = 1; i <= 20; ++i) {
        EXPECT_FALSE(task.stepTask(i, -1));
        if (steps.last().at(0).toBool())
            advancedAt << i;
    }
    EXPECT_EQ(steps.count(), 20);
    EXPECT_EQ(advancedAt, QList<int>({6, 12, 18}));
    EXPECT_EQ(task.getStepsDone(), 18);

    // A repeated position is never an advance, even when every step updates.
    task.setStepsUpdate(0);
    task.stepTask(19, -1);
    task.stepTask(19, -1);
    EXPECT_TRUE(steps.at(steps.count() - 2).at(0).toBool());
    EXPECT_FALSE(steps.last().at(0).toBool());
}

TEST(GKTaskTest, TimeDrivenModeCountsTheFirstStepAsDue)
{
    QuietTask quiet(10);
    GKTask& task = *quiet.task;
    task.setTimeUpdate(3600.0);
    QSignalSpy steps(&task, &GKTask::stepDone);
    task.start(nullptr, -1);
    task.stepTask(1, -1);
    task.stepTask(2, -1);
    ASSERT_EQ(steps.count(), 2);
    EXPECT_TRUE(steps.at(0).at(0).toBool());
    EXPECT_FALSE(steps.at(1).at(0).toBool());
    EXPECT_EQ(task.getStepsDone(), 1);
}

TEST(GKTaskTest, RemainingTimeNeedsFiveMeasuredSteps)
{
    QuietTask quiet(10);
    GKTask& task = *quiet.task;
    task.setStepsUpdate(0);
    task.start(nullptr, -1);
    for (int i = 1; i <= 4; ++i)
        task.stepTask(i, 2.0);
    EXPECT_EQ(task.secondToFinish(), -1);
    task.stepTask(5, 2.0);
    EXPECT_EQ(task.secondToFinish(), 10);

    QuietTask unmeasured(10);
    unmeasured.task->setStepsUpdate(0);
    unmeasured.task->start(nullptr, -1);
    for (int i = 1; i <= 8; ++i)
        unmeasured.task->stepTask(i, -1);
    EXPECT_EQ(unmeasured.task->secondToFinish(), -1);
}

TEST(GKTaskTest, CancelOnlyWhenCancelableAndStatusSurvivesEnd)
{
    QuietTask fixed(10);
    fixed.task->setCancelable(false);
    fixed.task->start(nullptr, -1);
    QSignalSpy fixedCancelled(fixed.task.get(), &GKTask::taskCanceled);
    fixed.task->cancel();
    EXPECT_EQ(fixedCancelled.count(), 0);
    EXPECT_FALSE(fixed.task->wasCancelled());
    EXPECT_FALSE(fixed.task->stepTask(1, -1));

    QuietTask quiet(10);
    GKTask& task = *quiet.task;
    task.start(nullptr, -1);
    QSignalSpy cancelled(&task, &GKTask::taskCanceled);
    QSignalSpy ended(&task, &GKTask::taskEnded);
    task.cancel();
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_TRUE(task.wasCancelled());
    EXPECT_TRUE(task.stepTask(1, -1));
    task.end(GKTask::eKeep);
    EXPECT_EQ(task.getStatus(), GKTask::eCancelled);
    EXPECT_EQ(ended.count(), 0);
}

TEST(GKTaskTest, EndKeepsOrDiscardsTheSystemsTask)
{
    qRegisterMetaType<GKTask*>();
    GKSystem& system = GKSystem::getSystem();
    GKTask* kept = system.createTask(nullptr, nullptr);
    kept->setTotalSteps(3);
    QSignalSpy started(&system, &GKSystem::newTaskStarted);
    QSignalSpy ended(kept, &GKTask::taskEnded);
    kept->start(nullptr, -1);
    ASSERT_EQ(started.count(), 1);
    EXPECT_EQ(started.at(0).at(0).value<GKTask*>(), kept);
    kept->end(0);
    EXPECT_EQ(kept->getStatus(), GKTask::eEnded);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(kept->getStepsDone(), 3);
    EXPECT_GE(kept->taskTime(), 0.0);
    EXPECT_TRUE(system.getTasks().contains(kept));

    QPointer<GKTask> discarded = system.createTask(nullptr, nullptr);
    discarded->start(nullptr, -1);
    discarded->end(GKTask::eDiscard);
    EXPECT_FALSE(system.getTasks().contains(discarded.data()));
    ASSERT_FALSE(discarded.isNull());
    flushDeletions();
    EXPECT_TRUE(discarded.isNull());

    // A task that reached its total but has not ended is still running.
    QuietTask quiet(2);
    quiet.task->setStepsUpdate(0);
    quiet.task->start(nullptr, -1);
    quiet.task->stepTask(2, -1);
    QTest::qWait(20);
    EXPECT_GT(quiet.task->taskTime(), 0.0);
}

TEST(GProgressDialogTest, StartWithAWindowShowsTheTaskAndFollowsIt)
{
    QWidget window;
    GKTask task(nullptr, &window);
    task.setName("Import");
    task.setTotalSteps(10);
    task.setStepsUpdate(0);
    task.setProcessEvents(false);
    task.start(nullptr, -1);

    QPointer<QDialog> dialog = dialogOf(window);
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->windowFlags() & Qt::Tool);
    EXPECT_EQ(dialog->windowTitle(), QString("Import"));
    EXPECT_EQ(label(dialog)->text(), QString("Import"));
    EXPECT_EQ(bar(dialog)->maximum(), 10);
    EXPECT_FALSE(button(dialog, "moreButton")->isVisible());
    EXPECT_TRUE(button(dialog, "cancelButton")->isVisible());

    for (int i = 1; i <= 5; ++i)
        task.stepTask(i, 2.0);
    EXPECT_EQ(bar(dialog)->value(), 5);
    EXPECT_EQ(label(dialog)->text(), QString("Import (Remaining time 00:00:10)"));

    task.setName("Export");
    task.setTotalSteps(20);
    EXPECT_EQ(dialog->windowTitle(), QString("Export"));
    EXPECT_EQ(bar(dialog)->maximum(), 20);

    task.end(GKTask::eKeep);
    EXPECT_FALSE(dialog->isVisible());
    flushDeletions();
    EXPECT_TRUE(dialog.isNull());

    // Long estimates read as hours, minutes and seconds.
    GKTask slow(nullptr, &window);
    slow.setState("Assignment");
    slow.setTotalSteps(10);
    slow.setStepsUpdate(0);
    slow.setProcessEvents(false);
    slow.start(nullptr, -1);
    for (int i = 1; i <= 5; ++i)
        slow.stepTask(i, 1000.0);
    EXPECT_EQ(label(dialogOf(window))->text(), QString("Assignment (Remaining time 01:23:20)"));
    slow.end(GKTask::eKeep);
    flushDeletions();
}

TEST(GProgressDialogTest, CancelButtonAndWindowCloseCancelTheTask)
{
    QWidget window;
    GKTask task(nullptr, &window);
    task.setTotalSteps(10);
    task.start(nullptr, -1);
    QPointer<QDialog> dialog = dialogOf(window);
    ASSERT_FALSE(dialog.isNull());
    QTest::mouseClick(button(dialog, "cancelButton"), Qt::LeftButton);
    EXPECT_TRUE(task.wasCancelled());
    EXPECT_FALSE(dialog->isVisible());
    flushDeletions();
    EXPECT_TRUE(dialog.isNull());

    GKTask second(nullptr, &window);
    second.setTotalSteps(10);
    second.start(nullptr, -1);
    dialog = dialogOf(window);
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->close());
    EXPECT_TRUE(second.wasCancelled());
    flushDeletions();
    second.end(GKTask::eKeep);
    task.end(GKTask::eKeep);
}

TEST(GProgressDialogTest, NotCancelableTaskHasNoCancelButtonAndKeepsItsWindow)
{
    QWidget window;
    GKTask task(nullptr, &window);
    task.setTotalSteps(10);
    task.setCancelable(false);
    task.start(nullptr, -1);
    QDialog* dialog = dialogOf(window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(button(dialog, "cancelButton")->isVisible());
    EXPECT_FALSE(dialog->close());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(task.wasCancelled());
    task.end(GKTask::eKeep);
    flushDeletions();
}

TEST(GProgressDialogTest, ExtensionStartsHiddenAndToggles)
{
    QWidget window;
    GKTask task(nullptr, &window);
    task.setTotalSteps(10);
    task.setStepsUpdate(0);
    task.setProcessEvents(false);
    auto* extension = new CountingExtension();
    QPointer<CountingExtension> watch = extension;
    task.start(extension, -1);
    QDialog* dialog = dialogOf(window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(extension->parentWidget(), dialog);
    EXPECT_EQ(extension->heightCalls, 1);
    EXPECT_TRUE(button(dialog, "moreButton")->isVisible());
    EXPECT_EQ(button(dialog, "moreButton")->text(), QString("More"));
    EXPECT_FALSE(extension->isVisible());
    EXPECT_EQ(extension->updates, 0);
    const int collapsed = dialog->height();

    QTest::mouseClick(button(dialog, "moreButton"), Qt::LeftButton);
    EXPECT_EQ(button(dialog, "moreButton")->text(), QString("Less"));
    EXPECT_TRUE(extension->isVisible());
    EXPECT_EQ(extension->updates, 1);
    EXPECT_GT(dialog->height(), collapsed);
    task.stepTask(1, -1);
    EXPECT_EQ(extension->updates, 2);

    QTest::mouseClick(button(dialog, "moreButton"), Qt::LeftButton);
    EXPECT_EQ(button(dialog, "moreButton")->text(), QString("More"));
    EXPECT_FALSE(extension->isVisible());
    EXPECT_EQ(dialog->height(), collapsed);
    task.stepTask(2, -1);
    EXPECT_EQ(extension->updates, 2);

    task.end(GKTask::eKeep);
    flushDeletions();
    EXPECT_TRUE(watch.isNull());
}

TEST(GProgressDialogTest, ShowDelayKeepsTheDialogHiddenUntilAStepComesLate)
{
    QWidget window;
    GKTask task(nullptr, &window);
    task.setTotalSteps(10);
    task.setStepsUpdate(0);
    task.setProcessEvents(false);
    task.start(nullptr, 150);
    QDialog* dialog = dialogOf(window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isVisible());
    task.stepTask(1, -1);
    EXPECT_FALSE(dialog->isVisible());
    QTest::qWait(200);
    EXPECT_FALSE(dialog->isVisible());
    task.stepTask(2, -1);
    EXPECT_TRUE(dialog->isVisible());
    task.end(GKTask::eKeep);
    flushDeletions();
}

TEST(GProgressDialogTest, WithoutAWindowTheModelsMainWindowIsTheParent)
{
    GKModel model;
    QMainWindow mainWindow;
    // The main window class lives in the GUI library; any main window stands for it here.
    model.setGui(reinterpret_cast<GGui*>(&mainWindow));
    GKTask task(&model, nullptr);
    task.setTotalSteps(1);
    task.start(nullptr, -1);
    EXPECT_NE(dialogOf(mainWindow), nullptr);
    task.end(GKTask::eKeep);
    flushDeletions();
    model.setGui(nullptr);

    GKModel batch;
    GKTask quiet(&batch, nullptr);
    quiet.setTotalSteps(1);
    auto* extension = new CountingExtension();
    QPointer<CountingExtension> watch = extension;
    quiet.start(extension, -1);
    EXPECT_TRUE(watch.isNull());
    quiet.end(GKTask::eKeep);
}
