// Conditions on attribute values: patterns, text order, numbers, enumerations, references and booleans.
#include "kernel/core/GKObjectComparer.h"

#include "kernel/core/GKColumn.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/tests/support/VemoraModelTest.h"

namespace {
GKObject* plainFactory(GKModel*, GKType*) { return new GKObject(); }
}

class GKObjectComparerTest : public VemoraModelTest
{
protected:
    void SetUp() override
    {
        VemoraModelTest::SetUp();
        GKType* thing = type("Thing");
        thing->setFactory(plainFactory);
        intAtt = thing->addColumn("Thing::intAtt", "Count", GKColumn::Int, GKColumn::eExternal);
        doubleAtt = thing->addColumn("Thing::doubleAtt", "Speed", GKColumn::Double, GKColumn::eExternal);
        boolAtt = thing->addColumn("Thing::boolAtt", "Open", GKColumn::Bool, GKColumn::eExternal);
        enumAtt = thing->addColumn("Thing::enumAtt", "Level", GKColumn::Enum, GKColumn::eExternal);
        enumAtt->setEnumString(0, "low");
        enumAtt->setEnumString(1, "high");
        objectAtt = thing->addColumn("Thing::objectAtt", "Link", GKColumn::Object, GKColumn::eExternal);
        seriesAtt = thing->addColumn("Thing::seriesAtt", "Flow", GKColumn::TimeSerie, GKColumn::eExternal);
    }

    GKObject* thing(const QString& name)
    {
        GKObject* object = GKSystem::newObject("Thing", model, -1, true);
        object->setName(name);
        return object;
    }

    bool compare(GKObject* object, GKColumn* column, int op, const QString& a, const QString& b = QString())
    {
        return GKObjectComparer::compare(object, column, GKObjectComparer::Operator(op), a, b);
    }

    GKColumn* intAtt = nullptr;
    GKColumn* doubleAtt = nullptr;
    GKColumn* boolAtt = nullptr;
    GKColumn* enumAtt = nullptr;
    GKColumn* objectAtt = nullptr;
    GKColumn* seriesAtt = nullptr;
};

TEST_F(GKObjectComparerTest, TextPatternsAndOrder)
{
    struct Case
    {
        const char* name;
        int op;
        const char* a;
        const char* b;
        bool expected;
    };
    const Case cases[] = {
        {"a1", 0, "A.*", "", true},  {"AB", 0, "A.*", "", true},  {"BA", 0, "A.*", "", false},
        {"BA", 1, "A.*", "", true},  {"Main", 4, "ai", "", true}, {"Main", 4, "x", "", false},
        {"B", 5, "B", "D", true},    {"C", 5, "B", "D", true},    {"D", 5, "B", "D", true},
        {"D1", 5, "B", "D", false},  {"d", 5, "B", "D", false},   {"C", 2, "B", "", true},
        {"A", 3, "B", "", true},     {"C", 3, "B", "", false},    {"Z", 6, "", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compare(thing(c.name), GKObject::nameAtt, c.op, c.a, c.b), c.expected) << c.name << " " << c.op;
}

TEST_F(GKObjectComparerTest, Numbers)
{
    GKObject* object = thing("n");
    for (int value : {12, 120, 312}) {
        object->setDataValue(intAtt, value);
        EXPECT_TRUE(compare(object, intAtt, 4, "12")) << value;
    }
    object->setDataValue(intAtt, 21);
    EXPECT_FALSE(compare(object, intAtt, 4, "12"));
    EXPECT_FALSE(compare(object, intAtt, 0, "twelve")) << "a text never matches a number";

    for (double value : {10.0, 20.0}) {
        object->setDataValue(doubleAtt, value);
        EXPECT_TRUE(compare(object, doubleAtt, 5, "10", "20")) << value;
    }
    object->setDataValue(doubleAtt, 20.5);
    EXPECT_FALSE(compare(object, doubleAtt, 5, "10", "20"));
    EXPECT_FALSE(compare(object, doubleAtt, 2, "abc"));
    EXPECT_FALSE(compare(object, seriesAtt, 2, "abc"));
    EXPECT_FALSE(compare(object, seriesAtt, 2, "1")) << "no series";

    QString matched;
    bool numeric = false;
    EXPECT_TRUE(GKObjectComparer::compare(object, doubleAtt, GKObjectComparer::eGreater, "3", "", matched, &numeric));
    EXPECT_EQ(matched, "20.50");
    EXPECT_TRUE(numeric);
}

TEST_F(GKObjectComparerTest, TheDoubleFormSetsItsOwnOperator)
{
    GKObject* object = thing("n");
    object->setDataValue(doubleAtt, 5.0);
    EXPECT_TRUE(compare(object, doubleAtt, 6, "x"));
    EXPECT_FALSE(GKObjectComparer::compare(object, doubleAtt, GKObjectComparer::eGreater, 7.0, 0.0));
    EXPECT_TRUE(GKObjectComparer::compare(object, doubleAtt, GKObjectComparer::eGreater, 4.0, 0.0));
}

TEST_F(GKObjectComparerTest, EnumerationsReferencesAndBooleans)
{
    GKObject* object = thing("n");
    object->setDataValue(enumAtt, 1);
    QString matched;
    bool numeric = true;
    EXPECT_TRUE(GKObjectComparer::compare(object, enumAtt, GKObjectComparer::eEqual, "high", "", matched, &numeric));
    EXPECT_EQ(matched, "high");
    EXPECT_FALSE(numeric);
    EXPECT_TRUE(GKObjectComparer::compare(object, enumAtt, GKObjectComparer::eEqual, "1", "", matched, &numeric));
    EXPECT_EQ(matched, "high");
    EXPECT_FALSE(compare(object, enumAtt, 0, "low"));

    GKObject* target = thing("Target");
    object->setDataValue(objectAtt, target->getId());
    EXPECT_TRUE(GKObjectComparer::compare(object, objectAtt, GKObjectComparer::eContains, "targ", "", matched,
                                          &numeric));
    EXPECT_EQ(matched, target->getExtendedId());
    EXPECT_TRUE(compare(object, objectAtt, 0, QString::number(target->getId())));
    EXPECT_FALSE(compare(object, objectAtt, 0, "Other"));

    object->setDataValue(boolAtt, true);
    EXPECT_TRUE(GKObjectComparer::compare(object, boolAtt, GKObjectComparer::eEqual, "1", "", matched, &numeric));
    EXPECT_EQ(matched, "Yes");
    object->setDataValue(boolAtt, false);
    EXPECT_TRUE(GKObjectComparer::compare(object, boolAtt, GKObjectComparer::eEqual, "0", "", matched, &numeric));
    EXPECT_EQ(matched, "No");
}

TEST_F(GKObjectComparerTest, WithoutAColumn)
{
    GKObject* object = thing("Ring Road");
    object->setDataValue(intAtt, 7);
    QString matched;
    bool numeric = false;
    EXPECT_TRUE(GKObjectComparer::compare(object, nullptr, GKObjectComparer::eAnything, "", "", matched, &numeric));
    EXPECT_EQ(matched, QString::number(object->getId()));
    EXPECT_TRUE(numeric);

    EXPECT_TRUE(GKObjectComparer::compare(object, nullptr, GKObjectComparer::eContains, "RING", "", matched, &numeric));
    EXPECT_EQ(matched, "Ring Road (Name)");
    EXPECT_FALSE(compare(object, nullptr, 0, "nothing like it"));
    EXPECT_FALSE(compare(nullptr, nullptr, 6, ""));
}
