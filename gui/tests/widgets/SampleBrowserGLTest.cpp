// The sample in the main window's Project dock, as a new user meets it: every top folder lists the
// sample's objects, the scenario leads to its experiment and replication, and the replication's menu runs
// it in batch. The expanded tree is grabbed from the screen into build/screenshots/sample-browser.png.
#include "gui/appwindows/GLog.h"
#include "gui/tests/support/DemoProjectTest.h"
#include "gui/widgets/GListViewForModel.h"
#include "kernel/scenario/GKReplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

namespace {
// The line a batch run writes to the log when it is over; what follows it names the run.
const QString runEndLine = QStringLiteral("Batch simulation of replication Replication 1 ended: ");

QStringList childTexts(const QTreeWidgetItem* item)
{
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i)
        texts << item->child(i)->text(0);
    return texts;
}

// The item reached from a top-level item through children of the given texts, or null.
QTreeWidgetItem* itemAt(const QTreeWidget* tree, const QStringList& path)
{
    QTreeWidgetItem* item = nullptr;
    for (int i = 0; i < tree->topLevelItemCount() && !item; ++i) {
        if (tree->topLevelItem(i)->text(0) == path.first())
            item = tree->topLevelItem(i);
    }
    for (int step = 1; item && step < path.size(); ++step) {
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < item->childCount() && !next; ++i) {
            if (item->child(i)->text(0) == path.at(step))
                next = item->child(i);
        }
        item = next;
    }
    return item;
}

// Chooses the entry of that text in the next popup menu with the mouse, recording the popup's entries;
// the timer polls for the popup until then.
void chooseInNextPopup(QTimer& timer, const QString& entry, QStringList* offered)
{
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&timer, entry, offered]() {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup || !popup->isVisible())
            return;
        timer.stop();
        QAction* chosen = nullptr;
        for (QAction* action : popup->actions()) {
            if (action->isSeparator())
                continue;
            offered->append(action->text());
            if (action->text() == entry)
                chosen = action;
        }
        if (chosen)
            QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->actionGeometry(chosen).center());
        else
            popup->close();
    });
    timer.start();
}
} // namespace

using SampleBrowserGLTest = DemoProjectTest;

TEST_F(SampleBrowserGLTest, TheTreeLeadsToTheReplicationWhoseMenuRunsItInBatch)
{
    auto* tree = gui->findChild<GListViewForModel*>(QStringLiteral("listSite"));
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->getActiveModel(), model);
    tree->expandAll();

    QStringList tops;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        tops << tree->topLevelItem(i)->text(0);
    for (const char* top : { "SCENARIOS", "DEMAND DATA", "INFRASTRUCTURE", "DATA ANALYSIS" })
        EXPECT_TRUE(tops.contains(QLatin1String(top))) << top << " in " << tops.join(", ").toStdString();

    // Each of the sample's objects in its folder; the O/D matrix under its centroid configuration.
    const QStringList paths[] = {
        { "DEMAND DATA", "Vehicles", "Car" },
        { "DEMAND DATA", "Vehicles", "Public transport" },
        { "DEMAND DATA", "Traffic Demands", "Morning peak" },
        { "INFRASTRUCTURE", "Lane Types", "Bus lane" },
        { "DATA ANALYSIS", "View Styles", "Lanes" },
        { "DATA ANALYSIS", "View Modes", "Lanes" },
    };
    for (const QStringList& path : paths)
        EXPECT_NE(itemAt(tree, path), nullptr) << path.join(" > ").toStdString();
    QTreeWidgetItem* configurations = itemAt(tree, { "DEMAND DATA", "Centroid Configurations" });
    ASSERT_NE(configurations, nullptr);
    ASSERT_EQ(configurations->childCount(), 1);
    QTreeWidgetItem* matrices
        = configurations->child(0)->childCount() > 0 ? configurations->child(0)->child(0) : nullptr;
    ASSERT_NE(matrices, nullptr);
    EXPECT_EQ(matrices->text(0), QStringLiteral("O/D Matrices"));
    EXPECT_EQ(childTexts(matrices), QStringList { QStringLiteral("Cars 08:00") });

    QTreeWidgetItem* item = itemAt(tree, { "SCENARIOS", "Morning peak", "Micro, one pass", "Replication 1" });
    ASSERT_NE(item, nullptr) << "the scenario lists its experiment, and that its replication";
    auto* replication = dynamic_cast<GKReplication*>(tree->getInvImap().value(item));
    ASSERT_NE(replication, nullptr);

    // The user clicks the replication; the expanded tree is what the screen shows, with the Project dock
    // made tall and wide enough to hold it.
    auto* dock = gui->findChild<QDockWidget*>(QStringLiteral("Dock_Project"));
    auto* layers = gui->findChild<QDockWidget*>(QStringLiteral("Dock_Layers"));
    ASSERT_TRUE(dock && layers);
    gui->resizeDocks({ dock, layers }, { 700, 40 }, Qt::Vertical);
    gui->resizeDocks({ dock }, { 320 }, Qt::Horizontal);
    QApplication::processEvents();
    tree->scrollToItem(item);
    const QPoint point = tree->visualItemRect(item).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    EXPECT_EQ(tree->currentItem(), item);
    QTest::qWait(200);
    QApplication::processEvents();
    const QRect area(gui->mapToGlobal(QPoint(0, 0)), gui->size());
    const QPixmap shot = gui->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    ASSERT_FALSE(shot.isNull());
    const QString shots = buildFolder() + QStringLiteral("/screenshots");
    QDir().mkpath(shots);
    EXPECT_TRUE(shot.save(shots + QStringLiteral("/sample-browser.png")));

    // Its menu, opened with the right button, offers the simulator's runs; the batch run goes to its end.
    // No dialog may open (the test's catcher fails on any): a scenario read back has the default,
    // automatic database, the SQLite file beside the project.
    QStringList offered;
    QTimer popupWatch;
    chooseInNextPopup(popupWatch, QStringLiteral("&Batch Simulation"), &offered);
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, tree->viewport()->mapToGlobal(point));
    QApplication::sendEvent(tree->viewport(), &event);
    for (const char* entry : { "Animated &Simulation", "&Batch Simulation", "R&etrieve Replication Data" })
        EXPECT_TRUE(offered.contains(QLatin1String(entry)))
            << entry << " in " << offered.join(", ").toStdString();
    popupWatch.stop();
    EXPECT_EQ(replication->getSimulationStatus(), 3);
    ASSERT_NE(gui->getLogWindow(), nullptr);
    EXPECT_TRUE(gui->getLogWindow()->toPlainText().contains(runEndLine))
        << gui->getLogWindow()->toPlainText().toStdString();
}
