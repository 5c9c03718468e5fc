#include "kernel/core/GKColumn.h"
#include "kernel/core/GKContext.h"
#include "kernel/core/GKObject.h"
#include "kernel/core/GKRow.h"
#include "kernel/core/GKType.h"
#include "kernel/scenario/GKTSDescription.h"
#include "kernel/scenario/GKTimeDuration.h"
#include "kernel/scenario/GKTimeSerie.h"
#include "kernel/tests/support/VemoraModelTest.h"

#include <QDate>
#include <QTime>
#include <QVariant>

#include <memory>

class GKRowTest : public VemoraModelTest
{
protected:
    void SetUp() override
    {
        VemoraModelTest::SetUp();
        owner = type("RowOwner");
    }

    // The row goes before the model: a row needs its columns to free its values.
    void TearDown() override
    {
        rowHolder.reset();
        VemoraModelTest::TearDown();
    }

    GKColumn* column(const char* name, GKColumn::Type valueType)
    {
        return owner->addColumn(QString("RowOwner::%1Att").arg(name), name, valueType, GKColumn::eExternal);
    }

    GKType* owner = nullptr;
    std::unique_ptr<GKRow> rowHolder = std::make_unique<GKRow>();
    GKRow& row = *rowHolder;
};

TEST_F(GKRowTest, IntegersConvertOnRead)
{
    GKColumn* number = column("number", GKColumn::Int);
    row.setEntryInt(number, 7);
    EXPECT_DOUBLE_EQ(row.getEntryDouble(number, GKContext::anyContext), 7.0);
    EXPECT_EQ(row.getEntryString(number, GKContext::anyContext), "7");

    row.setEntryDouble(number, 3.9);
    EXPECT_EQ(row.getEntryInt(number, GKContext::anyContext), QVariant(3.9).toInt());

    GKColumn* real = column("real", GKColumn::Double);
    row.setEntryInt(real, 3);
    EXPECT_DOUBLE_EQ(row.getEntryDouble(real, GKContext::anyContext), 3.0);
    row.setEntryDouble(real, 2.5);
    EXPECT_EQ(row.getEntryString(real, GKContext::anyContext), "2.5");
    EXPECT_EQ(row.getEntryInt(real, GKContext::anyContext), 2);
    EXPECT_EQ(row.size(), 2);
}

TEST_F(GKRowTest, MissingEntriesGiveNeutralValues)
{
    GKColumn* number = column("number", GKColumn::Int);
    GKColumn* text = column("text", GKColumn::String);
    EXPECT_EQ(row.getEntryInt(number, GKContext::anyContext), 0);
    EXPECT_DOUBLE_EQ(row.getEntryDouble(number, GKContext::anyContext), 0.0);
    EXPECT_TRUE(row.getEntryString(text, GKContext::anyContext).isNull());
    EXPECT_EQ(row.getEntry(text), nullptr);
    double deviation = 9.0;
    EXPECT_DOUBLE_EQ(row.getEntryTS(text, 0, &deviation), 0.0);
    EXPECT_DOUBLE_EQ(deviation, 0.0);
}

TEST_F(GKRowTest, VariantsHoldText)
{
    GKColumn* text = column("text", GKColumn::String);
    row.setEntry(text, QVariant(QString("abc")));
    EXPECT_EQ(row.getEntryInt(text, GKContext::anyContext), 0);
    EXPECT_EQ(row.getEntryString(text, GKContext::anyContext), "abc");
    ASSERT_NE(row.getEntry(text), nullptr);
    // Setting the stored variant to itself keeps it.
    row.setEntry(text, *row.getEntry(text));
    EXPECT_EQ(row.getEntryString(text, GKContext::anyContext), "abc");
    row.setEntry(text, QVariant(QString("12")));
    EXPECT_EQ(row.getEntryInt(text, GKContext::anyContext), 12);
}

TEST_F(GKRowTest, BooleanIsAPositiveInteger)
{
    GKColumn* flag = column("flag", GKColumn::Bool);
    const struct
    {
        int stored;
        bool expected;
    } cases[] = {{0, false}, {-3, false}, {1, true}, {5, true}};
    for (const auto& c : cases) {
        row.setEntryInt(flag, c.stored);
        EXPECT_EQ(row.getEntryBool(flag, GKContext::anyContext), c.expected) << c.stored;
    }
}

TEST_F(GKRowTest, ClearEntryEmptiesByForm)
{
    GKColumn* real = column("real", GKColumn::Double);
    GKColumn* number = column("number", GKColumn::Int);
    GKColumn* text = column("text", GKColumn::String);
    row.setEntryDouble(real, 4.5);
    row.setEntryInt(number, 5);
    row.setEntry(text, QString("x"));

    row.clearEntry(real);
    row.clearEntry(number);
    row.clearEntry(text);
    EXPECT_DOUBLE_EQ(row.getEntryDouble(real, GKContext::anyContext), 0.0);
    EXPECT_EQ(row.getEntryInt(number, GKContext::anyContext), 5);
    EXPECT_TRUE(row.getEntryString(text, GKContext::anyContext).isNull());
    EXPECT_EQ(row.size(), 3);

    row.removeEntry(number);
    EXPECT_EQ(row.size(), 2);
    EXPECT_EQ(row.getEntryInt(number, GKContext::anyContext), 0);
}

TEST_F(GKRowTest, RealColumnsShareTheEntry)
{
    GKColumn* real = column("shared", GKColumn::Int);
    GKColumn* alias = column("alias", GKColumn::Int);
    alias->setRealColumn(real);
    row.setEntryInt(alias, 42);
    EXPECT_EQ(row.getEntryInt(real, GKContext::anyContext), 42);
    EXPECT_EQ(row.size(), 1);
    row.removeEntry(alias);
    EXPECT_EQ(row.size(), 0);
    row.setEntryInt(real, 1);
    row.removeEntry(real);
    EXPECT_EQ(row.getEntryInt(alias, GKContext::anyContext), 0);
}

TEST_F(GKRowTest, DatesTimesAndDurationsByValueType)
{
    GKColumn* date = column("date", GKColumn::Date);
    GKColumn* time = column("time", GKColumn::Time);
    GKColumn* duration = column("duration", GKColumn::TimeDuration);
    GKColumn* text = column("text", GKColumn::String);
    row.setEntry(date, QDate(2020, 2, 29));
    row.setEntry(time, QTime(8, 15));
    row.setEntry(duration, QVariant(qlonglong(3723500)));
    row.setEntry(text, QVariant(qlonglong(3723500)));

    EXPECT_EQ(row.getEntryDate(date, GKContext::anyContext), QDate(2020, 2, 29));
    EXPECT_EQ(row.getEntryTime(time, GKContext::anyContext), QTime(8, 15));
    EXPECT_EQ(row.getEntryTimeDuration(duration, GKContext::anyContext).toMilliseconds(), 3723500);
    EXPECT_TRUE(row.getEntryDate(time, GKContext::anyContext).isNull());
    EXPECT_TRUE(row.getEntryTimeDuration(text, GKContext::anyContext).isNull());
}

TEST_F(GKRowTest, ObjectAndEnumTexts)
{
    GKColumn* reference = column("reference", GKColumn::Object);
    GKColumn* choice = column("choice", GKColumn::Enum);
    choice->setEnumString(2, "Two");

    GKObject* folder = model->newObject("GKFolder");
    ASSERT_NE(folder, nullptr);
    folder->setName("Target");
    row.setEntryInt(reference, int(folder->getId()));
    EXPECT_EQ(row.getEntryString(reference, GKContext::anyContext), folder->getExtendedId());
    row.setEntryInt(reference, 987654);
    EXPECT_EQ(row.getEntryString(reference, GKContext::anyContext), "987654");

    row.setEntryInt(choice, 2);
    EXPECT_EQ(row.getEntryString(choice, GKContext::anyContext), "Two");
}

TEST_F(GKRowTest, TimeSeriesEntries)
{
    GKColumn* series = column("series", GKColumn::TimeSerie);
    GKColumn* number = column("number", GKColumn::Int);
    GKTSDescription* description = GKTSDescription::getCreateDescription("GKRowTest series");

    row.setEntryTS(series, -1, 5.0, 0.5, description, 0);
    row.setEntryTS(series, -1, 6.0, 0.6, nullptr, 0);
    row.setEntryTS(series, 3, 9.0, 1.5, nullptr, 0);
    double deviation = 0.0;
    EXPECT_DOUBLE_EQ(row.getEntryTS(series, 1, &deviation), 6.0);
    EXPECT_DOUBLE_EQ(deviation, 0.6);
    EXPECT_DOUBLE_EQ(row.getEntryTS(series, 3, &deviation), 9.0);
    EXPECT_DOUBLE_EQ(row.getEntryTS(series, 2, nullptr), -1.0);
    ASSERT_NE(row.getEntryTimeSerie(series), nullptr);
    EXPECT_EQ(row.getEntryTimeSerie(series)->getDescription(), description);

    // Variants and time-series setters do not mix.
    row.setEntry(series, QVariant(3));
    EXPECT_EQ(row.getEntryTimeSerie(series)->size(), 4);
    row.setEntryTS(number, -1, 1.0, 0.0, description, 0);
    EXPECT_EQ(row.getEntryInt(number, GKContext::anyContext), 0);

    row.setAggregatedEntryTS(series, 20.0, 2.0, nullptr);
    EXPECT_DOUBLE_EQ(row.getEntryTimeSerie(series)->getAggregatedValue(), 20.0);

    GKTimeSerie copy(description, 0);
    copy.appendValue(1.0, -1.0, -1.0);
    row.setEntryTS(series, copy);
    EXPECT_EQ(row.getEntryTimeSerie(series)->size(), 1);

    row.clearEntryTS(series, nullptr);
    EXPECT_EQ(row.getEntryTimeSerie(series)->size(), 0);
    EXPECT_EQ(row.getEntryTimeSerie(series)->getDescription(), nullptr);
}

TEST_F(GKRowTest, TimeSeriesReadInAContext)
{
    GKColumn* series = column("series", GKColumn::TimeSerie);
    const QDateTime start(QDate(2024, 5, 6), QTime(8, 0));
    GKTSDescription* description = GKTSDescription::getCreateDescription(
        "GKRowTest context", start, start.addSecs(3600), GKTimeDuration(0, 15, 0, 0),
        GKTSDescription::eStoredAggregation);
    for (double v : {10.0, 20.0, 30.0})
        row.setEntryTS(series, -1, v, -1.0, description, 0);
    row.setAggregatedEntryTS(series, 99.0, 0.0, nullptr);

    GKContext now;
    now.setNow(start, 16 * 60 * 1000);
    EXPECT_DOUBLE_EQ(row.getEntryDouble(series, now), 20.0);
    EXPECT_EQ(row.getEntryInt(series, now), 20);

    GKContext aggregated = now;
    aggregated.setAggregated(true);
    EXPECT_DOUBLE_EQ(row.getEntryDouble(series, aggregated), 99.0);
    description->setAggregationType(GKTSDescription::eSumAggregation);
    EXPECT_DOUBLE_EQ(row.getEntryDouble(series, aggregated), 60.0);
    description->setAggregationType(GKTSDescription::eMeanAggregation);
    EXPECT_DOUBLE_EQ(row.getEntryDouble(series, aggregated), 20.0);
}
