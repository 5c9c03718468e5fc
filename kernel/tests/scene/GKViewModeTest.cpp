// View modes: which style and range apply to an object, the derived lists, marks and copies.
#include "kernel/scene/GKViewMode.h"
#include "kernel/scene/GKViewModeStyle.h"
#include "kernel/scene/GKViewModeStyleRange.h"
#include "kernel/tests/scene/SceneTestSupport.h"

class GKViewModeTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        mode = create<GKViewMode>("GKViewMode");
    }

    /// A style on the count with one continuous range 0 to 10 of the given colour.
    GKViewModeStyle* countStyle(
        GKViewModeStyle::GKViewModeStyleType styleType, const QColor& color, GKType* owner = nullptr)
    {
        auto* style = create<GKViewModeStyle>("GKViewModeStyle");
        style->setColumn(owner ? owner : thingType, intAtt);
        style->setStyleType(styleType);
        style->addRange(0.0f, 10.0f, false)->setColor(color);
        return style;
    }

    GKObject* counted(int count)
    {
        GKObject* object = thing();
        object->setDataValue(intAtt, count);
        return object;
    }

    QColor colour(GKObject* object, double scale = 1000, int styleType = GKViewModeStyle::eColor)
    {
        GKViewModeStyleRange* range = mode->getRange(scale, styleType, object);
        return range ? range->getColor() : QColor();
    }

    GKViewMode* mode = nullptr;
};

TEST_F(GKViewModeTest, TheFirstStyleOfTheTypeThatAnswersWins)
{
    GKViewModeStyle* first = countStyle(GKViewModeStyle::eColor, Qt::red);
    GKViewModeStyle* second = countStyle(GKViewModeStyle::eColor, Qt::blue);
    second->getRangeByIndex(0)->setBounds(0.0f, 100.0f);
    GKViewModeStyle* width = countStyle(GKViewModeStyle::ePenWidth, Qt::green);
    mode->addStyle(width);
    mode->addStyle(second);
    mode->addStyle(first);
    mode->addStyle(first);
    EXPECT_EQ(mode->getStyles().size(), 3);
    EXPECT_TRUE(mode->isStyleInThisMode(first));

    EXPECT_EQ(colour(counted(5)), QColor(Qt::blue));
    EXPECT_EQ(colour(counted(5), 1000, GKViewModeStyle::ePenWidth), QColor(Qt::green));
    EXPECT_EQ(colour(counted(50), 1000, GKViewModeStyle::ePenWidth), QColor());
    EXPECT_EQ(mode->getRange(1000, GKViewModeStyle::eHide, counted(5)), nullptr);
    EXPECT_EQ(mode->getRange(1000, 7, counted(5)), nullptr);
    EXPECT_EQ(mode->getRange(1000, -1, counted(5)), nullptr);
    EXPECT_EQ(mode->getRange(1000, 0, nullptr), nullptr);

    // The earlier style ends the search even with only its default range.
    second->addRange(0.0f, 0.0f, true)->setColor(Qt::yellow);
    first->addRange(0.0f, 0.0f, true)->setColor(Qt::gray);
    EXPECT_EQ(colour(counted(50)), QColor(Qt::blue));
    EXPECT_EQ(colour(counted(500)), QColor(Qt::yellow));

    // Stored, the styles are ordered by id, and that order decides from then on.
    ASSERT_LT(first->getId(), second->getId());
    QByteArray bytes;
    GKDataStream out(&bytes, QIODevice::WriteOnly);
    prepare(out);
    mode->store(out);
    EXPECT_EQ(out.status(), QDataStream::Ok);
    EXPECT_EQ(mode->getStyles().first(), first);
    EXPECT_EQ(colour(counted(50)), QColor(Qt::gray));

    EXPECT_EQ(mode->getStyle(GKViewModeStyle::eColor, intAtt), first);
    EXPECT_EQ(mode->getStyle(GKViewModeStyle::eColor, doubleAtt), nullptr);
    EXPECT_EQ(mode->getStyle(GKViewModeStyle::ePenWidth, intAtt), width);
    EXPECT_EQ(mode->getStyle(9, intAtt), nullptr);
}

TEST_F(GKViewModeTest, StylesApplyToTheirTypeAtTheirScaleAndUnderTheirCondition)
{
    GKType* subType = model->registerType("SubThing", "Thing");
    subType->setFactory(GKDPointFactory);
    subType->setStoreObjectsOnModel(true);
    GKViewModeStyle* onSub = countStyle(GKViewModeStyle::eColor, Qt::red, subType);
    mode->addStyle(onSub);
    EXPECT_TRUE(mode->usedType(subType));
    EXPECT_FALSE(mode->usedType(thingType));
    EXPECT_FALSE(mode->usedType(nullptr));
    EXPECT_EQ(colour(counted(5)), QColor());
    GKObject* sub = GKSystem::newObject("SubThing", model, -1, true);
    sub->setDataValue(intAtt, 5);
    EXPECT_EQ(colour(sub), QColor(Qt::red));

    // A style on the super type reaches the sub-types.
    GKViewModeStyle* onThing = countStyle(GKViewModeStyle::eColor, Qt::blue);
    mode->addStyle(onThing);
    EXPECT_TRUE(mode->usedType(thingType));
    EXPECT_EQ(colour(counted(5)), QColor(Qt::blue));

    onThing->setScaleDependand(true);
    onThing->setDrawScale(0, 4000);
    EXPECT_EQ(colour(counted(5), 4000), QColor(Qt::blue));
    EXPECT_EQ(colour(counted(5), 4000.9), QColor(Qt::blue)) << "the scale is truncated";
    EXPECT_EQ(colour(counted(5), 4001), QColor());
    EXPECT_EQ(colour(counted(5), -5), QColor(Qt::blue));

    // A condition passes an object on to the next style.
    GKMultiCondition big;
    big.addCondition(GKCondition(intAtt, GKObjectComparer::eGreater, "3", QString(), GKCondition::eNone));
    onSub->setCondition(big);
    sub->setDataValue(intAtt, 2);
    EXPECT_EQ(colour(sub), QColor(Qt::blue));

    // A Hide style with a default range hides everything no range holds.
    GKViewModeStyle* hide = create<GKViewModeStyle>("GKViewModeStyle");
    hide->setColumn(thingType, intAtt);
    hide->setStyleType(GKViewModeStyle::eHide);
    hide->addRange(100.0f, 200.0f, false);
    hide->addRange(0.0f, 0.0f, true);
    mode->addStyle(hide);
    EXPECT_NE(mode->getRange(1, GKViewModeStyle::eHide, counted(7)), nullptr);
    EXPECT_NE(mode->getRange(1, GKViewModeStyle::eHide, counted(150)), nullptr);

    mode->removeAllStyles();
    EXPECT_FALSE(mode->usedType(thingType));
    EXPECT_EQ(colour(counted(5)), QColor());
}

TEST_F(GKViewModeTest, MarksColourBeforeAnyStyle)
{
    model->initNewModel();
    mode->addStyle(countStyle(GKViewModeStyle::eColor, Qt::blue));
    GKDPoint* marked = thing();
    marked->setDataValue(intAtt, 5);
    marked->setMark(2);
    EXPECT_EQ(colour(marked), QColor(Qt::blue)) << "the mark style is found by initMode";
    mode->initMode();
    EXPECT_EQ(colour(marked), QColor(255, 153, 0));
    EXPECT_EQ(colour(marked, 1000, GKViewModeStyle::ePenWidth), QColor());
    marked->setMark(9);
    EXPECT_EQ(colour(marked), QColor(Qt::blue)) << "a mark without colour";
    marked->unmark();
    EXPECT_EQ(colour(marked), QColor(Qt::blue));

    // Marks count even for a type no style of the mode uses.
    mode->removeAllStyles();
    marked->setMark(1);
    EXPECT_EQ(colour(marked), QColor(255, 0, 0));
}

TEST_F(GKViewModeTest, AModeWithoutMarkStyleDrawsMarkedObjectsLikeOthers)
{
    mode->initMode();
    mode->addStyle(countStyle(GKViewModeStyle::eColor, Qt::blue));
    GKDPoint* marked = thing();
    marked->setDataValue(intAtt, 5);
    marked->setMark(1);
    EXPECT_EQ(colour(marked), QColor(Qt::blue));
    GKViewMode loose;
    loose.initMode();
    loose.calculateUsedStylesAndTypes();
    EXPECT_EQ(loose.getRange(1, 0, marked), nullptr);
}

TEST_F(GKViewModeTest, UsedTypesCoverTypesMadeLater)
{
    mode->addStyle(countStyle(GKViewModeStyle::eColor, Qt::blue));
    GKType* late = nullptr;
    for (int i = 0; i < 40; ++i)
        late = model->registerType(QStringLiteral("Late%1").arg(i), "Thing");
    EXPECT_FALSE(mode->usedType(late)) << "seen only at the next recomputation";
    mode->calculateUsedStylesAndTypes();
    EXPECT_TRUE(mode->usedType(late));
}

TEST_F(GKViewModeTest, AssignmentAddsTheSourceStylesAfterItsOwn)
{
    GKViewModeStyle* own = countStyle(GKViewModeStyle::eColor, Qt::red);
    GKViewModeStyle* shared = countStyle(GKViewModeStyle::eColor, Qt::blue);
    GKViewModeStyle* theirs = countStyle(GKViewModeStyle::ePenWidth, Qt::green);
    mode->setName("source");
    mode->setInternalName("SOURCE");
    mode->setHidden(true);
    mode->setDrawSpotsBeforeObjects(true);
    mode->setSort(false, theirs);
    mode->addStyle(shared);
    mode->addStyle(theirs);

    GKViewMode copy;
    copy.addStyle(own);
    copy.addStyle(shared);
    copy = *mode;
    EXPECT_EQ(copy.getName(), "source");
    EXPECT_EQ(copy.getInternalName(), "SOURCE");
    EXPECT_TRUE(copy.isHidden());
    EXPECT_TRUE(copy.getDrawSpotsBeforeObjects());
    EXPECT_FALSE(copy.sortAscending());
    EXPECT_EQ(copy.getSortStyle(), theirs);
    EXPECT_EQ(copy.getModel(), model);
    EXPECT_EQ(copy.getStyles(), (QList<GKViewModeStyle*> { own, shared, theirs }));
    EXPECT_EQ(copy.getRange(1, GKViewModeStyle::eColor, counted(5))->getColor(), QColor(Qt::red));
    EXPECT_NE(copy.getRange(1, GKViewModeStyle::ePenWidth, counted(5)), nullptr);
}
