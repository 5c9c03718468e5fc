// The view-mode dialog: listing the model's styles, moving them between the lists, sorting options,
// new, duplicated and removed styles, and that only OK reaches the model.
#include "gui/viewmodes/GKViewModeDialog.h"
#include "gui/tests/support/VemoraGuiTest.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/scene/GKViewModeStyleRange.h"

#include <QTreeWidgetItem>

class GKViewModeDialogTest : public VemoraGuiTest
{
protected:
    void SetUp() override
    {
        VemoraGuiTest::SetUp();
        mode = static_cast<GKViewMode*>(GKSystem::newObject("GKViewMode", model, -1, true));
        mode->setName(QStringLiteral("Mode"));
        for (const char* name : { "First", "Second", "Third" })
            styles << newStyle(QString::fromLatin1(name));
    }

    void TearDown() override
    {
        delete dialog;
        VemoraGuiTest::TearDown();
    }

    GKViewModeStyle* newStyle(const QString& name)
    {
        auto style = static_cast<GKViewModeStyle*>(GKSystem::newObject("GKViewModeStyle", model, -1, true));
        style->setName(name);
        style->addRange(0.0f, 1.0f, false);
        return style;
    }

    void open()
    {
        dialog = new GKViewModeDialog(nullptr, Qt::Dialog);
        ASSERT_TRUE(dialog->editThis(nullptr, mode));
    }

    static QStringList names(const QTreeWidget* list)
    {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts << list->topLevelItem(i)->text(0);
        return texts;
    }

    static QStringList names(const QList<GKViewModeStyle*>& list)
    {
        QStringList texts;
        for (const GKViewModeStyle* style : list)
            texts << style->getName();
        return texts;
    }

    void select(QTreeWidget* list, const QStringList& rows)
    {
        list->clearSelection();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (rows.contains(list->topLevelItem(i)->text(0)))
                list->topLevelItem(i)->setSelected(true);
    }

    /// Styles of the model with that name (the model may hold unnamed styles of its own).
    int countNamed(const QString& name) const
    {
        int count = 0;
        for (const GKCatalog::ObjectMap* map :
            model->getCatalog().getUsedSubTypesFromType(model->getType(QStringLiteral("GKViewModeStyle"))))
            for (GKObject* each : *map)
                count += each->getName() == name ? 1 : 0;
        return count;
    }

    GKViewMode* mode = nullptr;
    QList<GKViewModeStyle*> styles;
    GKViewModeDialog* dialog = nullptr;
};

TEST_F(GKViewModeDialogTest, ListsUsedAndAvailableStyles)
{
    mode->addStyle(styles.at(1));
    styles.at(2)->setHidden(true);
    mode->addStyle(styles.at(2));
    open();
    EXPECT_EQ(names(dialog->availableStylesList), QStringList { "First" });
    EXPECT_EQ(names(dialog->usedStylesList), QStringList { "Second" });
    EXPECT_EQ(dialog->usedStylesList->topLevelItem(0)->text(1), QStringLiteral("none"));
    EXPECT_EQ(dialog->usedStylesList->topLevelItem(0)->text(3), QStringLiteral("Color"));
    EXPECT_EQ(dialog->sortAttrCB->count(), 1);
    EXPECT_FALSE(dialog->useStyleButton->isEnabled());
    select(dialog->availableStylesList, { "First" });
    EXPECT_TRUE(dialog->useStyleButton->isEnabled());
    dialog->accept();
    EXPECT_EQ(names(mode->getStyles()), QStringList { "Second" }) << "the hidden style is dropped";
}

TEST_F(GKViewModeDialogTest, MovedStylesGoToTheEnd)
{
    mode->addStyle(styles.at(0));
    open();
    select(dialog->availableStylesList, { "Second", "Third" });
    dialog->useStyleButton->click();
    EXPECT_EQ(names(dialog->usedStylesList), (QStringList { "First", "Second", "Third" }));
    select(dialog->usedStylesList, { "First" });
    dialog->notUseStyleButton->click();
    select(dialog->availableStylesList, { "First" });
    dialog->useStyleButton->click();
    dialog->accept();
    EXPECT_EQ(names(mode->getStyles()), (QStringList { "Second", "Third", "First" }));
}

TEST_F(GKViewModeDialogTest, SortOptions)
{
    struct Case
    {
        bool sort;
        int order;
        bool ascending;
        bool withStyle;
    } cases[] = { { true, 1, false, true }, { true, 0, true, true }, { false, 1, true, false } };
    mode->addStyle(styles.at(0));
    mode->addStyle(styles.at(1));
    for (const Case& each : cases) {
        mode->setSort(true, styles.at(2)); // not used: the first used style is offered
        open();
        EXPECT_EQ(dialog->sortAttrCB->currentIndex(), 0);
        dialog->sortCheck->setChecked(each.sort);
        dialog->sortTypeCB->setCurrentIndex(each.order);
        dialog->accept();
        delete dialog;
        dialog = nullptr;
        EXPECT_EQ(mode->sortAscending(), each.ascending);
        EXPECT_EQ(mode->getSortStyle(), each.withStyle ? styles.at(0) : nullptr);
    }
}

TEST_F(GKViewModeDialogTest, CancelLeavesTheModelAlone)
{
    mode->addStyle(styles.at(0));
    const int catalogued = model->getCatalog().size(nullptr);
    open();
    dialog->nameEdit->setText(QStringLiteral("Other"));
    select(dialog->availableStylesList, { "Second" });
    dialog->useStyleButton->click();
    dialog->addSymbol();
    select(dialog->availableStylesList, { "Third" });
    dialog->duplicateSymbol();
    select(dialog->availableStylesList, { "Third" });
    dialog->removeSymbol();
    dialog->reject();
    EXPECT_EQ(mode->getName(), QStringLiteral("Mode"));
    EXPECT_EQ(names(mode->getStyles()), QStringList { "First" });
    EXPECT_EQ(model->getCatalog().size(nullptr), catalogued);
    EXPECT_EQ(model->getCatalog().find(styles.at(2)->getId()), styles.at(2));
}

TEST_F(GKViewModeDialogTest, NewDuplicatedAndRemovedStylesOnOk)
{
    GKViewMode* other = static_cast<GKViewMode*>(GKSystem::newObject("GKViewMode", model, -1, true));
    other->addStyle(styles.at(2));
    other->setSort(false, styles.at(2));
    const unsigned int removedId = styles.at(2)->getId();
    const int unnamedBefore = countNamed(QString());
    open();
    dialog->addSymbol();
    EXPECT_EQ(dialog->availableStylesList->topLevelItem(3)->text(1), QStringLiteral("none"));
    select(dialog->availableStylesList, { "First" });
    dialog->duplicateSymbol();
    select(dialog->availableStylesList, { "Third" });
    dialog->removeSymbol();
    EXPECT_EQ(names(dialog->availableStylesList), (QStringList { "First", "Second", "", "First" }));
    dialog->accept();
    EXPECT_EQ(model->getCatalog().find(removedId), nullptr);
    EXPECT_TRUE(other->getStyles().isEmpty()) << "no mode keeps the deleted style";
    EXPECT_EQ(other->getSortStyle(), nullptr);
    EXPECT_EQ(countNamed(QStringLiteral("First")), 2) << "the duplicate is a style of its own";
    EXPECT_EQ(countNamed(QString()), unnamedBefore + 1);
}

TEST_F(GKViewModeDialogTest, RepresentationNames)
{
    const char* expected[] = { "Color", "Pen Width", "Pen Style", "Brush Style", "Spot", "Hide", "Opacity" };
    GKViewModeStyle style;
    for (int kind = 0; kind < 7; ++kind) {
        style.setStyleType(GKViewModeStyle::GKViewModeStyleType(kind));
        EXPECT_EQ(GKViewModeDialog::getRepresentationName(&style), QString::fromLatin1(expected[kind]));
    }
    EXPECT_TRUE(GKViewModeDialog::getRepresentationName(nullptr).isEmpty());
}
