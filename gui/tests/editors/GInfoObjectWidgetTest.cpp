// The attribute table: what it lists and how, what it writes back on OK, and its page.
#include "gui/editors/GInfoObjectWidget.h"
#include "gui/tests/editors/GuiTestItems.h"
#include "gui/tests/support/VemoraGuiTest.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKLogEntry.h"
#include "kernel/core/GKModel.h"

#include <QComboBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

class GInfoObjectWidgetTest : public VemoraGuiTest
{
protected:
    void SetUp() override
    {
        VemoraGuiTest::SetUp();
        items = std::make_unique<GuiTestItems>(model);
        item = items->newItem();
        ASSERT_NE(item, nullptr);
        table = new GInfoObjectWidget(&page);
        page.setLayout(new QVBoxLayout());
        page.layout()->addWidget(table);
    }

    void TearDown() override
    {
        delete table;
        table = nullptr;
        items.reset();
        VemoraGuiTest::TearDown();
    }

    void fill()
    {
        table->setObject(item, nullptr);
        table->fillDialog(item);
    }

    /// The row that shows the attribute's user name, or -1.
    int rowOf(const QString& name) const
    {
        QTableWidget* cells = table->getTable();
        for (int row = 0; row < cells->rowCount(); ++row) {
            if (cells->item(row, 0) && cells->item(row, 0)->text() == name)
                return row;
        }
        return -1;
    }

    QTableWidgetItem* valueOf(const QString& name) const { return table->getTable()->item(rowOf(name), 1); }
    QComboBox* choiceOf(const QString& name) const
    {
        return qobject_cast<QComboBox*>(table->getTable()->cellWidget(rowOf(name), 1));
    }
    QString noteOf(const QString& name) const { return table->getTable()->item(rowOf(name), 2)->text(); }

    static bool editable(QTableWidgetItem* cell) { return cell->flags() & Qt::ItemIsEditable; }

    int warningsNaming(const QString& name) const
    {
        int warnings = 0;
        for (const GKLogEntry* entry : model->getLog().getEntries())
            warnings += entry->getText().contains(name) ? 1 : 0;
        return warnings;
    }

    std::unique_ptr<GuiTestItems> items;
    GKObject* item = nullptr;
    QWidget page;
    GInfoObjectWidget* table = nullptr;
};

TEST_F(GInfoObjectWidgetTest, ListsTheShownAttributesWithTheirValuesAndUnits)
{
    item->setDataValue(items->length, 12.345678);
    item->setDataValue(items->lanes, 3);
    item->setDataValue(items->label, QStringLiteral("main road"));
    item->setDataValue(items->kind, 1);
    item->setDataValue(items->active, true);
    GKObject* referenced = items->newTarget();
    items->newTarget();
    item->setDataValueObject(items->other, referenced);
    fill();

    EXPECT_EQ(valueOf(QStringLiteral("Length"))->text(), QStringLiteral("12.3457"));
    EXPECT_EQ(valueOf(QStringLiteral("Lanes"))->text(), QStringLiteral("3"));
    EXPECT_EQ(valueOf(QStringLiteral("Label"))->text(), QStringLiteral("main road"));
    EXPECT_EQ(noteOf(QStringLiteral("Length")), items->length->getConversionNameTranslated(GKMetricUnits));
    EXPECT_EQ(choiceOf(QStringLiteral("Kind"))->currentIndex(), 1);
    EXPECT_EQ(choiceOf(QStringLiteral("Kind"))->itemText(0), QStringLiteral("Urban"));
    EXPECT_EQ(choiceOf(QStringLiteral("Active"))->currentText(), QStringLiteral("Yes"));
    QComboBox* other = choiceOf(QStringLiteral("Other"));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->count(), 3);
    EXPECT_TRUE(other->itemText(0).isEmpty());
    EXPECT_EQ(other->currentText(), referenced->getExtendedId());

    // Series, segmented and string-list attributes, and those every editor shows itself, are not listed.
    for (const char* hidden : { "Series", "Names", "Name", "Id" })
        EXPECT_EQ(rowOf(QString::fromLatin1(hidden)), -1) << hidden;
    EXPECT_EQ(table->getTable()->rowCount(), items->shownAttributes);
    for (int row = 0; row < table->getTable()->rowCount(); ++row)
        EXPECT_FALSE(editable(table->getTable()->item(row, 0)));
}

TEST_F(GInfoObjectWidgetTest, ValuesAreShownAndReadInTheModelsDisplayUnits)
{
    model->setNetworkUnits(GKEnglishUnits);
    item->setDataValue(items->length, 10.0);
    fill();
    EXPECT_EQ(valueOf(QStringLiteral("Length"))->text(), QStringLiteral("32.8084"));
    EXPECT_EQ(noteOf(QStringLiteral("Length")), items->length->getConversionNameTranslated(GKEnglishUnits));
    valueOf(QStringLiteral("Length"))->setText(QStringLiteral("100"));
    table->editionAccepted();
    EXPECT_NEAR(item->getDataValueDouble(items->length), 30.48, 1e-9);
}

TEST_F(GInfoObjectWidgetTest, EditedValuesAreWrittenBackOnOk)
{
    GKObject* referenced = items->newTarget();
    item->setDataValueObject(items->other, referenced);
    fill();
    valueOf(QStringLiteral("Length"))->setText(QStringLiteral("20.5"));
    valueOf(QStringLiteral("Lanes"))->setText(QStringLiteral("4"));
    valueOf(QStringLiteral("Label"))->setText(QStringLiteral("renamed"));
    choiceOf(QStringLiteral("Kind"))->setCurrentIndex(1);
    choiceOf(QStringLiteral("Active"))->setCurrentIndex(1);
    choiceOf(QStringLiteral("Other"))->setCurrentIndex(0);
    table->editionAccepted();

    EXPECT_DOUBLE_EQ(item->getDataValueDouble(items->length), 20.5);
    EXPECT_EQ(item->getDataValueInt(items->lanes), 4);
    EXPECT_EQ(item->getDataValueString(items->label), QStringLiteral("renamed"));
    EXPECT_EQ(item->getDataValueInt(items->kind), 1);
    EXPECT_FALSE(item->getDataValueBool(items->active));
    EXPECT_EQ(item->getDataValueObject(items->other), nullptr);
}

TEST_F(GInfoObjectWidgetTest, UntouchedCellsKeepTheirValuesExactly)
{
    // Shown rounded to four decimals; OK without an edit must not round the stored value.
    item->setDataValue(items->length, 12.345678);
    item->setDataValue(items->kind, 7); // beyond the enumeration's texts
    fill();
    table->editionAccepted();
    EXPECT_DOUBLE_EQ(item->getDataValueDouble(items->length), 12.345678);
    EXPECT_EQ(item->getDataValueInt(items->kind), 7);
}

TEST_F(GInfoObjectWidgetTest, TextThatIsNotANumberKeepsTheValueAndWarnsNamingTheAttribute)
{
    item->setDataValue(items->length, 8.0);
    item->setDataValue(items->lanes, 2);
    fill();
    const struct
    {
        const char* attribute;
        const char* text;
    } cases[] = { { "Lanes", "2.5" }, { "Lanes", "two" }, { "Length", "8,5" }, { "Length", "" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString name = QString::fromLatin1(c.attribute);
        const int before = warningsNaming(name);
        valueOf(name)->setText(QString::fromLatin1(c.text));
        table->setData(item);
        EXPECT_EQ(warningsNaming(name), before + 1);
        valueOf(name)->setText(
            name == QStringLiteral("Lanes") ? QStringLiteral("2") : QStringLiteral("8.0000"));
    }
    EXPECT_EQ(item->getDataValueInt(items->lanes), 2);
    EXPECT_DOUBLE_EQ(item->getDataValueDouble(items->length), 8.0);
}

TEST_F(GInfoObjectWidgetTest, ReadOnlyCellsAndDisabledChoices)
{
    fill();
    // Not editable, or a date that is never written back.
    EXPECT_FALSE(editable(valueOf(QStringLiteral("Fixed"))));
    EXPECT_FALSE(editable(valueOf(QStringLiteral("Day"))));
    EXPECT_TRUE(editable(valueOf(QStringLiteral("Length"))));
    EXPECT_TRUE(choiceOf(QStringLiteral("Kind"))->isEnabled());

    GInfoObjectWidget readOnly;
    readOnly.setReadOnly(true);
    readOnly.setObject(item, nullptr);
    readOnly.fillDialog(item);
    QTableWidget* cells = readOnly.getTable();
    for (int row = 0; row < cells->rowCount(); ++row) {
        if (QTableWidgetItem* value = cells->item(row, 1)) {
            EXPECT_FALSE(editable(value)) << row;
        }
        if (auto* choice = qobject_cast<QComboBox*>(cells->cellWidget(row, 1))) {
            EXPECT_FALSE(choice->isEnabled()) << row;
        }
    }
}

TEST_F(GInfoObjectWidgetTest, ReferenceToAnObjectOutsideTheChoicesShowsTheEmptyEntry)
{
    GKObject* outside = items->newOutsider();
    item->setDataValueObject(items->other, outside);
    ASSERT_EQ(item->getDataValueObject(items->other), outside);
    fill();
    EXPECT_EQ(choiceOf(QStringLiteral("Other"))->currentIndex(), 0);
    // Left as it is, the reference is kept.
    table->editionAccepted();
    EXPECT_EQ(item->getDataValueObject(items->other), outside);
}

TEST_F(GInfoObjectWidgetTest, RefreshFollowsTheObject)
{
    fill();
    item->setDataValue(items->lanes, 6);
    item->setDataValue(items->active, false);
    table->updateValues(item);
    EXPECT_EQ(valueOf(QStringLiteral("Lanes"))->text(), QStringLiteral("6"));
    EXPECT_EQ(choiceOf(QStringLiteral("Active"))->currentIndex(), 1);
    // A refreshed value is no edit of the user's.
    item->setDataValue(items->lanes, 7);
    table->editionAccepted();
    EXPECT_EQ(item->getDataValueInt(items->lanes), 7);
}

TEST_F(GInfoObjectWidgetTest, AttributesPageLeavesWhileEmptyAndComesBackOnce)
{
    QTabWidget tabs;
    auto* attributes = new QWidget();
    attributes->setLayout(new QVBoxLayout());
    auto* widget = new GInfoObjectWidget(attributes);
    attributes->layout()->addWidget(widget);
    tabs.addTab(new QWidget(), QStringLiteral("General"));
    tabs.addTab(attributes, QStringLiteral("Attributes"));

    widget->setObject(item, nullptr);
    widget->setBannedByGroups({ QStringLiteral("Test") });
    widget->fillDialog(item);
    EXPECT_EQ(tabs.count(), 1);
    widget->fillDialog(item);
    EXPECT_EQ(tabs.count(), 1);

    widget->setBannedByGroups({});
    widget->fillDialog(item);
    widget->fillDialog(item);
    ASSERT_EQ(tabs.count(), 2);
    EXPECT_EQ(tabs.tabText(1), QStringLiteral("Attributes"));

    // Without auto hide the page stays, empty or not.
    widget->setAutoHide(false);
    widget->setBannedByGroups({ QStringLiteral("Test") });
    widget->fillDialog(item);
    EXPECT_EQ(tabs.count(), 2);
    EXPECT_EQ(widget->getTable()->rowCount(), 0);
}

TEST_F(GInfoObjectWidgetTest, GroupedLayoutPlacesAttributesByRowAndColumnNames)
{
    item->setDataValue(items->length, 1.0);
    item->setDataValue(items->lanes, 2);
    table->setObject(item, nullptr);
    table->filterByGroups({ QStringLiteral("Test") }, false);
    table->fillDialog(item);
    QTableWidget* cells = table->getTable();
    // Rows "Lane", "Road"; columns "Name", "Count", "Size", "Note".
    ASSERT_EQ(cells->rowCount(), 2);
    ASSERT_EQ(cells->columnCount(), 4);
    EXPECT_EQ(cells->horizontalHeaderItem(1)->text(), QStringLiteral("Count"));
    EXPECT_EQ(cells->horizontalHeaderItem(3)->text(), QStringLiteral("Note"));
    EXPECT_EQ(cells->item(0, 0)->text(), QStringLiteral("Lane"));
    EXPECT_EQ(cells->item(0, 1)->text(), QStringLiteral("2"));
    EXPECT_EQ(cells->item(1, 0)->text(), QStringLiteral("Road"));
    EXPECT_EQ(cells->item(1, 2)->text(), QStringLiteral("1.0000"));
    // An attribute of another group, or with a group of two names or fewer, is not shown.
    EXPECT_EQ(rowOf(QStringLiteral("Label")), -1);
}
