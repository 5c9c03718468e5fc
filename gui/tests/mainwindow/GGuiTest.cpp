// The main window as the main program builds it, before any project: title, menus and their
// enabling, the status bar's zoom field; and the splash window's progress.
#include "gui/mainwindow/GGui.h"
#include "gui/appwindows/GKSplashWindow.h"
#include "gui/tests/support/VemoraGuiTestEnvironment.h"
#include "kernel/core/GKTask.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>

namespace {
GGui* mainWindow()
{
    return VemoraGuiTestEnvironment::guiInstance()->getGui();
}

QStringList enabledItems(QMenu* menu)
{
    QStringList names;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator() && action->isEnabled())
            names.append(action->text());
    }
    return names;
}
} // namespace

TEST(GGuiTest, WithoutProjectOnlyNewOpenRecentAndQuitAreOffered)
{
    GGui* gui = mainWindow();
    EXPECT_EQ(gui->windowTitle(), QStringLiteral("Vemora 6.1"));
    QStringList menus;
    for (QAction* action : gui->menuBar()->actions())
        menus.append(action->text());
    ASSERT_GE(menus.size(), 4);
    EXPECT_EQ(menus.mid(0, 4),
        QStringList({ GGui::tr("&File"), GGui::tr("&Edit"), GGui::tr("&View"), GGui::tr("&Arrange") }));
    EXPECT_EQ(enabledItems(gui->getFileMenu()),
        QStringList({ GGui::tr("&New"), GGui::tr("&Open"), GGui::tr("Recent Files"), GGui::tr("&Quit") }));
    EXPECT_FALSE(gui->getZoomField()->isEnabled());
    EXPECT_EQ(gui->getActiveModel(), nullptr);
}

TEST(GGuiTest, DockTitlesShowNoShortcutMarkButTheirMenuEntriesKeepIt)
{
    GGui* gui = mainWindow();
    const QList<QPair<QString, QString>> docks
        = { { "Dock_Project", "&Project" }, { "Dock_Layers", "&Layers" }, { "Dock_Log", "L&og" } };
    for (const auto& dock : docks) {
        SCOPED_TRACE(dock.first.toStdString());
        auto* widget = gui->findChild<QDockWidget*>(dock.first);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->windowTitle(), QString(dock.second).remove(QLatin1Char('&')));
        EXPECT_EQ(widget->toggleViewAction()->text(), dock.second);
    }
}

TEST(GGuiTest, SplashBarFollowsOnlyTheStepsThatAdvanced)
{
    GKSplashWindow splash;
    EXPECT_EQ(splash.progressBar->value(), 0);
    GKTask* task = splash.createStartTask();
    ASSERT_NE(task, nullptr);
    task->setTotalSteps(10);
    splash.stepDone(false);
    EXPECT_EQ(splash.progressBar->value(), 0);
    task->stepTask(4, 0);
    EXPECT_EQ(splash.progressBar->maximum(), 10);
    EXPECT_EQ(splash.progressBar->value(), 4);
    task->end(1);
}
