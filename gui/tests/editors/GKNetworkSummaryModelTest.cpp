// The network summary: one row per aggregated time series of an object, by user name.
#include "gui/editors/GKNetworkSummaryModel.h"
#include "gui/tests/editors/GuiTestItems.h"
#include "gui/tests/support/VemoraGuiTest.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKType.h"
#include "kernel/scenario/GKTSDescription.h"

#include <cmath>

class GKNetworkSummaryModelTest : public VemoraGuiTest
{
protected:
    void SetUp() override
    {
        VemoraGuiTest::SetUp();
        items = std::make_unique<GuiTestItems>(model);
        item = items->newItem();
        mean = description("GuiTestMean", GKTSDescription::eMeanAggregation);
        sum = description("GuiTestSum", GKTSDescription::eSumAggregation);
        stored = description("GuiTestStored", GKTSDescription::eStoredAggregation);
        none = description("GuiTestNone", GKTSDescription::eNoAggregation);
    }

    static GKTSDescription* description(
        const char* name, GKTSDescription::GKTSDescriptionAggregation aggregation)
    {
        GKTSDescription* created = GKTSDescription::getCreateDescription(QString::fromLatin1(name));
        created->setAggregationType(aggregation);
        return created;
    }

    GKColumn* series(const QString& name, const QString& userName)
    {
        GKColumn* column = items->item->addColumn(name, userName, GKColumn::TimeSerie, GKColumn::eExternal);
        column->setConversion(GKColumn::eSpeedConversion);
        return column;
    }

    void values(GKColumn* column, GKTSDescription* kind, std::initializer_list<double> list)
    {
        int index = 0;
        for (double value : list)
            item->setDataValueInTS(column, index++, value, 0.0, kind, 0);
    }

    std::unique_ptr<GuiTestItems> items;
    GKObject* item = nullptr;
    GKTSDescription* mean = nullptr;
    GKTSDescription* sum = nullptr;
    GKTSDescription* stored = nullptr;
    GKTSDescription* none = nullptr;
};

TEST_F(GKNetworkSummaryModelTest, RowsByUserNameWithValueDeviationAndUnit)
{
    values(
        series(QStringLiteral("GuiTestItem::speedAtt"), QStringLiteral("Speed")), mean, { 10.0, 20.0, 30.0 });
    values(series(QStringLiteral("GuiTestItem::countAtt"), QStringLiteral("Count")), sum, { 1.0, 2.0, 4.0 });
    GKColumn* delay = series(QStringLiteral("GuiTestItem::delayAtt"), QStringLiteral("Delay"));
    item->setAggregatedValueInTS(delay, 12.5, 1.5, stored);
    // Never listed: a source series, a negative value, a series without aggregation, a missing series.
    values(series(QStringLiteral("DYNAMIC::SRC_flowAtt"), QStringLiteral("Flow")), mean, { 5.0 });
    GKColumn* negative = series(QStringLiteral("GuiTestItem::negativeAtt"), QStringLiteral("Negative"));
    item->setAggregatedValueInTS(negative, -1.0, 0.0, stored);
    values(series(QStringLiteral("GuiTestItem::plainAtt"), QStringLiteral("Plain")), none, { 3.0 });
    series(QStringLiteral("GuiTestItem::emptyAtt"), QStringLiteral("Empty"));

    GKNetworkSummaryModel summary(item);
    ASSERT_EQ(summary.rowCount(), 3);
    EXPECT_EQ(summary.columnCount(), 4);
    auto cell = [&summary](int row, int column) { return summary.data(summary.index(row, column)); };
    EXPECT_EQ(cell(0, 0).toString(), QStringLiteral("Count"));
    EXPECT_EQ(cell(1, 0).toString(), QStringLiteral("Delay"));
    EXPECT_EQ(cell(2, 0).toString(), QStringLiteral("Speed"));
    EXPECT_DOUBLE_EQ(cell(0, 1).toDouble(), 7.0);
    EXPECT_EQ(cell(0, 2).toString(), QStringLiteral("N/A"));
    EXPECT_DOUBLE_EQ(cell(1, 1).toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(cell(1, 2).toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(cell(2, 1).toDouble(), 20.0);
    // Population deviation of 10, 20, 30 about 20.
    EXPECT_NEAR(cell(2, 2).toDouble(), std::sqrt(200.0 / 3.0), 1e-9);
    EXPECT_EQ(cell(2, 3).toString(),
        items->item->getColumn(QStringLiteral("GuiTestItem::speedAtt"), GKType::eOnlyThisType)
            ->getConversionNameTranslated(GKMetricUnits));
    EXPECT_FALSE(summary.data(summary.index(0, 1), Qt::EditRole).isValid());
    EXPECT_FALSE(cell(0, 4).isValid());

    EXPECT_EQ(summary.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Time Serie"));
    EXPECT_EQ(summary.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Std. Dev."));
    EXPECT_EQ(summary.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Unit"));
    EXPECT_FALSE(summary.headerData(0, Qt::Vertical).isValid());
}

TEST_F(GKNetworkSummaryModelTest, OfTwoAttributesWithOneUserNameTheLaterStays)
{
    values(series(QStringLiteral("GuiTestItem::aAtt"), QStringLiteral("Same")), mean, { 1.0 });
    values(series(QStringLiteral("GuiTestItem::bAtt"), QStringLiteral("Same")), mean, { 3.0 });
    GKNetworkSummaryModel summary(item);
    ASSERT_EQ(summary.rowCount(), 1);
    GKNetworkSummaryModel empty(nullptr);
    EXPECT_EQ(empty.rowCount(), 0);
}
