// Deleting view modes and styles keeps the modes, the folders and the catalog in step, and undo puts
// everything back.
#include "kernel/commands/view/GKViewModeDelCmd.h"
#include "kernel/commands/view/GKViewModeStyleDelCmd.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKFolder.h"
#include "kernel/scene/GKViewMode.h"
#include "kernel/scene/GKViewModeStyle.h"
#include "kernel/tests/geometry/LayerTestSupport.h"

class GKViewModeDelCmdTest : public LayerTest
{
protected:
    GKViewMode* newMode()
    {
        auto* mode = create<GKViewMode>("GKViewMode");
        geo().addMode(mode);
        return mode;
    }

    GKFolder* folder(const char* name) { return model->getRootFolder()->findFolder(name); }
};

TEST_F(GKViewModeDelCmdTest, AStyleLeavesEveryModeAndComesBack)
{
    auto* style = create<GKViewModeStyle>("GKViewModeStyle");
    auto* other = create<GKViewModeStyle>("GKViewModeStyle");
    geo().addStyle(style);
    GKViewMode* holding = newMode();
    GKViewMode* alsoHolding = newMode();
    GKViewMode* sorting = newMode();
    GKViewMode* holdingAndSorting = newMode();
    holding->addStyle(style);
    holding->addStyle(other);
    alsoHolding->addStyle(style);
    sorting->setSortStyle(style);
    holdingAndSorting->addStyle(style);
    holdingAndSorting->setSortStyle(style);
    const unsigned int id = style->getId();

    GKCommander& commander = model->getCommander();
    commander.addCommand(style->getDelCmd());
    EXPECT_EQ(model->getCatalog().find(id), nullptr);
    EXPECT_FALSE(folder("GKModel::viewStyles")->isInside(style));
    EXPECT_EQ(holding->getStyles(), (QList<GKViewModeStyle*> { other }));
    EXPECT_TRUE(alsoHolding->getStyles().isEmpty());
    EXPECT_EQ(sorting->getSortStyle(), nullptr);
    // No mode may sort by a style that is gone, whether or not it held it.
    EXPECT_TRUE(holdingAndSorting->getStyles().isEmpty());
    EXPECT_EQ(holdingAndSorting->getSortStyle(), nullptr);

    commander.undoCommand();
    EXPECT_EQ(model->getCatalog().find(id), style);
    EXPECT_TRUE(folder("GKModel::viewStyles")->isInside(style));
    EXPECT_EQ(holding->getStyles(), (QList<GKViewModeStyle*> { other, style }));
    EXPECT_EQ(alsoHolding->getStyles(), (QList<GKViewModeStyle*> { style }));
    EXPECT_EQ(sorting->getSortStyle(), style);
    EXPECT_EQ(holdingAndSorting->getSortStyle(), style);
    EXPECT_TRUE(holdingAndSorting->isStyleInThisMode(style));

    commander.doCommand();
    EXPECT_TRUE(alsoHolding->getStyles().isEmpty());
    // Forgetting the done deletion deletes the style.
    commander.addCommand(nullptr);
    EXPECT_EQ(model->getCatalog().find(id), nullptr);
}

TEST_F(GKViewModeDelCmdTest, AModeLeavesItsFolderAndComesBack)
{
    GKViewMode* mode = newMode();
    const unsigned int id = mode->getId();
    GKObjectDelCmd* deletion = mode->getDelCmd();
    ASSERT_NE(dynamic_cast<GKViewModeDelCmd*>(deletion), nullptr);
    GKCommander& commander = model->getCommander();
    commander.addCommand(deletion);
    EXPECT_EQ(model->getCatalog().find(id), nullptr);
    EXPECT_FALSE(folder("GKModel::viewModes")->isInside(mode));
    commander.undoCommand();
    EXPECT_EQ(model->getCatalog().find(id), mode);
    EXPECT_TRUE(folder("GKModel::viewModes")->isInside(mode));
}
