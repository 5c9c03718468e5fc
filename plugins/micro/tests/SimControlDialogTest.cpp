// The simulation control dialog on the offscreen platform, driving a run whose clock a step
// advances.
#include "kernel/core/GKModel.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/core/GKSystem.h"
#include "kernel/scenario/GKReplication.h"
#include "microkernel/model/YXKModel.h"
#include "plugins/micro/dialog/GTulvexSimControlDialog.h"
#include "plugins/micro/tests/SimRunDriver.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>

namespace {

class SimControlDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        model = dynamic_cast<GKModel*>(GKSystem::newObject(QStringLiteral("GKModel"), nullptr, -1, true));
        ASSERT_NE(model, nullptr);
        model->initNewModel();
        driver.model = model;
        driver.replication = dynamic_cast<GKReplication*>(model->newObject(QStringLiteral("GKReplication")));
        driver.simTime = QDateTime(QDate(2026, 3, 2), QTime(8, 0));
        savedStep = YXKModel::getModel()->simulationStep;
        setStep(1.0);
        GTulvexSimControlDialog::enableStopAt = false;
        choose(0, 2);
        dialog = new GTulvexSimControlDialog(nullptr);
    }

    void TearDown() override
    {
        delete dialog.data();
        YXKModel::getModel()->simulationStep = savedStep;
        model->destroy(nullptr);
        delete model;
    }

    void setStep(double seconds)
    {
        driver.step = seconds;
        YXKModel::getModel()->simulationStep = seconds;
    }

    /// The speed and smoothness the next attached dialog reads from the preferences.
    static void choose(int speed, int smoothness)
    {
        GKPreferencesValues& preferences = GKSystem::getSystem().getPreferences();
        preferences.setValue(
            QStringLiteral("DYNAMIC::Simulation::NextInteractiveSimulation::Speed"), QString::number(speed));
        preferences.setValue(QStringLiteral("DYNAMIC::Simulation::NextInteractiveSimulation::Smoothness"),
            QString::number(smoothness));
    }

    QPushButton* button(const char* name) const
    {
        return dialog->findChild<QPushButton*>(QLatin1String(name));
    }

    /// Which of begin, run, step, forward and pause are enabled.
    std::vector<bool> buttons() const
    {
        std::vector<bool> enabled;
        for (const char* name : { "beginButton", "runButton", "stepButton", "forwardButton", "pauseButton" })
            enabled.push_back(button(name)->isEnabled());
        return enabled;
    }

    /// Lets the running timer tick until the run stops or is paused.
    void runUntilIdle()
    {
        QElapsedTimer guard;
        guard.start();
        QPointer<GTulvexSimControlDialog> watched(dialog);
        while (watched && watched->getStatus() != 2 && button("pauseButton")->isEnabled()
            && guard.elapsed() < 5000)
            QCoreApplication::processEvents();
    }

    GKModel* model = nullptr;
    RunDriver driver;
    QPointer<GTulvexSimControlDialog> dialog;
    double savedStep = 0.0;
};

TEST(SimControlDialogTables, SmoothnessAndSpeedLevels)
{
    struct Row
    {
        int level;
        double step;
        unsigned int stepsPerFrame;
        int subSteps;
    };
    const Row rows[] = {
        { 0, 0.75, 2, 1 },
        { 1, 0.75, 1, 1 },
        { 2, 0.75, 1, 1 },
        { 3, 0.75, 1, 8 },
        { 4, 0.75, 1, 15 },
        { 0, 3.0, 1, 1 },
        { 1, 3.0, 1, 1 },
        { 0, 0.5, 4, 1 },
    };
    for (const Row& row : rows) {
        unsigned int steps = 0;
        int subSteps = 0;
        ASSERT_TRUE(GTulvexSimControlDialog::smoothnessSteps(row.level, row.step, &steps, &subSteps));
        EXPECT_EQ(steps, row.stepsPerFrame) << row.level << " at " << row.step;
        EXPECT_EQ(subSteps, row.subSteps) << row.level << " at " << row.step;
    }
    unsigned int steps = 7;
    int subSteps = 7;
    EXPECT_FALSE(GTulvexSimControlDialog::smoothnessSteps(5, 1.0, &steps, &subSteps));
    EXPECT_EQ(steps, 7u) << "an unknown level changes nothing";
    EXPECT_DOUBLE_EQ(GTulvexSimControlDialog::speedFactor(3), 333.3);
    EXPECT_DOUBLE_EQ(GTulvexSimControlDialog::speedFactor(1), 1000.0);
    EXPECT_DOUBLE_EQ(GTulvexSimControlDialog::speedFactor(0), 0.0);
}

TEST_F(SimControlDialogTest, StepsAdvanceOneFrameUntilTheRunEndsThenOnlyBeginIsLeft)
{
    // Detached, the controls do nothing.
    dialog->step();
    dialog->run();
    EXPECT_EQ(driver.stepsTaken, 0);
    EXPECT_EQ(dialog->getStatus(), 2);

    driver.steps = 3;
    dialog->setSimulator(&driver);
    EXPECT_EQ(dialog->getStatus(), 0);
    EXPECT_EQ(buttons(), (std::vector<bool> { true, true, true, true, false }));
    EXPECT_TRUE(dialog->isPaused());

    dialog->step();
    EXPECT_EQ(driver.stepsTaken, 1);
    EXPECT_EQ(dialog->getStatus(), 1);
    EXPECT_EQ(buttons(), (std::vector<bool> { true, true, true, true, false })) << "a step keeps the buttons";
    EXPECT_EQ(driver.paused, 1);
    dialog->step();
    dialog->step();
    dialog->step();
    EXPECT_EQ(driver.stepsTaken, 3);
    EXPECT_EQ(dialog->getStatus(), 2);
    EXPECT_EQ(buttons(), (std::vector<bool> { true, false, false, false, false }));
    EXPECT_EQ(driver.posted, 1);
    EXPECT_FALSE(dialog->isPaused()) << "a finished run is not paused";

    const int resumed = driver.resumed;
    dialog->step();
    dialog->run();
    dialog->fastForward();
    EXPECT_EQ(driver.resumed, resumed) << "ignored once the run has finished";
}

TEST_F(SimControlDialogTest, AStepOfVeryCoarseSmoothnessAdvancesAWholeFrame)
{
    setStep(0.5);
    choose(0, 0);
    dialog->setSimulator(&driver);
    EXPECT_EQ(dialog->getStepsPerFrame(), 4u);
    dialog->step();
    EXPECT_EQ(driver.stepsTaken, 4);
    dialog->step();
    EXPECT_EQ(driver.stepsTaken, 8);
}

TEST_F(SimControlDialogTest, AStopAtTimeFiresOnlyWhenADisplayedSecondMatchesIt)
{
    struct Case
    {
        QTime first;
        int expectedSteps;
        bool stops;
    };
    // With a 1.5 s step: 07:59:59.0 then 08:00:00.5 reaches 08:00:00; 07:59:59.5 then 08:00:01.0
    // jumps over it.
    const Case cases[] = { { QTime(7, 59, 57, 500), 2, true }, { QTime(7, 59, 58), 4, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first.toString().toStdString());
        delete dialog.data();
        dialog = new GTulvexSimControlDialog(nullptr);
        setStep(1.5);
        driver.steps = 4;
        driver.stepsTaken = 0;
        driver.simTime = QDateTime(QDate(2026, 3, 2), c.first);
        GTulvexSimControlDialog::enableStopAt = true;
        GTulvexSimControlDialog::stopAt = QDateTime(QDate(2026, 3, 2), QTime(8, 0));
        dialog->setSimulator(&driver);
        dialog->run();
        EXPECT_EQ(buttons(), (std::vector<bool> { false, false, false, true, true }));
        runUntilIdle();
        EXPECT_EQ(driver.stepsTaken, c.expectedSteps);
        EXPECT_EQ(dialog->getStatus(), c.stops ? 1 : 2);
        EXPECT_EQ(GTulvexSimControlDialog::enableStopAt, !c.stops) << "a stop-at that fired is switched off";
    }
}

TEST_F(SimControlDialogTest, AnAPICloseInsideATickReleasesTheRunOnlyAfterTheTick)
{
    driver.steps = 5;
    driver.orders[1] = { 1, 0.0 };
    dialog->setSimulator(&driver);
    dialog->step();
    EXPECT_EQ(driver.stepsTaken, 1);
    EXPECT_FALSE(dialog->isCloseRequested());
    EXPECT_EQ(dialog->getStatus(), 2) << "detached";
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(driver.cancelled, 1) << "an unfinished run is cancelled";
    EXPECT_EQ(driver.posted, 1);
    EXPECT_EQ(driver.controlGone, 1);
    dialog->step();
    EXPECT_EQ(driver.stepsTaken, 1);
}

TEST_F(SimControlDialogTest, ARestartThatDeletesTheDialogInsideItsOwnTickIsSafe)
{
    driver.steps = 5;
    driver.orders[1] = { 2, 0.0 };
    GTulvexSimControlDialog* raw = dialog.data();
    driver.onRestart = [raw]() { delete raw; };
    dialog->setSimulator(&driver);
    raw->step();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(driver.restarts, 1);
    EXPECT_EQ(driver.stepsTaken, 1);
}

TEST_F(SimControlDialogTest, FastForwardRunsToTheEndOrStopsPausedOnAnAPIPause)
{
    // Forced drawing puts the run context at the kernel's time: midnight, without a kernel clock.
    const QDateTime midnight(driver.start.date(), QTime(0, 0));
    const QDateTime elsewhere(driver.start.date(), QTime(5, 0));
    driver.context.setNow(elsewhere, 0);
    driver.steps = 5;
    dialog->setSimulator(&driver);
    dialog->fastForward();
    EXPECT_EQ(driver.stepsTaken, 5);
    EXPECT_EQ(dialog->getStatus(), 2);
    EXPECT_EQ(driver.context.getNow(), midnight) << "vehicles are drawn when the run ends in fast forward";
    EXPECT_TRUE(driver.drawVehicles);

    delete dialog.data();
    dialog = new GTulvexSimControlDialog(nullptr);
    driver.stepsTaken = 0;
    driver.context.setNow(elsewhere, 0);
    driver.orders[2] = { 3, 0.0 };
    dialog->setSimulator(&driver);
    dialog->fastForward();
    EXPECT_EQ(driver.stepsTaken, 2);
    EXPECT_EQ(dialog->getStatus(), 1);
    EXPECT_EQ(buttons(), (std::vector<bool> { true, true, true, true, false })) << "left paused";
    EXPECT_EQ(driver.context.getNow(), midnight);
}

} // namespace
