// The project browser tree: items follow the model, names, renames and deletions with undo,
// grouping by columns and the stored state.
#include "gui/widgets/GListViewForModel.h"
#include "gui/tests/support/VemoraGuiTest.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKPreferencesValues.h"

#include <QDomDocument>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

class GListViewForModelTest : public VemoraGuiTest
{
protected:
    void SetUp() override
    {
        VemoraGuiTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        planType = type(QStringLiteral("GKTestPlan"));
        planType->setExternalName(QStringLiteral("Test Plan"));
        kind = planType->addColumn(QStringLiteral("GKTestPlan::kind"), QStringLiteral("Kind"),
            GKColumn::String, GKColumn::eExternal);
        otherType = type(QStringLiteral("GKTestOther"));
        for (GKType* made : { planType, otherType })
            made->setFactory([](GKModel*, GKType*) -> GKObject* { return new GKObject(); });
        plans = model->getCreateRootFolder()->createFolder(
            QStringLiteral("Plans"), QStringLiteral("GKModel::testPlans"), false);
        tree = std::make_unique<GListViewForModel>(gui());
    }

    void TearDown() override
    {
        tree.reset();
        VemoraGuiTest::TearDown();
    }

    GKObject* addTo(GKFolder* folder, GKType* objectType, const QString& name)
    {
        GKObject* object = model->newObject(objectType);
        object->setName(name);
        folder->append(object);
        return object;
    }

    QStringList childTexts(QTreeWidgetItem* item) const
    {
        QStringList texts;
        for (int i = 0; i < item->childCount(); ++i)
            texts.append(item->child(i)->text(0));
        return texts;
    }

    void release(int key)
    {
        QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(tree.get(), &event);
    }

    GKType* planType = nullptr;
    GKType* otherType = nullptr;
    GKColumn* kind = nullptr;
    GKFolder* plans = nullptr;
    std::unique_ptr<GListViewForModel> tree;
};

TEST_F(GListViewForModelTest, ShowsFoldersAndFollowsAddedRemovedAndModifiedObjects)
{
    GKObject* morning = addTo(plans, planType, QStringLiteral("Morning"));
    EXPECT_FALSE(tree->isEnabled());
    EXPECT_EQ(tree->objectName(), QStringLiteral("listSite"));
    tree->setActiveModel(model);
    EXPECT_TRUE(tree->isEnabled());

    // The model's root folder shows only its contents: its folders are top-level, bold, in upper case.
    QTreeWidgetItem* folderItem = tree->getItem(plans);
    ASSERT_NE(folderItem, nullptr);
    EXPECT_EQ(folderItem->parent(), nullptr);
    EXPECT_EQ(folderItem->text(0), QStringLiteral("PLANS"));
    EXPECT_EQ(folderItem->font(0).weight(), 75);
    ASSERT_NE(tree->getItem(morning), nullptr);
    EXPECT_EQ(tree->getItem(morning)->parent(), folderItem);

    // An unnamed object gets its type's name and id, in the model too.
    GKObject* unnamed = addTo(plans, planType, QString());
    const QString expected = QStringLiteral("Test Plan %1").arg(unnamed->getId());
    EXPECT_EQ(unnamed->getName(), expected);
    EXPECT_EQ(childTexts(folderItem), QStringList({ QStringLiteral("Morning"), expected }));
    EXPECT_EQ(tree->currentItem(), tree->getItem(unnamed));

    // Appended to the root folder while shown: a new top-level item after the others.
    GKObject* loose = addTo(model->getRootFolder(), otherType, QStringLiteral("loose"));
    EXPECT_EQ(tree->topLevelItem(tree->topLevelItemCount() - 1), tree->getItem(loose));
    EXPECT_EQ(tree->getItem(loose)->text(0), QStringLiteral("LOOSE"));

    // A modified top-level item reads as typed; removed objects lose their items.
    plans->setName(QStringLiteral("Signal plans"));
    plans->setStatus(GKObject::eModified);
    EXPECT_EQ(folderItem->text(0), QStringLiteral("Signal plans"));
    plans->remove(morning);
    EXPECT_EQ(tree->getItem(morning), nullptr);
    EXPECT_EQ(childTexts(folderItem), QStringList({ expected }));
    delete morning;

    tree->clear(model);
    EXPECT_FALSE(tree->isEnabled());
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    EXPECT_TRUE(tree->getInvImap().isEmpty());
    // A cleared tree no longer follows the model.
    addTo(plans, planType, QStringLiteral("after clear"));
    EXPECT_EQ(tree->topLevelItemCount(), 0);
}

TEST_F(GListViewForModelTest, RenamingIsOfferedOnlyWhenAutoOpenIsOnAndThePreferenceAsks)
{
    model->getPreferences().setValue(QStringLiteral("GGui::General::RenameSiteObjects"), QStringLiteral("1"));
    tree->setActiveModel(model);
    // Off: neither made current nor offered (the fixture fails on any dialog).
    tree->setAutoOpenOnAdd(false);
    GKObject* quiet = addTo(plans, planType, QStringLiteral("quiet"));
    ASSERT_NE(tree->getItem(quiet), nullptr);
    EXPECT_NE(tree->currentItem(), tree->getItem(quiet));

    tree->setAutoOpenOnAdd(true);
    allowDialogs();
    ModalDialogCatcher rename([](QDialog* dialog) { dialog->reject(); });
    GKObject* offered = addTo(plans, planType, QStringLiteral("offered"));
    EXPECT_EQ(tree->currentItem(), tree->getItem(offered));
    ASSERT_EQ(rename.seen.size(), 1);
    EXPECT_EQ(rename.seen.first().title, QStringLiteral("Test Plan renaming"));
    // A folder is never offered.
    plans->createFolder(QStringLiteral("Sub"), QStringLiteral("GKModel::testSub"), false);
    EXPECT_EQ(rename.seen.size(), 1);
}

TEST_F(GListViewForModelTest, EditedItemTextRenamesThroughOneUndoableCommand)
{
    GKObject* plan = addTo(plans, planType, QStringLiteral("Morning"));
    tree->setActiveModel(model);
    tree->getItem(plan)->setText(0, QStringLiteral("Evening"));
    EXPECT_EQ(plan->getName(), QStringLiteral("Evening"));
    EXPECT_EQ(model->getCommander().undoName(), QStringLiteral("Object Renamed"));
    model->getCommander().undoCommand();
    EXPECT_EQ(plan->getName(), QStringLiteral("Morning"));
    EXPECT_EQ(tree->getItem(plan)->text(0), QStringLiteral("Morning"));
}

TEST_F(GListViewForModelTest, DeleteKeyRemovesTheSelectedObjectsAsOneUndoableStep)
{
    GKObject* first = addTo(plans, planType, QStringLiteral("first"));
    GKObject* second = addTo(plans, planType, QStringLiteral("second"));
    GKObject* kept = addTo(plans, planType, QStringLiteral("kept"));
    tree->setActiveModel(model);
    const int firstId = first->getId();
    tree->getItem(first)->setSelected(true);
    tree->getItem(second)->setSelected(true);
    // Folders in the selection are not deleted.
    tree->getItem(plans)->setSelected(true);
    release(Qt::Key_Delete);

    EXPECT_EQ(plans->getContents(), QList<GKObject*>({ kept }));
    EXPECT_EQ(tree->getItem(first), nullptr);
    EXPECT_EQ(tree->getItem(second), nullptr);
    EXPECT_NE(tree->getItem(plans), nullptr);
    EXPECT_TRUE(tree->selectedItems().isEmpty());

    model->getCommander().undoCommand();
    EXPECT_EQ(plans->getContents().size(), 3);
    ASSERT_NE(tree->getItem(first), nullptr);
    EXPECT_EQ(first->getId(), firstId);
    EXPECT_NE(tree->getItem(second), nullptr);
}

TEST_F(GListViewForModelTest, F2WithATopLevelItemSelectedAsksNothing)
{
    GKObject* plan = addTo(plans, planType, QStringLiteral("Morning"));
    tree->setActiveModel(model);
    tree->getItem(plan)->setSelected(true);
    tree->getItem(plans)->setSelected(true);
    // The fixture fails the test on any dialog.
    QTest::keyClick(tree.get(), Qt::Key_F2);
    EXPECT_EQ(plan->getName(), QStringLiteral("Morning"));
}

TEST_F(GListViewForModelTest, F2RenamesTheSelectionUndoably)
{
    GKObject* first = addTo(plans, planType, QStringLiteral("north"));
    GKObject* second = addTo(plans, planType, QStringLiteral("south"));
    tree->setActiveModel(model);
    tree->getItem(first)->setSelected(true);
    tree->getItem(second)->setSelected(true);
    allowDialogs();
    ModalDialogCatcher answer([](QDialog* dialog) {
        if (auto* input = dialog->findChild<QLineEdit*>())
            input->setText(QStringLiteral("ring"));
        dialog->accept();
    });
    QTest::keyClick(tree.get(), Qt::Key_F2);
    ASSERT_EQ(answer.seen.size(), 1);
    EXPECT_EQ(answer.seen.first().title, QStringLiteral("Selection renaming"));
    EXPECT_EQ(first->getName(), QStringLiteral("ring"));
    EXPECT_EQ(tree->getItem(second)->text(0), QStringLiteral("ring"));
    model->getCommander().undoCommand();
    EXPECT_EQ(first->getName(), QStringLiteral("north"));
    EXPECT_EQ(second->getName(), QStringLiteral("south"));
}

TEST_F(GListViewForModelTest, GroupingByAColumnAndBackToNone)
{
    GKObject* bus = addTo(plans, planType, QStringLiteral("bus"));
    bus->setDataValue(kind, QStringLiteral("Fixed"));
    GKObject* tram = addTo(plans, planType, QStringLiteral("tram"));
    tram->setDataValue(kind, QStringLiteral("fixed"));
    GKObject* other = addTo(plans, otherType, QStringLiteral("other"));
    // An object named like a group value never receives grouped objects.
    GKObject* decoy = addTo(plans, otherType, QStringLiteral("Fixed"));
    tree->setActiveModel(model);

    tree->setGroupAttributes(plans, { kind });
    tree->applyGroupAttributes(plans);
    QTreeWidgetItem* folderItem = tree->getItem(plans);
    QTreeWidgetItem* fixedGroup = tree->getItem(bus)->parent();
    ASSERT_NE(fixedGroup, folderItem);
    EXPECT_EQ(tree->getItem(tram)->parent(), fixedGroup);
    EXPECT_EQ(fixedGroup->parent(), folderItem);
    EXPECT_EQ(tree->getInvImap().value(fixedGroup), nullptr);
    EXPECT_EQ(tree->getItem(decoy)->childCount(), 0);
    EXPECT_EQ(tree->getItem(other)->parent()->text(0), QStringLiteral("<no attribute>"));

    // A new object of the folder joins its group; a changed value moves it.
    GKObject* metro = addTo(plans, planType, QStringLiteral("metro"));
    metro->setDataValue(kind, QStringLiteral("FIXED"));
    metro->setStatus(GKObject::eModified);
    EXPECT_EQ(tree->getItem(metro)->parent(), fixedGroup);

    tree->setGroupAttributes(plans, {});
    tree->applyGroupAttributes(plans);
    EXPECT_EQ(childTexts(folderItem),
        QStringList({ QStringLiteral("bus"), QStringLiteral("tram"), QStringLiteral("other"),
            QStringLiteral("Fixed"), QStringLiteral("metro") }));
    for (int i = 0; i < folderItem->childCount(); ++i)
        EXPECT_NE(tree->getInvImap().value(folderItem->child(i)), nullptr) << i;
}

TEST_F(GListViewForModelTest, StoredStateRoundTripsAndSkipsWhatTheModelLacks)
{
    addTo(plans, planType, QStringLiteral("bus"));
    GKFolder* sub = plans->createFolder(QStringLiteral("Sub"), QStringLiteral("GKModel::testSub"), false);
    addTo(sub, planType, QStringLiteral("inner"));
    tree->setActiveModel(model);
    tree->getItem(plans)->setExpanded(true);
    tree->setGroupAttributes(plans, { kind });

    const QString stored = tree->store(model);
    EXPECT_TRUE(stored.startsWith(QStringLiteral("<GListViewForModel>")));
    EXPECT_TRUE(stored.contains(
        QStringLiteral("<folder id=\"%1\" open=\"1\"><group><column name=\"GKTestPlan::kind\" />"
                       "</group></folder>")
            .arg(plans->getId())));
    EXPECT_TRUE(stored.contains(QStringLiteral("<folder id=\"%1\" open=\"0\"></folder>").arg(sub->getId())));

    // Into a fresh tree, with an id and a column the model does not have.
    tree->clear(model);
    tree->setActiveModel(model);
    ASSERT_FALSE(tree->getItem(plans)->isExpanded());
    QString edited = stored;
    edited.replace(QStringLiteral("</GListViewForModel>"),
        QStringLiteral("<folder id=\"999999\" open=\"1\"/><folder id=\"%1\" open=\"1\"><group>"
                       "<column name=\"NoSuch::column\" /></group></folder></GListViewForModel>")
            .arg(sub->getId()));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(edited));
    tree->restore(model, document.documentElement());
    EXPECT_TRUE(tree->getItem(plans)->isExpanded());
    EXPECT_EQ(tree->getGroupAttributes(plans), QVector<GKColumn*>({ kind }));
    EXPECT_TRUE(tree->getGroupAttributes(sub).isEmpty());
    EXPECT_TRUE(tree->getItem(sub)->isExpanded());
}
