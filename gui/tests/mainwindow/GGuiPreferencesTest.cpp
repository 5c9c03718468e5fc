// The main window's own preferences file: the first start opens on most of the screen, a closed
// window opens again at its size and place, and the file's other entries (maximized, editor places,
// hidden tool groups) are read as written; rectangles are fitted to the screen.
#include "gui/mainwindow/GGui.h"
#include "gui/tests/support/VemoraGuiTestEnvironment.h"
#include "gui/tools/GToolBar.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKLogEntry.h"
#include "kernel/core/GKSystem.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTextStream>

#include <memory>

namespace {

class GGuiPreferencesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(VemoraGuiTestEnvironment::guiInstance(), nullptr);
        folder = GKSystem::getSystem().getUserPreferencesPath();
        removeFiles();
        // No OpenGL widget on the offscreen platform.
        slowGraphics = GGui::forceSlowGraphics;
        GGui::forceSlowGraphics = true;
    }

    void TearDown() override
    {
        GGui::forceSlowGraphics = slowGraphics;
        removeFiles();
    }

    void removeFiles() const
    {
        QFile::remove(preferencesFile());
        QFile::remove(folder + QStringLiteral("/gui_qt4.bin"));
    }

    QString preferencesFile() const { return folder + QStringLiteral("/gui_qt4.xml"); }

    /// A main window as the main program finishes it, before it shows.
    static std::unique_ptr<GGui> started()
    {
        auto gui = std::make_unique<GGui>();
        gui->postCreateUI();
        return gui;
    }

    void writePreferences(const QString& text) const
    {
        QFile file(preferencesFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
        QTextStream(&file) << text;
    }

    static QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    QString folder;
    bool slowGraphics = false;
};

} // namespace

TEST_F(GGuiPreferencesTest, TheFirstStartOpensOnMostOfTheScreen)
{
    GKLog& log = GKSystem::getSystem().getLog();
    const int before = log.getEntries().size();
    std::unique_ptr<GGui> gui = started();
    const QRect area = screenArea();
    EXPECT_EQ(gui->size(), QSize(area.width() * 9 / 10, area.height() * 9 / 10));
    EXPECT_TRUE(area.contains(gui->geometry())) << "placed in the middle of the screen";
    EXPECT_NEAR(gui->geometry().center().x(), area.center().x(), 1);
    EXPECT_FALSE(gui->isMaximized());
    ASSERT_GT(log.getEntries().size(), before);
    EXPECT_EQ(log.getEntries().last()->getType(), GKLogEntry::eWarning);
    EXPECT_EQ(log.getEntries().last()->getText(),
        QStringLiteral("Preferences file not open: %1").arg(preferencesFile()));
}

TEST_F(GGuiPreferencesTest, AClosedWindowOpensAgainAtItsSizeAndPlace)
{
    {
        std::unique_ptr<GGui> gui = started();
        gui->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(gui.get()));
        gui->move(60, 50);
        gui->resize(640, 480);
        EXPECT_TRUE(gui->close());
    }
    QFile file(preferencesFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    const QStringList expected = { QStringLiteral("<!DOCTYPE VRX_GUI_PREF>"), QStringLiteral("<preferences>"),
        QStringLiteral("<version>%1</version>")
            .arg(QString::number(GKSystem::getSystem().getVersion(), 'g', 6)),
        QStringLiteral("<force_maximized>0</force_maximized>"), QStringLiteral("<forced_x>60</forced_x>"),
        QStringLiteral("<forced_y>50</forced_y>"), QStringLiteral("<forced_width>640</forced_width>"),
        QStringLiteral("<forced_height>480</forced_height>"), QStringLiteral("<editors>"),
        QStringLiteral("</editors>"),
        QStringLiteral("<GKPublicLineEditor::autoPan>1</GKPublicLineEditor::autoPan>"),
        QStringLiteral("<toolbar>"), QStringLiteral("</toolbar>"), QString(),
        QStringLiteral("</preferences>"), QString() };
    EXPECT_EQ(lines, expected);

    std::unique_ptr<GGui> again = started();
    EXPECT_EQ(again->pos(), QPoint(60, 50));
    EXPECT_EQ(again->size(), QSize(640, 480));
}

TEST_F(GGuiPreferencesTest, TheFileGivesMaximizedStateEditorPlacesAndHiddenGroups)
{
    writePreferences(
        QStringLiteral("<!DOCTYPE VRX_GUI_PREF>\n<preferences>\n<force_maximized>7</force_maximized>\n"
                       "<editors>\n<editor name=\"GKSection\">\n<x>20</x>\n<y>30</y>\n</editor>\n"
                       "<editor>\n<x>1</x>\n</editor>\n</editors>\n<unknown>3</unknown>\n"
                       "<GKPublicLineEditor::autoPan>2</GKPublicLineEditor::autoPan>\n"
                       "<toolbar>\n<hiddenGroup name=\"Main Tools\" />\n</toolbar>\n</preferences>\n"));
    {
        std::unique_ptr<GGui> gui = started();
        EXPECT_TRUE(gui->windowState() & Qt::WindowMaximized) << "any value but 0 is maximized";
        QDialog editor;
        editor.setGeometry(300, 300, 100, 100);
        gui->resizeDialog(&editor, QStringLiteral("GKSection"));
        EXPECT_EQ(editor.pos(), QPoint(20, 30));
        EXPECT_EQ(editor.size(), QSize(400, 200)) << "an entry without size is 400 x 200";
        QDialog unnamed;
        unnamed.setGeometry(300, 300, 100, 100);
        gui->resizeDialog(&unnamed, QString());
        EXPECT_EQ(unnamed.geometry(), QRect(300, 300, 100, 100));
        auto* bar = gui->findChild<GToolBar*>(QStringLiteral("tools"));
        ASSERT_NE(bar, nullptr);
        EXPECT_FALSE(bar->isGroupVisible(QStringLiteral("Main Tools")));
        EXPECT_TRUE(gui->close());
    }
    QFile file(preferencesFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("<force_maximized>1</force_maximized>\n")));
    EXPECT_TRUE(
        text.contains(QStringLiteral("<editors>\n<editor name=\"GKSection\">\n<x>20</x>\n<y>30</y>\n"
                                     "<width>400</width>\n<height>200</height>\n</editor>\n</editors>\n")));
    EXPECT_TRUE(
        text.contains(QStringLiteral("<GKPublicLineEditor::autoPan>0</GKPublicLineEditor::autoPan>\n")))
        << "only 1 means on";
    EXPECT_TRUE(
        text.contains(QStringLiteral("<toolbar>\n<hiddenGroup name=\"Main Tools\" />\n</toolbar>\n")));
}

TEST_F(GGuiPreferencesTest, AStoredWindowTooLargeForTheScreenOpensOnMostOfIt)
{
    const QRect area = screenArea();
    writePreferences(
        QStringLiteral("<preferences><forced_x>10</forced_x><forced_y>10</forced_y><forced_width>%1"
                       "</forced_width><forced_height>%2</forced_height></preferences>")
            .arg(area.width() + 400)
            .arg(area.height()));
    std::unique_ptr<GGui> gui = started();
    EXPECT_EQ(gui->size(), QSize(area.width() * 9 / 10, area.height() * 9 / 10));
    EXPECT_TRUE(area.contains(gui->geometry()));
}

TEST_F(GGuiPreferencesTest, RectanglesAreFittedToTheScreen)
{
    const QRect area = screenArea();
    const int w = area.width();
    const int h = area.height();
    const struct
    {
        QRect given;
        QRect fitted;
    } cases[] = {
        { QRect(area.left() + 10, area.top() + 10, 300, 200),
            QRect(area.left() + 10, area.top() + 10, 300, 200) },
        { QRect(area.left() - 5, area.top() + 10, 300, 200), QRect(-1, -1, 300, 200) },
        { QRect(area.left() + 10, area.top() - 1, 300, 200), QRect(-1, -1, 300, 200) },
        { QRect(w - 51, 10, 300, 200), QRect(w - 51, 10, 300, 200) },
        { QRect(w - 50, 10, 300, 200), QRect(-1, -1, 300, 200) },
        { QRect(10, h - 50, 300, 200), QRect(-1, -1, 300, 200) },
        { QRect(10, 10, w + 1, 200), QRect(10, 10, -1, -1) },
        { QRect(10, 10, w, h), QRect(10, 10, w, h) },
    };
    GGui* gui = VemoraGuiTestEnvironment::guiInstance()->getGui();
    for (const auto& c : cases) {
        const QRect fitted = gui->bestFitForScreen(c.given);
        EXPECT_EQ(fitted.topLeft(), c.fitted.topLeft()) << c.given.x() << "," << c.given.y();
        EXPECT_EQ(fitted.width(), c.fitted.width()) << c.given.width();
        EXPECT_EQ(fitted.height(), c.fitted.height()) << c.given.height();
    }
}
