// The values of one attribute over the objects of a type, divided into classes.
#include "kernel/scene/GKDataClassificator.h"
#include "kernel/scenario/GKTSDescription.h"
#include "kernel/statistics/GKSClassification.h"
#include "kernel/statistics/GKSException.h"
#include "kernel/tests/scene/SceneTestSupport.h"

namespace {
using Values = std::vector<double>;
}

class GKDataClassificatorTest : public SceneTest
{
protected:
    void things(GKColumn* column, const QVariantList& values)
    {
        for (const QVariant& value : values)
            thing()->setDataValue(column, value);
    }

    GKSRange classify(GKDataClassificator::GKDataClassificatorMethod method, GKColumn* column, int classes,
        GKType* type = nullptr)
    {
        GKDataClassificator classificator;
        return classificator.classify(method, model, type ? type : thingType, column, classes);
    }
};

TEST_F(GKDataClassificatorTest, NumericMethodsOverTheObjectsValues)
{
    things(doubleAtt, { 2, 1, 3, 1, 2 });
    GKSRange range = classify(GKDataClassificator::eEqualInterval, doubleAtt, 3);
    EXPECT_EQ(range.minimum, 1);
    EXPECT_EQ(range.maximum, 3);
    ASSERT_EQ(range.breaks.size(), 2u);
    EXPECT_DOUBLE_EQ(range.breaks[0], 1 + 2.0 / 3);
    EXPECT_DOUBLE_EQ(range.breaks[1], 1 + 4.0 / 3);

    range = classify(GKDataClassificator::eUniqueValues, doubleAtt, 3);
    EXPECT_EQ(range.breaks, Values({ 1, 2, 3 }));
    EXPECT_EQ(range.minimum, 1);
    EXPECT_EQ(range.maximum, 3);

    range = classify(GKDataClassificator::eQuantile, doubleAtt, 2);
    EXPECT_EQ(range.breaks, Values({ 2 }));

    // Five classes: the factors 0.5 and 1, the breaks in ascending order.
    things(doubleAtt, { 4, 5 });
    range = classify(GKDataClassificator::eStandardDeviation, doubleAtt, 5);
    EXPECT_EQ(range.breaks.size(), 4u);
    EXPECT_TRUE(std::is_sorted(range.breaks.begin(), range.breaks.end()));

    gksSetKMeansSeed(3);
    range = classify(GKDataClassificator::eKMeans, doubleAtt, 2);
    EXPECT_EQ(range.breaks.size(), 1u);
    gksSetKMeansSeed(-1);

    // A method the classificator does not know computes nothing.
    range = classify(GKDataClassificator::GKDataClassificatorMethod(9), doubleAtt, 2);
    EXPECT_TRUE(range.breaks.empty());
    EXPECT_TRUE(range.labels.empty());
}

TEST_F(GKDataClassificatorTest, NotMoreValuesThanClassesGivesTheDistinctValues)
{
    things(intAtt, { 7, 3, 7 });
    for (auto method : { GKDataClassificator::eKMeans, GKDataClassificator::eQuantile,
             GKDataClassificator::eEqualInterval, GKDataClassificator::eStandardDeviation }) {
        const GKSRange range = classify(method, intAtt, 5);
        EXPECT_EQ(range.breaks, Values({ 3, 7 })) << method;
        EXPECT_EQ(range.minimum, 3);
        EXPECT_EQ(range.maximum, 7);
    }
    EXPECT_EQ(classify(GKDataClassificator::eEqualInterval, intAtt, 3).breaks, Values({ 3, 7 }));
}

TEST_F(GKDataClassificatorTest, TextsGiveTheirDistinctTextsWhateverTheMethod)
{
    things(stringAtt, { "b", "a", "B", "b" });
    for (auto method : { GKDataClassificator::eUniqueValues, GKDataClassificator::eQuantile }) {
        const GKSRange range = classify(method, stringAtt, 2);
        EXPECT_TRUE(range.breaks.empty());
        EXPECT_EQ(range.labels, std::vector<QString>({ "B", "a", "b" }));
    }
}

TEST_F(GKDataClassificatorTest, SeriesSubtypesAndReferences)
{
    GKTSDescription* description = GKTSDescription::getCreateDescription("GKDataClassificatorTest flow");
    GKObject* first = thing();
    first->setDataValueInTS(seriesAtt, -1, 10, 0, description, 0);
    first->setDataValueInTS(seriesAtt, -1, -1, 0, description, 0);
    first->setDataValueInTS(seriesAtt, -1, 30, 0, description, 0);
    GKObject* second = thing();
    second->setDataValueInTS(seriesAtt, 2, 20, 0, description, 0);
    GKObject* third = thing(); // no series
    EXPECT_EQ(classify(GKDataClassificator::eUniqueValues, seriesAtt, 2).breaks, Values({ 10, 20, 30 }));

    // Objects of sub-types count; those of the super type only when it is asked for.
    GKType* subType = model->registerType("SubThing", "Thing");
    subType->setFactory(GKDPointFactory);
    subType->setStoreObjectsOnModel(true);
    GKObject* sub = GKSystem::newObject("SubThing", model, -1, true);
    sub->setDataValue(intAtt, 9);
    first->setDataValue(intAtt, 1);
    EXPECT_EQ(classify(GKDataClassificator::eUniqueValues, intAtt, 9).breaks, Values({ 0, 1, 9 }));
    EXPECT_EQ(classify(GKDataClassificator::eUniqueValues, intAtt, 9, subType).breaks, Values({ 9 }));

    // An Object column classifies the ids of every object it may refer to, referred to or not.
    second->setDataValue(objectAtt, first->getId());
    const GKSRange ids = classify(GKDataClassificator::eUniqueValues, objectAtt, 99, subType);
    EXPECT_EQ(ids.breaks,
        Values({ double(first->getId()), double(second->getId()), double(third->getId()),
            double(sub->getId()) }));

    // Nothing to classify: an empty result.
    const GKSRange empty = classify(GKDataClassificator::eUniqueValues, nullptr, 2);
    EXPECT_TRUE(empty.breaks.empty());
    EXPECT_TRUE(empty.labels.empty());
}

TEST_F(GKDataClassificatorTest, StatisticsExceptionsReachTheCaller)
{
    things(doubleAtt, { 1, 2, 3 });
    EXPECT_THROW(classify(GKDataClassificator::eEqualInterval, doubleAtt, -1), GKSExceptionMustBePositive);
    EXPECT_THROW(classify(GKDataClassificator::eKMeans, doubleAtt, 0), GKSExceptionKMeansNoCdgs);
}
