// View styles: the range an object's value falls into, range editing and generated ranges.
#include "kernel/scene/GKViewModeStyle.h"
#include "kernel/core/GKLog.h"
#include "kernel/scenario/GKTSDescription.h"
#include "kernel/scene/GKViewModeStyleRange.h"
#include "kernel/tests/scene/SceneTestSupport.h"

#include <memory>

class GKViewModeStyleTest : public SceneTest
{
protected:
    GKViewModeStyle* style(GKColumn* column)
    {
        auto* made = create<GKViewModeStyle>("GKViewModeStyle");
        made->setColumn(thingType, column);
        return made;
    }

    GKObject* with(GKColumn* column, const QVariant& value)
    {
        GKObject* object = thing();
        object->setDataValue(column, value);
        return object;
    }

    /// The style's range for a value held by an object that no classification sees.
    GKViewModeStyleRange* rangeFor(const GKViewModeStyle* style, GKColumn* column, const QVariant& value)
    {
        const std::unique_ptr<GKObject> probe(GKSystem::newObject("Thing", model, -1, false));
        probe->setDataValue(column, value);
        return style->getRange(probe.get(), GKContext::anyContext);
    }

    static QString bounds(const GKViewModeStyle* style)
    {
        QStringList texts;
        for (const GKViewModeStyleRange* range : style->getRanges())
            texts << QStringLiteral("%1-%2").arg(range->getLowerBound()).arg(range->getUpperBound());
        return texts.join(' ');
    }
};

TEST_F(GKViewModeStyleTest, NumbersFallIntoTheFirstRangeThatHoldsThem)
{
    GKViewModeStyle* speed = style(doubleAtt);
    GKViewModeStyleRange* low = speed->addRange(0.0f, 10.0f, false);
    GKViewModeStyleRange* high = speed->addRange(10.0f, 20.0f, false);
    struct Case
    {
        double value;
        GKViewModeStyleRange* expected;
    };
    const Case cases[]
        = { { 0, low }, { 10, low }, { 10.5, high }, { 20, high }, { 25, nullptr }, { -1, nullptr } };
    for (const Case& c : cases)
        EXPECT_EQ(speed->getRange(with(doubleAtt, c.value), GKContext::anyContext), c.expected) << c.value;
    GKViewModeStyleRange* other = speed->addRange(0.0f, 0.0f, true);
    speed->setVariableType(GKViewModeStyle::eContinuous);
    EXPECT_EQ(speed->getDefaultRange(), other);
    EXPECT_EQ(speed->getRange(with(doubleAtt, 25), GKContext::anyContext), other);
    EXPECT_EQ(speed->getRanges().size(), 2);

    // Discrete: only the lower bound counts; the bound and the value compare in single precision.
    GKViewModeStyle* counts = style(intAtt);
    GKViewModeStyleRange* three = counts->addRange(3.0f, 7.0f, false);
    counts->setVariableType(GKViewModeStyle::eDiscrete);
    EXPECT_EQ(counts->getRange(with(intAtt, 3), GKContext::anyContext), three);
    EXPECT_EQ(counts->getRange(with(intAtt, 5), GKContext::anyContext), nullptr);
    GKViewModeStyle* tenths = style(doubleAtt);
    GKViewModeStyleRange* tenth = tenths->addRange(0.1f, false);
    EXPECT_EQ(tenths->getRange(with(doubleAtt, 0.1), GKContext::anyContext), tenth);

    // Without column no range at all, not even the default one.
    GKViewModeStyle* none = create<GKViewModeStyle>("GKViewModeStyle");
    none->addRange(0.0f, 0.0f, true);
    EXPECT_EQ(none->getRange(thing(), GKContext::anyContext), nullptr);
    EXPECT_EQ(speed->getRange(nullptr, GKContext::anyContext), nullptr);
}

TEST_F(GKViewModeStyleTest, OtherColumnKinds)
{
    GKViewModeStyle* open = style(boolAtt);
    GKViewModeStyleRange* yes = open->addRange(1.0f, false);
    GKViewModeStyleRange* no = open->addRange(0.0f, false);
    EXPECT_EQ(open->getRange(with(boolAtt, true), GKContext::anyContext), yes);
    EXPECT_EQ(open->getRange(with(boolAtt, false), GKContext::anyContext), no);

    GKViewModeStyle* level = style(enumAtt);
    GKViewModeStyleRange* highLevel = level->addRange(1.0f, false);
    EXPECT_EQ(level->getRange(with(enumAtt, 1), GKContext::anyContext), highLevel);

    // An Object column matches the referenced object's id.
    GKObject* target = thing();
    GKViewModeStyle* link = style(objectAtt);
    GKViewModeStyleRange* toTarget = link->addRange(float(target->getId()), false);
    EXPECT_EQ(link->getRange(with(objectAtt, target->getId()), GKContext::anyContext), toTarget);

    // A series is read at the context's time; an object without series gets no range.
    GKTSDescription* description = GKTSDescription::getCreateDescription("GKViewModeStyleTest flow",
        QDateTime(QDate(2024, 1, 1), QTime(8, 0)), QDateTime(QDate(2024, 1, 1), QTime(9, 0)),
        GKTimeDuration(0, 15, 0, 0), GKTSDescription::eNoAggregation);
    GKObject* counted = thing();
    for (double value : { 100.0, 400.0, 900.0, 50.0 })
        counted->setDataValueInTS(seriesAtt, -1, value, 0, description, 4);
    GKViewModeStyle* flow = style(seriesAtt);
    GKViewModeStyleRange* busy = flow->addRange(300.0f, 1000.0f, false);
    GKViewModeStyleRange* quiet = flow->addRange(0.0f, 0.0f, true);
    GKContext context;
    context.setNow(QDateTime(QDate(2024, 1, 1), QTime(8, 20)));
    EXPECT_EQ(flow->getRange(counted, context), busy);
    context.setNow(QDateTime(QDate(2024, 1, 1), QTime(8, 50)));
    EXPECT_EQ(flow->getRange(counted, context), quiet);
    EXPECT_EQ(flow->getRange(thing(), context), nullptr);
}

TEST_F(GKViewModeStyleTest, TextsMatchWholeBeforeAnywhere)
{
    GKViewModeStyle* names = style(stringAtt);
    GKViewModeStyleRange* main = names->addRange(QStringLiteral("Main"), false);
    GKViewModeStyleRange* street = names->addRange(QStringLiteral("Main St.*"), false);
    GKViewModeStyleRange* other = names->addRange(QStringLiteral("zzz"), true);
    EXPECT_EQ(names->getVariableType(), GKViewModeStyle::eDiscrete);
    EXPECT_EQ(names->getDefaultRange(), other);
    EXPECT_EQ(names->getRange(with(stringAtt, "Main Street"), GKContext::anyContext), street);
    EXPECT_EQ(names->getRange(with(stringAtt, "Old Main Road"), GKContext::anyContext), main);
    EXPECT_EQ(names->getRange(with(stringAtt, "main"), GKContext::anyContext), other) << "case-sensitive";
    EXPECT_EQ(names->getRange(with(stringAtt, ""), GKContext::anyContext), other);
}

TEST_F(GKViewModeStyleTest, EditingRangesNeverLeavesADeletedDefault)
{
    GKViewModeStyle* speed = style(doubleAtt);
    GKViewModeStyleRange* a = speed->addRange(5.0f, 6.0f, false);
    GKViewModeStyleRange* b = speed->addRange(1.0f, 2.0f, false);
    auto* c = new GKViewModeStyleRange();
    c->setBounds(3.0f, 4.0f);
    speed->addRange(c);
    speed->addRange(c);
    EXPECT_EQ(c->getViewModeStyle(), speed);
    EXPECT_EQ(speed->getRanges().size(), 3);
    EXPECT_EQ(speed->getRangeByIndex(2), c);
    EXPECT_EQ(speed->getRangeByIndex(3), nullptr);
    speed->sortRanges();
    EXPECT_EQ(speed->getRanges(), (QList<GKViewModeStyleRange*> { b, c, a }));

    speed->setUnits(eGKSizeMeters);
    EXPECT_EQ(speed->getUnits(), eGKSizeMeters);
    EXPECT_EQ(a->getUnits(), eGKSizeMeters);

    speed->setDefaultRange(b);
    speed->removeRange(b);
    EXPECT_EQ(speed->getDefaultRange(), nullptr);
    EXPECT_EQ(speed->getRanges().size(), 2);
    speed->setDefaultRange(a);
    speed->removeAllRanges();
    EXPECT_EQ(speed->getDefaultRange(), nullptr);
    EXPECT_EQ(speed->getUnits(), GKSizeUnits(0));
    EXPECT_EQ(speed->getRange(with(doubleAtt, 5.5), GKContext::anyContext), nullptr);
}

TEST_F(GKViewModeStyleTest, ScaleBandConditionAndColumnsInUse)
{
    GKViewModeStyle* banded = style(intAtt);
    EXPECT_TRUE(banded->visibleAtThisScale(999999));
    banded->setScaleDependand(true);
    banded->setDrawScale(4000, 0);
    EXPECT_EQ(banded->getFromScale(), 0u);
    EXPECT_TRUE(banded->visibleAtThisScale(4000));
    EXPECT_FALSE(banded->visibleAtThisScale(4001));
    banded->setDrawScale(5000, 4001);
    EXPECT_EQ(banded->getFromScale(), 4001u);
    EXPECT_EQ(banded->getToScale(), 5000u);

    EXPECT_TRUE(banded->matchCondition(thing()));
    GKMultiCondition busy;
    busy.addCondition(GKCondition(intAtt, GKObjectComparer::eGreater, "5", QString(), GKCondition::eNone));
    banded->setCondition(busy);
    EXPECT_EQ(banded->getCondition().getModel(), model);
    EXPECT_TRUE(banded->matchCondition(with(intAtt, 6)));
    EXPECT_FALSE(banded->matchCondition(with(intAtt, 5)));

    GKViewModeStyle* spots = style(intAtt);
    spots->addRange(1.0f, false)->setSpotColumn(stringAtt);
    EXPECT_TRUE(spots->usesColumn(intAtt));
    EXPECT_FALSE(spots->usesColumn(stringAtt)) << "a spot column counts only for Spot styles";
    spots->setStyleType(GKViewModeStyle::eSpot);
    EXPECT_TRUE(spots->usesColumn(stringAtt));
}

TEST_F(GKViewModeStyleTest, AssignmentCopiesRangesAndSettingsButNotTheInternalName)
{
    GKViewModeStyle* source = style(doubleAtt);
    source->setName("speeds");
    source->setInternalName("SOURCE");
    source->addRange(0.0f, 1.0f, false);
    GKViewModeStyleRange* second = source->addRange(1.0f, 2.0f, false);
    second->setColor(Qt::red);
    source->setDefaultRange(second);
    source->setStyleType(GKViewModeStyle::ePenWidth);
    source->setColorType(GKViewModeStyle::eOutlined);
    source->setScaleDependand(true);
    source->setDrawScale(10, 20);
    source->setPrecision(3);
    GKMultiCondition condition;
    condition.addCondition(GKCondition(intAtt, GKObjectComparer::eEqual, "1", QString(), GKCondition::eNone));
    source->setCondition(condition);

    GKViewModeStyle copy;
    copy.setInternalName("COPY");
    copy.addRange(9.0f, 9.0f, true);
    copy = *source;
    EXPECT_EQ(copy.getName(), "speeds");
    EXPECT_EQ(copy.getInternalName(), "COPY");
    EXPECT_EQ(copy.getModel(), model);
    EXPECT_EQ(copy.getColumn(), doubleAtt);
    EXPECT_EQ(copy.getTypeOwner(), thingType);
    ASSERT_EQ(copy.getRanges().size(), 2);
    EXPECT_NE(copy.getRanges().at(1), second);
    EXPECT_EQ(copy.getDefaultRange(), copy.getRanges().at(1));
    EXPECT_EQ(copy.getDefaultRange()->getColor(), QColor(Qt::red));
    EXPECT_EQ(copy.getDefaultRange()->getViewModeStyle(), &copy);
    EXPECT_EQ(copy.getStyleType(), GKViewModeStyle::ePenWidth);
    EXPECT_EQ(copy.getColorType(), GKViewModeStyle::eOutlined);
    EXPECT_TRUE(copy.isScaleDependand());
    EXPECT_EQ(copy.getToScale(), 20u);
    EXPECT_EQ(copy.getPrecision(), 3u);
    EXPECT_FALSE(copy.matchCondition(with(intAtt, 2)));
}

TEST_F(GKViewModeStyleTest, GeneratedRanges)
{
    for (int value : { 2, 1, 3, 1, 2 })
        with(doubleAtt, value);
    GKViewModeStyle* speed = style(doubleAtt);
    GKViewModeStyleRange* others = speed->addRange(0.0f, 0.0f, true);
    speed->addRange(7.0f, 8.0f, false);
    speed->generateRanges(thingType, doubleAtt, GKDataClassificator::eEqualInterval, 3);
    EXPECT_EQ(
        bounds(speed), QStringLiteral("1-%1 %1-%2 %2-3").arg(float(1 + 2.0 / 3)).arg(float(1 + 4.0 / 3)));
    EXPECT_EQ(speed->getVariableType(), GKViewModeStyle::eContinuous);
    EXPECT_EQ(speed->getDefaultRange(), others) << "a default range of its own stays";
    EXPECT_EQ(rangeFor(speed, doubleAtt, 9), others);
    // A value equal to a break falls into the lower range.
    EXPECT_EQ(rangeFor(speed, doubleAtt, 1 + 2.0 / 3), speed->getRangeByIndex(0));

    // The last range reaches the maximum rounded up.
    with(doubleAtt, 3.5);
    speed->generateRanges(thingType, doubleAtt, GKDataClassificator::eQuantile, 2);
    EXPECT_EQ(bounds(speed), QStringLiteral("1-2 2-4"));

    speed->generateRanges(thingType, doubleAtt, GKDataClassificator::eUniqueValues, 3);
    EXPECT_EQ(bounds(speed), QStringLiteral("1-1 2-2 3-3 3.5-3.5"));
    EXPECT_EQ(speed->getVariableType(), GKViewModeStyle::eDiscrete);
    EXPECT_EQ(rangeFor(speed, doubleAtt, 3.5), speed->getRangeByIndex(3));

    // One value everywhere: a single range.
    GKViewModeStyle* counts = style(intAtt);
    counts->generateRanges(thingType, intAtt, GKDataClassificator::eEqualInterval, 2);
    EXPECT_EQ(bounds(counts), QStringLiteral("0-0"));
    EXPECT_EQ(counts->getVariableType(), GKViewModeStyle::eContinuous);

    // Texts stand for themselves, whatever characters they hold; things without text give "".
    with(stringAtt, "A+B (north)");
    with(stringAtt, "A+B");
    GKViewModeStyle* names = style(stringAtt);
    names->generateRanges(thingType, stringAtt, GKDataClassificator::eKMeans, 3);
    ASSERT_EQ(names->getRanges().size(), 3);
    EXPECT_EQ(rangeFor(names, stringAtt, "A+B (north)"), names->getRangeByIndex(2));
    EXPECT_EQ(rangeFor(names, stringAtt, "A+B"), names->getRangeByIndex(1));

    // A classification error is logged and leaves no ranges.
    const int errors = model->getLog().getEntries().size();
    speed->generateRanges(thingType, doubleAtt, GKDataClassificator::eEqualInterval, -3);
    EXPECT_TRUE(speed->getRanges().isEmpty());
    EXPECT_EQ(model->getLog().getEntries().size(), errors + 1);
}
