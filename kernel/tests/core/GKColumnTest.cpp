#include "kernel/core/GKColumn.h"
#include "kernel/core/GKObject.h"
#include "kernel/core/GKType.h"
#include "kernel/tests/support/VemoraModelTest.h"

#include <QLocale>

class GKColumnTest : public VemoraModelTest
{
};

TEST_F(GKColumnTest, EnumerationTexts)
{
    GKColumn column;
    EXPECT_FALSE(column.anyEnumString());
    column.setEnumString(-1, "zero");
    column.setEnumString(-1, "one");
    EXPECT_EQ(column.getEnumStrings().keys(), (QList<int>{0, 1}));

    GKColumn gap;
    gap.setEnumString(0, "a");
    gap.setEnumString(2, "c");
    gap.setEnumString(-1, "b");
    EXPECT_EQ(gap.getEnumString(1), "b");
    EXPECT_EQ(gap.getEnumString(2.7), "c");
    gap.setEnumString(2, "C");
    EXPECT_EQ(gap.getEnumString(2), "C");

    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(gap.getEnumString(5.0), QLocale::system().toString(5.0, 'f', 2));

    GKColumn twice;
    twice.setEnumString(3, "same");
    twice.setEnumString(1, "same");
    EXPECT_EQ(twice.getEnumPosition("same"), 1);
    EXPECT_EQ(twice.getEnumPosition("Same"), -1);
}

TEST_F(GKColumnTest, EditableFollowsStorageKind)
{
    GKColumn column;
    column.setEditable(true);
    column.setStoreType(GKColumn::ePythonFunction);
    EXPECT_FALSE(column.isEditable());
    column.setStoreType(GKColumn::eCFunction);
    EXPECT_FALSE(column.isEditable());
    column.setStoreType(GKColumn::eExternal);
    EXPECT_TRUE(column.isEditable());
    column.setEditable(false);
    EXPECT_FALSE(column.isEditable());
}

TEST_F(GKColumnTest, UnitConversions)
{
    struct Case
    {
        GKColumn::GKColumnConversion conversion;
        const char* metric;
        const char* english;
        double model;
        double shown;
    };
    const Case cases[] = {
        {GKColumn::eLengthConversion, "m", "feet", 0.3048, 1.0},
        {GKColumn::eSpeedConversion, "km/h", "mph", 1.60933, 1.0},
        {GKColumn::eWeightConversion, "kg", "Pounds", 100.0, 220.0},
        {GKColumn::eDensityConversion, "veh/km", "veh/mi", 1.0, 1.60933},
        {GKColumn::eDensityPerVehConversion, "#/veh/km", "#/veh/mi", 1.0, 1.60933},
        {GKColumn::eDistanceConversion, "km", "mi", 1.609344, 1.0},
        {GKColumn::eSecondsPerDistanceConversion, "seconds/km", "seconds/mi", 1.0, 1.60933},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.metric);
        GKColumn column;
        column.setConversion(c.conversion);
        EXPECT_EQ(column.getConversionName(GKMetricUnits), c.metric);
        EXPECT_EQ(column.getConversionName(GKEnglishUnits), c.english);
        EXPECT_EQ(column.getConversionName(GKNetworkUnits(0)), QString());
        EXPECT_DOUBLE_EQ(column.getValueToGui(GKMetricUnits, 12.5), 12.5);
        EXPECT_NEAR(column.getValueToGui(GKEnglishUnits, c.model), c.shown, 1e-4);
    }

    GKColumn weight;
    weight.setConversion(GKColumn::eWeightConversion);
    EXPECT_NEAR(weight.getValueFromGui(GKEnglishUnits, 220.0), 100.0, 1e-9);

    GKColumn none;
    none.setConversion(GKColumn::eNoConversion, "vehs", "vehículos");
    EXPECT_EQ(none.getConversionName(GKEnglishUnits), "vehs");
    EXPECT_EQ(none.getConversionNameTranslated(GKMetricUnits), "vehículos");
    EXPECT_DOUBLE_EQ(none.getValueToGui(GKEnglishUnits, 7.0), 7.0);
}

TEST_F(GKColumnTest, ConversionCompatibility)
{
    GKColumn flow;
    flow.setConversion(GKColumn::eNoConversion, "veh/h", "veh/h");
    GKColumn count;
    count.setConversion(GKColumn::eNoConversion, "vehs", "vehs");
    GKColumn speed;
    speed.setConversion(GKColumn::eSpeedConversion);
    GKColumn otherSpeed;
    otherSpeed.setConversion(GKColumn::eSpeedConversion);

    EXPECT_TRUE(flow.isConversionCompatible(&count, GKMetricUnits));
    EXPECT_TRUE(count.isConversionCompatible(&flow, GKMetricUnits));
    EXPECT_TRUE(speed.isConversionCompatible(&otherSpeed, GKEnglishUnits));
    EXPECT_FALSE(speed.isConversionCompatible(&flow, GKMetricUnits));
    EXPECT_FALSE(speed.isConversionCompatible(nullptr, GKMetricUnits));
}

TEST_F(GKColumnTest, NamesOfValueTypesAndStorageKinds)
{
    EXPECT_EQ(GKColumn::getColumnTypeName(GKColumn::Double), "Double");
    EXPECT_EQ(GKColumn::getColumnTypeName(GKColumn::TimeSerie), "Time Series");
    EXPECT_EQ(GKColumn::getColumnTypeName(GKColumn::TimeDuration), QString());
    EXPECT_EQ(GKColumn::getColumnTypeName(GKColumn::Type(99)), QString());
    EXPECT_EQ(GKColumn::getStoreTypeName(GKColumn::ePythonFunction), "Python Function");
    EXPECT_EQ(GKColumn::getStoreTypeName(GKColumn::GKColumnType(9)), QString());

    GKColumn column;
    for (GKColumn::Type t : {GKColumn::Int, GKColumn::UInt, GKColumn::Bool, GKColumn::Double,
                             GKColumn::SegmentedAttribute, GKColumn::TimeSerie, GKColumn::Enum}) {
        column.setColumnType(t);
        EXPECT_TRUE(column.hasNumericValues()) << t;
    }
    for (GKColumn::Type t : {GKColumn::String, GKColumn::Object, GKColumn::TimeDuration, GKColumn::Date}) {
        column.setColumnType(t);
        EXPECT_FALSE(column.hasNumericValues()) << t;
    }
}

TEST_F(GKColumnTest, RealColumnChainAndUsableInStyle)
{
    GKColumn a, b, c;
    EXPECT_EQ(a.getRealColumn(), nullptr);
    a.setRealColumn(&b);
    b.setRealColumn(&c);
    EXPECT_EQ(a.getRealColumn(), &c);
    c.setUsableInStyle(false);
    EXPECT_FALSE(a.getUsableInStyle());
    EXPECT_TRUE(GKColumn().getUsableInStyle());
}

TEST_F(GKColumnTest, GroupNamesAndOriginator)
{
    GKColumn column;
    column.setGroupName({"Results"});
    EXPECT_EQ(column.getExternalGroupName(), QStringList({"Results"}));
    column.setExternalGroupName({"Resultados"});
    EXPECT_EQ(column.getExternalGroupName(), QStringList({"Resultados"}));

    GKType* owner = type("Owner");
    GKColumn* attached = owner->addColumn("Owner::aAtt", "a", GKColumn::Int, GKColumn::eExternal);
    GKObject* folder = model->newObject("GKFolder");
    ASSERT_NE(folder, nullptr);
    attached->setOriginator(folder);
    EXPECT_EQ(attached->getOriginator(), folder);
    attached->setOriginator(nullptr);
    EXPECT_EQ(attached->getOriginator(), nullptr);
}

namespace {
GKCommand* const madeCommand = reinterpret_cast<GKCommand*>(0x1);
GKCommand* ownFactory(GKModel* m, GKType* t)
{
    return (m == nullptr && t == nullptr) ? madeCommand : nullptr;
}
}

TEST_F(GKColumnTest, ModificationCommandComesFromAFactory)
{
    GKColumn column;
    EXPECT_EQ(column.getModificationCommand(), nullptr);
    column.setModificationCommandFactory(ownFactory);
    EXPECT_EQ(column.getModificationCommand(), madeCommand);

    GKColumn other;
    GKColumn::setDefaultModificationCommandFactory(ownFactory);
    EXPECT_EQ(other.getModificationCommand(), madeCommand);
    GKColumn::setDefaultModificationCommandFactory(nullptr);
}

TEST_F(GKColumnTest, PythonCodeIsKeptWithoutInterpreter)
{
    GKColumn column;
    column.setPythonCode("def eval_attr(o):\r    return 1");
    EXPECT_EQ(column.getPythonCode(), "def eval_attr(o):\n    return 1");
    EXPECT_EQ(column.getPythonFunction(), nullptr);
}
