// The main window's Project dock on the demo: the project browser found by its name, listing the
// demo's folders and objects, and emptied when the document closes.
#include "gui/tests/support/DemoProjectTest.h"
#include "gui/widgets/GListViewForModel.h"
#include "kernel/core/GKFolder.h"

#include <gtest/gtest.h>

using GProjectDockGLTest = DemoProjectTest;

TEST_F(GProjectDockGLTest, TheDockListsTheOpenProjectAndEmptiesOnClose)
{
    auto* tree = gui->findChild<GListViewForModel*>(QStringLiteral("listSite"));
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->isEnabled());
    EXPECT_EQ(tree->getActiveModel(), model);
    // Every folder below the root has an item; the root folder shows only its contents.
    GKFolder* root = model->getRootFolder();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(tree->getItem(root), nullptr);
    int listed = 0;
    for (GKObject* object : root->getContents()) {
        QTreeWidgetItem* item = tree->getItem(object);
        ASSERT_NE(item, nullptr) << object->getName().toStdString();
        EXPECT_EQ(item->parent(), nullptr);
        ++listed;
    }
    EXPECT_GT(listed, 0);
    EXPECT_EQ(tree->topLevelItemCount(), listed);
    for (auto it = tree->getInvImap().constBegin(); it != tree->getInvImap().constEnd(); ++it)
        EXPECT_EQ(tree->getItem(it.value()), it.key());

    ASSERT_TRUE(gui->forceCloseDocument(model));
    model = nullptr;
    EXPECT_FALSE(tree->isEnabled());
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    EXPECT_TRUE(tree->getInvImap().isEmpty());
}
