// Tools and the tool bar without views: switching tools, buttons, groups, secondary tools from
// description files, and selection action buttons.
#include "gui/tests/support/VemoraGuiTest.h"
#include "gui/tests/tools/ToolTestSupport.h"
#include "gui/tools/GSelectionActionTool.h"
#include "gui/tools/GToolButton.h"
#include "gui/tools/GToolGroup.h"
#include "kernel/core/GKSelection.h"
#include "kernel/core/GKSystem.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/geometry/GKPolygon.h"

#include <QAction>
#include <QDomDocument>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class GToolBarTest : public VemoraGuiTest
{
protected:
    void SetUp() override
    {
        VemoraGuiTest::SetUp();
        bar = new TestToolBar(gui());
        selection = new RecordingTool(QStringLiteral("Selection Tool"), bar);
        selection->setObjectName(QStringLiteral("selection"));
        drawing = new RecordingTool(QStringLiteral("Creates a Polyline"), bar);
        bar->setDefaultTool(selection);
        bar->setSelectionTool(selection);
        bar->addTool(selection, QStringLiteral("Main Tools"), QKeySequence(Qt::Key_F5));
        bar->addTool(drawing, QStringLiteral("Main Tools"));
    }

    void TearDown() override
    {
        delete bar;
        VemoraGuiTest::TearDown();
    }

    GToolButton* buttonOf(GTool* tool) const
    {
        for (GToolButton* button : bar->findChildren<GToolButton*>()) {
            if (button->getTools().contains(tool))
                return button;
        }
        return nullptr;
    }

    QList<QFrame*> lines() const
    {
        QList<QFrame*> found;
        for (QFrame* frame : bar->findChildren<QFrame*>()) {
            if (frame->frameShape() == QFrame::HLine)
                found.append(frame);
        }
        return found;
    }

    TestToolBar* bar = nullptr;
    RecordingTool* selection = nullptr;
    RecordingTool* drawing = nullptr;
};

TEST_F(GToolBarTest, ButtonsShowTheToolsDescriptionAndShortcut)
{
    EXPECT_EQ(buttonOf(selection)->toolTip(), QStringLiteral("Selection Tool (F5)"));
    EXPECT_EQ(buttonOf(drawing)->toolTip(), QStringLiteral("Creates a Polyline"));
    EXPECT_TRUE(buttonOf(selection)->isCheckable());
    EXPECT_EQ(buttonOf(selection)->size(), QSize(26, 26));
    // Two buttons to a row of their group.
    auto* group = bar->findChild<GToolGroup*>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getButtons().size(), 2);
    EXPECT_EQ(bar->getGroups(), QStringList { QStringLiteral("Main Tools") });
}

TEST_F(GToolBarTest, ClickingTheCurrentToolsButtonGivesTheControlBackToTheDefaultTool)
{
    buttonOf(drawing)->click();
    EXPECT_EQ(bar->currentTool(), drawing);
    EXPECT_TRUE(buttonOf(drawing)->isChecked());
    EXPECT_EQ(drawing->events, QStringList { QStringLiteral("activate") });
    EXPECT_FALSE(bar->inSelectionMode());

    buttonOf(drawing)->click();
    EXPECT_EQ(bar->currentTool(), selection);
    EXPECT_FALSE(buttonOf(drawing)->isChecked());
    EXPECT_TRUE(buttonOf(selection)->isChecked());
    EXPECT_EQ(drawing->events, (QStringList { QStringLiteral("activate"), QStringLiteral("off") }));
    EXPECT_TRUE(bar->inSelectionMode());

    // The default tool's own button switches it off and on again.
    selection->events.clear();
    buttonOf(selection)->click();
    EXPECT_EQ(bar->currentTool(), selection);
    EXPECT_EQ(selection->events, (QStringList { QStringLiteral("off"), QStringLiteral("activate") }));
}

TEST_F(GToolBarTest, ToolThatEndsByItselfReturnsToTheDefaultTool)
{
    bar->clicked(drawing);
    drawing->setContinuousMode(true);
    drawing->cancel(false);
    EXPECT_EQ(bar->currentTool(), selection);
    EXPECT_FALSE(drawing->isContinuousMode());
    EXPECT_FALSE(buttonOf(drawing)->isChecked());
}

TEST_F(GToolBarTest, DoubleClickOnACheckedButtonKeepsTheToolInContinuousMode)
{
    GToolButton* button = buttonOf(drawing);
    const QColor normal = button->palette().color(button->backgroundRole());
    button->click();
    QTest::mouseDClick(button, Qt::LeftButton);
    EXPECT_TRUE(drawing->isContinuousMode());
    EXPECT_EQ(bar->currentTool(), drawing);
    EXPECT_EQ(button->palette().color(button->backgroundRole()), normal.darker(200));

    // Clicking it again ends continuous mode and gives the button its colour back.
    button->click();
    EXPECT_FALSE(drawing->isContinuousMode());
    EXPECT_EQ(button->palette().color(button->backgroundRole()), normal);

    // A tool without continuous mode ignores the double click.
    QAction action(QStringLiteral("Creates a Sub-Network"), nullptr);
    auto* actionTool = new GSelectionActionTool(&action, bar);
    EXPECT_FALSE(actionTool->getSupportsContinuousMode());
}

TEST_F(GToolBarTest, GroupsHideTheirLinesAndTheLastHiddenGroupHidesTheToolBar)
{
    bar->addTool(new RecordingTool(QStringLiteral("b"), bar), QStringLiteral("B"));
    bar->addTool(new RecordingTool(QStringLiteral("c"), bar), QStringLiteral("C"));
    bar->show();
    // Groups in the order added: Main Tools, B, C with a line between each two.
    EXPECT_EQ(bar->getGroups(),
        (QStringList { QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("Main Tools") }));
    ASSERT_EQ(lines().size(), 2);
    auto shownLines = [this]() {
        int shown = 0;
        for (QFrame* line : lines())
            shown += line->isHidden() ? 0 : 1;
        return shown;
    };
    EXPECT_EQ(shownLines(), 2);

    bar->setGroupStateVisible(QStringLiteral("B"), false);
    EXPECT_FALSE(bar->isGroupVisible(QStringLiteral("B")));
    EXPECT_EQ(shownLines(), 1);
    bar->setGroupStateVisible(QStringLiteral("Main Tools"), false);
    bar->toggleGroupStateVisibility(QStringLiteral("C"));
    EXPECT_TRUE(bar->isHidden());

    bar->setGroupStateVisible(QStringLiteral("B"), true);
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(shownLines(), 0);
    EXPECT_TRUE(bar->isGroupVisible(QStringLiteral("No Such Group")));
    bar->setGroupStateVisible(QStringLiteral("No Such Group"), false);
    EXPECT_TRUE(bar->isGroupVisible(QStringLiteral("No Such Group")));
}

TEST_F(GToolBarTest, SecondaryToolsShareTheButtonThroughItsMenu)
{
    auto* variant = new RecordingTool(QStringLiteral("Creates a Dashed Polyline"), bar);
    bar->addSecondaryTool(drawing, variant);
    bar->addSecondaryTool(nullptr, variant);
    GToolButton* button = buttonOf(drawing);
    ASSERT_NE(button->menu(), nullptr);
    const QList<QAction*> entries = button->menu()->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_TRUE(entries[0]->isChecked());
    EXPECT_TRUE(entries[1]->isCheckable());
    EXPECT_EQ(entries[1]->text(), QStringLiteral("Creates a Dashed Polyline"));
    // The triangle that marks the menu is painted over the button.
    const QImage picture = button->grab().toImage();
    EXPECT_EQ(
        picture.pixelColor(int(12.5 * button->width() / 16), int(12.6 * button->height() / 16)).value(), 0);

    entries[1]->trigger();
    EXPECT_EQ(bar->currentTool(), variant);
    EXPECT_EQ(button->getTool(), variant);
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(button->toolTip(), QStringLiteral("Creates a Dashed Polyline"));
}

TEST_F(GToolBarTest, ToolDescriptionFileAddsAClonedVariant)
{
    QTemporaryDir folder;
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(folder.filePath(QStringLiteral("on.png"))));
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(folder.filePath(QStringLiteral("off.png"))));
    auto write = [&folder](const QString& name, const QByteArray& text) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    };
    const QString good = write(QStringLiteral("variant.xml"),
        "<tool name=\"selection-variant\" parent=\"selection\">"
        "<externalName value=\"Selects Sections Only\"/>"
        "<icons><icon mode=\"active\" state=\"on\" file=\"on.png\"/>"
        "<icon mode=\"Active\" state=\"ON\" file=\"off.png\"/>"
        "<icon mode=\"normal\" file=\"missing.png\"/></icons></tool>");
    selection->setWheelTool(drawing);
    bar->addSecondaryTool(good);
    auto* variant = bar->findChild<GTool*>(QStringLiteral("selection-variant"));
    ASSERT_NE(variant, nullptr);
    EXPECT_EQ(variant->getDescription(), QStringLiteral("Selects Sections Only"));
    EXPECT_EQ(variant->getWheelTool(), drawing);
    EXPECT_EQ(buttonOf(selection)->getTools().size(), 2);
    // Mode and state compare with case: "Active"/"ON" count as normal and off.
    const QIcon& icon = variant->getIconSet();
    EXPECT_EQ(icon.pixmap(8, QIcon::Active, QIcon::On).toImage().pixelColor(1, 1), QColor(Qt::green));
    EXPECT_EQ(icon.pixmap(8, QIcon::Normal, QIcon::Off).toImage().pixelColor(1, 1), QColor(Qt::red));

    // Files that name no tool, do not parse or do not exist add nothing.
    const int tools = bar->findChildren<GTool*>().size();
    bar->addSecondaryTool(write(QStringLiteral("orphan.xml"), "<tool name=\"x\" parent=\"nobody\"/>"));
    bar->addSecondaryTool(write(QStringLiteral("broken.xml"), "<tool name=\"x\" parent=\"selection\""));
    bar->addSecondaryTool(folder.filePath(QStringLiteral("none.xml")));
    EXPECT_EQ(bar->findChildren<GTool*>().size(), tools);
}

TEST_F(GToolBarTest, SelectionActionButtonFollowsTheCountOfPolygonsAndRunsItsAction)
{
    QAction action(QStringLiteral("Creates a Sub-Network"), nullptr);
    QSignalSpy triggered(&action, &QAction::triggered);
    auto* tool = new GSelectionActionTool(&action, bar);
    EXPECT_EQ(tool->getDescription(), QStringLiteral("Creates a Sub-Network"));
    bar->addTool(tool, QStringLiteral("Network"));
    GKSelection& selected = model->getGeoModel().getSelection();
    GKType* polygonType = model->getType(QStringLiteral("GKPolygon"));
    tool->enableCondition(&selected, polygonType, 1, eExactlySelected);

    GKLayer* layer = model->getGeoModel().getActiveLayer(true);
    auto newObject = [this, layer](const char* type) {
        auto* created
            = dynamic_cast<GKGeoObject*>(GKSystem::newObject(QString::fromLatin1(type), model, -1, true));
        model->getGeoModel().add(layer, created);
        return created;
    };
    GKGeoObject* first = newObject("GKPolygon");
    GKGeoObject* second = newObject("GKPolygon");
    GKGeoObject* line = newObject("GKPolyline");
    GKGeoObject* subNetwork = newObject("GKProblemNet");
    GToolButton* button = buttonOf(tool);

    selected.select(first);
    EXPECT_TRUE(button->isEnabled());
    // Only polygons themselves count, not their sub-types; other objects do not matter.
    selected.select(line);
    selected.select(subNetwork);
    EXPECT_TRUE(button->isEnabled());
    selected.select(second);
    EXPECT_FALSE(button->isEnabled());
    selected.deselectAll();
    EXPECT_FALSE(button->isEnabled());
    selected.select(second);
    EXPECT_TRUE(button->isEnabled());

    // Clicking runs the action and leaves the current tool as it was.
    bar->clicked(drawing);
    button->click();
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_FALSE(button->isChecked());
    EXPECT_EQ(bar->currentTool(), drawing);

    tool->disableCondition();
    selected.deselectAll();
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(GToolBarTest, SelectionActionConditionsByCount)
{
    QAction action(QStringLiteral("Act"), nullptr);
    GSelectionActionTool tool(&action, bar);
    QSignalSpy enabled(&tool, &GSelectionActionTool::setEnabled);
    GKSelection& selected = model->getGeoModel().getSelection();
    GKLayer* layer = model->getGeoModel().getActiveLayer(true);
    for (int i = 0; i < 2; ++i) {
        auto* created
            = dynamic_cast<GKGeoObject*>(GKSystem::newObject(QStringLiteral("GKPolyline"), model, -1, true));
        model->getGeoModel().add(layer, created);
        selected.select(created);
    }
    const struct
    {
        GEnableConditionType condition;
        unsigned int count;
        bool withType;
        bool expected;
    } cases[] = {
        { eAtLeastOneSelected, 0, false, true },
        { eFewerSelected, 2, false, false },
        { eFewerSelected, 3, false, true },
        { eExactlySelected, 2, false, true },
        { eMoreSelected, 1, false, true },
        { eMoreSelected, 2, false, false },
        { eAtLeastOneSelected, 0, true, false },
        { eExactlySelected, 0, true, true },
    };
    for (const auto& c : cases) {
        tool.enableCondition(&selected, c.withType ? model->getType(QStringLiteral("GKPolygon")) : nullptr,
            c.count, c.condition);
        tool.selectionChanged(model);
        ASSERT_FALSE(enabled.isEmpty());
        EXPECT_EQ(enabled.takeLast().at(0).toBool(), c.expected) << int(c.condition) << " " << c.count;
    }
    tool.disableCondition();
    tool.selectionChanged(model);
    EXPECT_FALSE(enabled.takeLast().at(0).toBool());
}

TEST_F(GToolBarTest, CloneKeepsTheAppearanceButNotTheModes)
{
    drawing->setWheelTool(selection);
    drawing->setMiddleButtonTool(selection);
    drawing->setContinuousMode(true);
    std::unique_ptr<GTool> copy(drawing->clone());
    EXPECT_EQ(copy->getDescription(), drawing->getDescription());
    EXPECT_EQ(copy->getWheelTool(), selection);
    EXPECT_EQ(copy->getMiddleButtonTool(), selection);
    EXPECT_FALSE(copy->isContinuousMode());
    EXPECT_EQ(copy->parent(), bar);
}
