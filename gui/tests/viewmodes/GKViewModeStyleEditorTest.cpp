// The view-style editor: ranges typed and added in the table, the variable kind, spot types, widths in
// distance units, and what OK and Cancel do to the edited style and the modes that use it.
#include "gui/viewmodes/GKViewModeStyleEditor.h"
#include "gui/tests/support/VemoraGuiTest.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/scene/GKViewMode.h"
#include "kernel/scene/GKViewModeStyleRange.h"

#include <QPushButton>

#include <cmath>

class GKViewModeStyleEditorTest : public VemoraGuiTest
{
protected:
    void SetUp() override
    {
        VemoraGuiTest::SetUp();
        sectionType = model->getType(QStringLiteral("GKSection"));
        ASSERT_NE(sectionType, nullptr);
        speed = sectionType->addColumn(QStringLiteral("GKSection::testSpeedAtt"),
            QStringLiteral("Test Speed"), GKColumn::Double, GKColumn::eExternal);
        style = static_cast<GKViewModeStyle*>(GKSystem::newObject("GKViewModeStyle", model, -1, true));
        ASSERT_NE(style, nullptr);
        style->setName(QStringLiteral("Speeds"));
        style->setColumn(sectionType, speed);
    }

    void TearDown() override
    {
        delete editor;
        VemoraGuiTest::TearDown();
    }

    void open()
    {
        editor = new GKViewModeStyleEditor(nullptr, Qt::Dialog);
        ASSERT_TRUE(editor->editThis(nullptr, style));
    }

    QString cell(int row, int column) const
    {
        const QTableWidgetItem* item = editor->symbolTable->item(row, column);
        return item ? item->text() : QString();
    }

    QString header() const { return editor->symbolTable->horizontalHeaderItem(1)->text(); }

    GKType* sectionType = nullptr;
    GKColumn* speed = nullptr;
    GKViewModeStyle* style = nullptr;
    GKViewModeStyleEditor* editor = nullptr;
};

TEST_F(GKViewModeStyleEditorTest, LoadsTheStyleTypeAndAttribute)
{
    open();
    EXPECT_EQ(editor->typeCB->currentText(), sectionType->getExternalName());
    EXPECT_EQ(editor->attributeCB->currentText(), QStringLiteral("Test Speed"));
    EXPECT_EQ(editor->getWorkingStyle().getColumn(), speed);
    EXPECT_EQ(editor->windowTitle(),
        QStringLiteral("View Style Editor: Type %1, Attribute Test Speed")
            .arg(sectionType->getExternalName()));
    EXPECT_FALSE(editor->symbolGroupBox->isEnabled());
}

TEST_F(GKViewModeStyleEditorTest, SwitchingKindRewritesTheRangeColumnOnly)
{
    style->addRange(0.0f, 10.0f, false);
    style->addRange(10.0f, 20.0f, false);
    open();
    EXPECT_EQ(header(), QStringLiteral("Range"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("10.00 - 20.00"));
    editor->discreteButton->click();
    EXPECT_EQ(header(), QStringLiteral("Value"));
    EXPECT_EQ(cell(0, 1), QStringLiteral("0.00"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("10.00"));
    EXPECT_FLOAT_EQ(editor->getRowRange(1)->getUpperBound(), 20.0f);
    editor->continuousRadio->click();
    EXPECT_EQ(cell(0, 1), QStringLiteral("0.00 - 10.00"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("10.00 - 20.00"));
}

TEST_F(GKViewModeStyleEditorTest, TypedIntervalsAreReadByTheirMinusSigns)
{
    style->addRange(0.0f, 10.0f, false);
    style->addRange(10.0f, 20.0f, false);
    open();
    const struct
    {
        const char* typed;
        float from, to;
        const char* shown;
    } cases[] = {
        { "25", 10, 25, "10.00 - 25.00" },
        { "-5 - -2", -5, -2, "-5.00 - -2.00" },
        { "3 - -1", 3, -1, "3.00 - -1.00" },
        { " 4 - 7 ", 4, 7, "4.00 - 7.00" },
        { "-8", 0, 8, "0.00 - 8.00" },
    };
    for (const auto& c : cases) {
        editor->symbolTable->item(1, 1)->setText(QString::fromLatin1(c.typed));
        EXPECT_FLOAT_EQ(editor->getRowRange(1)->getLowerBound(), c.from) << c.typed;
        EXPECT_FLOAT_EQ(editor->getRowRange(1)->getUpperBound(), c.to) << c.typed;
        EXPECT_EQ(cell(1, 1), QString::fromLatin1(c.shown)) << c.typed;
    }
}

TEST_F(GKViewModeStyleEditorTest, NewFollowsTheLastRow)
{
    open();
    editor->newButton->click();
    ASSERT_EQ(editor->symbolTable->rowCount(), 1);
    EXPECT_EQ(cell(0, 1), QStringLiteral("0.00 - 10.00"));
    editor->symbolTable->item(0, 1)->setText(QStringLiteral("10 - 20"));
    editor->newButton->click();
    EXPECT_EQ(cell(1, 1), QStringLiteral("20.00 - 30.00"));
    editor->discreteButton->click();
    editor->newButton->click();
    EXPECT_EQ(cell(2, 1), QStringLiteral("0.00"));
    EXPECT_EQ(editor->getWorkingStyle().getRanges().size(), 3);
    // Without a column nothing is added.
    GKViewModeStyleEditor bare(nullptr, Qt::Dialog);
    EXPECT_EQ(bare.newSymbol(-1, -1, QString(), QColor(), 32, QString()), nullptr);
}

TEST_F(GKViewModeStyleEditorTest, DeleteKeepsRowsAndRangesInStep)
{
    for (float a : { 0.0f, 10.0f, 20.0f })
        style->addRange(a, a + 10, false);
    open();
    editor->symbolTable->setCurrentCell(1, 1);
    EXPECT_TRUE(editor->removeButton->isEnabled());
    editor->removeButton->click();
    ASSERT_EQ(editor->symbolTable->rowCount(), 2);
    EXPECT_FLOAT_EQ(editor->getRowRange(1)->getLowerBound(), 20.0f);
    EXPECT_EQ(editor->getRowRange(2), nullptr);
    EXPECT_EQ(editor->getWorkingStyle().getRanges().size(), 2);
    EXPECT_EQ(style->getRanges().size(), 3) << "nothing reaches the style before OK";
}

TEST_F(GKViewModeStyleEditorTest, SpotRepresentationAndAttributeSpot)
{
    GKViewModeStyleRange* range = style->addRange(0.0f, 10.0f, false);
    range->setSpotKind(2);
    open();
    // With a row current, choosing the kind sets its spot to none; "Attribute" is stored as 5.
    editor->symbolTable->setCurrentCell(0, 1);
    editor->representationCB->setCurrentIndex(GKViewModeStyle::eSpot);
    emit editor->representationCB->activated(GKViewModeStyle::eSpot);
    EXPECT_EQ(editor->getRowRange(0)->getSpotKind(), 0);
    EXPECT_EQ(editor->widgetStack->currentIndex(), int(GKViewModeStyle::eSpot));
    EXPECT_FALSE(editor->symbolGroupBox->isEnabled());
    editor->symbolTable->setCurrentCell(0, 1);
    editor->spotCB->setCurrentIndex(4);
    emit editor->spotCB->activated(4);
    EXPECT_EQ(editor->getRowRange(0)->getSpotKind(), 5);
    EXPECT_EQ(editor->spotCB->currentIndex(), 4);
    EXPECT_EQ(editor->spotLabelStacked->currentIndex(), 1);
}

TEST_F(GKViewModeStyleEditorTest, WidthInDistanceUnitsRoundsHalfAwayFromZero)
{
    style->setStyleType(GKViewModeStyle::ePenWidth);
    style->addRange(0.0f, 10.0f, false);
    open();
    editor->widthType->setCurrentIndex(1);
    editor->symbolTable->setCurrentCell(0, 1);
    const double perUnit = model->distanceGuiToModel(1.0);
    editor->widthSize->setText(QStringLiteral("2.5"));
    EXPECT_EQ(editor->getRowRange(0)->getSize(), int(std::round(2.5 * perUnit)));
    editor->widthType->setCurrentIndex(0);
    editor->widthSize->setText(QStringLiteral("7"));
    EXPECT_EQ(editor->getRowRange(0)->getSize(), 7);
}

TEST_F(GKViewModeStyleEditorTest, OkWritesBackAndRecomputesModes)
{
    style->addRange(0.0f, 10.0f, false);
    auto mode = static_cast<GKViewMode*>(GKSystem::newObject("GKViewMode", model, -1, true));
    mode->addStyle(style);
    ASSERT_EQ(mode->getStyle(GKViewModeStyle::eColor, speed), style);
    style->setInternalName(QStringLiteral("kept"));
    open();
    editor->nameEdit->setText(QStringLiteral("Renamed"));
    editor->minScale->setText(QString::number(model->distanceModelToGui(5000)));
    editor->maxScale->setText(QString::number(model->distanceModelToGui(1000)));
    editor->representationCB->setCurrentIndex(GKViewModeStyle::eHide);
    QMetaObject::invokeMethod(editor, "representationChanged", Q_ARG(int, GKViewModeStyle::eHide));
    editor->newButton->click();
    editor->accept();
    EXPECT_EQ(style->getName(), QStringLiteral("Renamed"));
    EXPECT_EQ(style->getInternalName(), QStringLiteral("kept"));
    EXPECT_EQ(style->getFromScale(), 1000u);
    EXPECT_EQ(style->getToScale(), 5000u);
    EXPECT_FALSE(style->isScaleDependand());
    EXPECT_EQ(style->getRanges().size(), 2);
    EXPECT_EQ(mode->getStyle(GKViewModeStyle::eColor, speed), nullptr);
    EXPECT_EQ(mode->getStyle(GKViewModeStyle::eHide, speed), style);
}

TEST_F(GKViewModeStyleEditorTest, CancelLeavesTheStyleAlone)
{
    style->addRange(0.0f, 10.0f, false);
    open();
    editor->nameEdit->setText(QStringLiteral("Other"));
    editor->newButton->click();
    editor->symbolTable->item(0, 1)->setText(QStringLiteral("1 - 2"));
    editor->reject();
    EXPECT_EQ(style->getName(), QStringLiteral("Speeds"));
    ASSERT_EQ(style->getRanges().size(), 1);
    EXPECT_FLOAT_EQ(style->getRanges().first()->getUpperBound(), 10.0f);
}

TEST_F(GKViewModeStyleEditorTest, FactoryMakesAModelessSelfDeletingEditor)
{
    bool modal = true;
    QDialog* made = GKViewModeStyleEditorFactory(nullptr, model, &modal);
    EXPECT_FALSE(modal);
    EXPECT_TRUE(made->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_NE(dynamic_cast<GKViewModeStyleEditor*>(made), nullptr);
    delete made;
}
