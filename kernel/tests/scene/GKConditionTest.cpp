// Attribute conditions and their AND/OR lists: compiling, matching, and the XML and text forms.
#include "kernel/scene/GKCondition.h"
#include "kernel/scene/GKMultiCondition.h"
#include "kernel/tests/scene/SceneTestSupport.h"

#include <QDomDocument>

namespace {
GKCondition equals(GKColumn* column, const QString& value, GKCondition::LinkType link = GKCondition::eNone)
{
    return GKCondition(column, GKObjectComparer::eEqual, value, QString(), link);
}
} // namespace

class GKConditionTest : public SceneTest
{
protected:
    /// A thing whose four flag columns say which of the conditions A to D it meets.
    GKObject* flags(bool a, bool b, bool c, bool d)
    {
        GKObject* object = thing();
        object->setDataValue(aAtt, a ? 1 : 0);
        object->setDataValue(bAtt, b ? 1 : 0);
        object->setDataValue(cAtt, c ? 1 : 0);
        object->setDataValue(dAtt, d ? 1 : 0);
        return object;
    }

    void SetUp() override
    {
        SceneTest::SetUp();
        aAtt = thingType->addColumn("Thing::aAtt", "A", GKColumn::Int, GKColumn::eExternal);
        bAtt = thingType->addColumn("Thing::bAtt", "B", GKColumn::Int, GKColumn::eExternal);
        cAtt = thingType->addColumn("Thing::cAtt", "C", GKColumn::Int, GKColumn::eExternal);
        dAtt = thingType->addColumn("Thing::dAtt", "D", GKColumn::Int, GKColumn::eExternal);
        GKObject::clearColumnsCache();
    }

    GKColumn* aAtt = nullptr;
    GKColumn* bAtt = nullptr;
    GKColumn* cAtt = nullptr;
    GKColumn* dAtt = nullptr;
};

TEST_F(GKConditionTest, EmptyListAndAsteriskMatchEverything)
{
    GKObject* object = thing("x");
    object->setDataValue(intAtt, 4);
    GKMultiCondition conditions;
    EXPECT_TRUE(conditions.isEmpty());
    EXPECT_TRUE(conditions.match(object));

    conditions.addCondition(
        GKCondition(intAtt, GKObjectComparer::eGreater, " * ", QString(), GKCondition::eNone));
    EXPECT_TRUE(conditions.singleCondition());
    EXPECT_TRUE(conditions.match(object));
    // The items keep what was entered; only the compiled copies changed their operator.
    EXPECT_EQ(conditions.getItems().first().getOperator(), GKObjectComparer::eGreater);

    GKCondition single = equals(intAtt, "5");
    EXPECT_FALSE(single.match(object));
    EXPECT_TRUE(single.match(nullptr));
}

TEST_F(GKConditionTest, FirstGroupRunsToTheFirstOrAndTheRestFoldsLeftToRight)
{
    // A and B, or C and D.
    GKMultiCondition abcd;
    abcd.addCondition(equals(aAtt, "1", GKCondition::eAnd));
    abcd.addCondition(equals(bAtt, "1", GKCondition::eOr));
    abcd.addCondition(equals(cAtt, "1", GKCondition::eAnd));
    abcd.addCondition(equals(dAtt, "1"));
    struct Case
    {
        bool a, b, c, d, expected;
    };
    const Case cases[] = {
        { true, true, false, false, true },
        { true, false, false, true, false },
        { false, false, true, true, true },
        { false, true, true, false, false },
        { true, true, true, true, true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(abcd.match(flags(c.a, c.b, c.c, c.d)), c.expected) << c.a << c.b << c.c << c.d;

    // A or (B, no link) C: a missing link makes the next condition the result.
    GKMultiCondition replaced;
    replaced.addCondition(equals(aAtt, "1", GKCondition::eOr));
    replaced.addCondition(equals(bAtt, "1", GKCondition::eNone));
    replaced.addCondition(equals(cAtt, "1"));
    EXPECT_FALSE(replaced.match(flags(false, true, false, false)));
    EXPECT_TRUE(replaced.match(flags(false, false, true, false)));
    EXPECT_TRUE(replaced.match(flags(true, false, false, false)));

    // In the second group links apply strictly in order: (B or C) and D.
    GKMultiCondition ordered;
    ordered.addCondition(equals(aAtt, "1", GKCondition::eOr));
    ordered.addCondition(equals(bAtt, "1", GKCondition::eOr));
    ordered.addCondition(equals(cAtt, "1", GKCondition::eAnd));
    ordered.addCondition(equals(dAtt, "1"));
    EXPECT_FALSE(ordered.match(flags(false, true, false, false)));
    EXPECT_TRUE(ordered.match(flags(false, true, false, true)));

    abcd.clear();
    EXPECT_TRUE(abcd.isEmpty());
    EXPECT_TRUE(abcd.match(flags(false, false, false, false)));
}

TEST_F(GKConditionTest, CompilingReadsNumbersAndBooleanWords)
{
    GKCondition yes = equals(boolAtt, "yes");
    yes.compile();
    EXPECT_EQ(yes.getValue(), "1");
    EXPECT_TRUE(yes.isNumeric());
    GKObject* open = thing();
    open->setDataValue(boolAtt, true);
    GKObject* closed = thing();
    closed->setDataValue(boolAtt, false);
    EXPECT_TRUE(yes.match(open));
    EXPECT_FALSE(yes.match(closed));
    GKCondition no = equals(boolAtt, "NO");
    no.compile();
    EXPECT_EQ(no.getValue(), "0");
    EXPECT_TRUE(no.match(closed));

    GKCondition between(doubleAtt, GKObjectComparer::eBetween, "2.5", QString(), GKCondition::eNone);
    between.compile();
    EXPECT_TRUE(between.isNumeric());
    EXPECT_DOUBLE_EQ(between.getNumericValue(), 2.5);
    EXPECT_DOUBLE_EQ(between.getNumericSecondValue(), 0.0);

    struct Case
    {
        GKColumn* column;
        const char* value;
        const char* second;
        bool numeric;
    };
    const Case cases[] = {
        { doubleAtt, "2", "x", false },
        { doubleAtt, "two", "", false },
        { stringAtt, "2", "", false },
        { nullptr, "2", "", false },
        { intAtt, "7", "9", true },
    };
    for (const Case& c : cases) {
        GKCondition condition(c.column, GKObjectComparer::eBetween, c.value, c.second, GKCondition::eNone);
        condition.compile();
        EXPECT_EQ(condition.isNumeric(), c.numeric) << c.value << " " << c.second;
    }
}

TEST_F(GKConditionTest, NumbersTextsReferencesAndEveryColumn)
{
    GKObject* target = thing("Ring Road");
    GKObject* object = thing("Main");
    object->setDataValue(doubleAtt, 42.5);
    object->setDataValue(objectAtt, target->getId());

    GKMultiCondition conditions;
    conditions.addCondition(
        GKCondition(doubleAtt, GKObjectComparer::eBetween, "40", "45", GKCondition::eNone));
    EXPECT_TRUE(conditions.match(object));

    // An Object column tests a column of the referenced object, or all of them without one.
    GKCondition reference(objectAtt, GKObjectComparer::eContains, "ring", QString(), GKCondition::eNone);
    reference.setObjectColumn(GKObject::nameAtt);
    reference.compile();
    EXPECT_TRUE(reference.match(object));
    EXPECT_FALSE(reference.match(target)) << "no referenced object";
    reference.setObjectColumn(nullptr);
    EXPECT_TRUE(reference.match(object));

    // Without a column any column of the type counts.
    GKCondition anywhere(nullptr, GKObjectComparer::eEqual, "main", QString(), GKCondition::eNone);
    anywhere.compile();
    EXPECT_TRUE(anywhere.match(object));
    EXPECT_FALSE(anywhere.match(target));

    QString text;
    bool numeric = false;
    GKMultiCondition single;
    EXPECT_FALSE(single.singleMatch(object, text, &numeric));
    single.addCondition(
        GKCondition(doubleAtt, GKObjectComparer::eGreater, "40", QString(), GKCondition::eNone));
    EXPECT_TRUE(single.singleMatch(object, text, &numeric));
    EXPECT_EQ(text, "42.50");
    EXPECT_TRUE(numeric);
    GKCondition viaReference(objectAtt, GKObjectComparer::eEqual, "ring.*", QString(), GKCondition::eNone);
    viaReference.setObjectColumn(GKObject::nameAtt);
    EXPECT_TRUE(viaReference.match(object, text, &numeric));
    EXPECT_EQ(text, "Ring Road");
}

TEST_F(GKConditionTest, ContainsTestsANumberAgainstItsOwnPattern)
{
    GKObject* object = thing("n");
    GKCondition contains(intAtt, GKObjectComparer::eContains, "12", QString(), GKCondition::eNone);
    contains.compile();
    ASSERT_TRUE(contains.isNumeric());
    for (int value : { 12, 312, 21 }) {
        object->setDataValue(intAtt, value);
        // Another comparison just before must not change what this one looks for.
        GKObjectComparer::compare(object, GKObject::nameAtt, GKObjectComparer::eEqual, "2", QString());
        EXPECT_EQ(contains.match(object), value != 21) << value;
    }
}

TEST_F(GKConditionTest, XmlAndTextFormsRoundTrip)
{
    GKMultiCondition original;
    original.setName("busy <roads>");
    GKCondition first(objectAtt, GKObjectComparer::eContains, "a&b", QString(), GKCondition::eOr);
    first.setObjectColumn(GKObject::nameAtt);
    original.addCondition(first);
    original.addCondition(GKCondition(nullptr, GKObjectComparer::eBetween, "1", "2", GKCondition::eNone));
    const QString text = original.toString();

    QDomDocument document;
    ASSERT_TRUE(document.setContent(text));
    EXPECT_EQ(document.doctype().name(), "GKMultiCondition");
    const QDomElement root = document.documentElement();
    EXPECT_EQ(root.tagName(), "GKMultiCondition");
    EXPECT_EQ(root.attribute("name"), "busy <roads>");
    QStringList tags;
    for (QDomElement child = root.firstChildElement().firstChildElement(); !child.isNull();
         child = child.nextSiblingElement())
        tags << child.tagName();
    EXPECT_EQ(tags, QStringList({ "VALUE_1", "VALUE_2", "LINK", "OPERATOR", "COL", "SUB_COL" }));

    GKMultiCondition read;
    read.setModel(model);
    read.fromString(text);
    EXPECT_EQ(read.getName(), "busy <roads>");
    ASSERT_EQ(read.getItems().size(), 2);
    const GKCondition& a = read.getItems().at(0);
    EXPECT_EQ(a.getColumn(), objectAtt);
    EXPECT_EQ(a.getObjectColumn(), GKObject::nameAtt);
    EXPECT_EQ(a.getValue(), "a&b");
    EXPECT_EQ(a.getSecondValue(), "");
    EXPECT_EQ(a.getOperator(), GKObjectComparer::eContains);
    EXPECT_EQ(a.getLinkType(), GKCondition::eOr);
    const GKCondition& b = read.getItems().at(1);
    EXPECT_EQ(b.getColumn(), nullptr);
    EXPECT_EQ(b.getSecondValue(), "2");
    EXPECT_EQ(b.getOperator(), GKObjectComparer::eBetween);

    // Unknown columns leave none; bad numbers and operators keep the defaults; texts that do not parse
    // keep the items.
    GKMultiCondition damaged;
    damaged.setModel(model);
    damaged.fromString("<GKMultiCondition><GKCondition><COL>Thing::gone</COL><OPERATOR>99</OPERATOR>"
                       "<LINK>x</LINK><VALUE_1/></GKCondition><other/></GKMultiCondition>");
    ASSERT_EQ(damaged.getItems().size(), 1);
    EXPECT_EQ(damaged.getItems().first().getColumn(), nullptr);
    EXPECT_EQ(damaged.getItems().first().getOperator(), GKObjectComparer::eEqual);
    EXPECT_EQ(damaged.getItems().first().getLinkType(), GKCondition::eNone);
    EXPECT_EQ(damaged.getItems().first().getValue(), "");
    for (const char* bad : { "", "not xml <", "<other/>" }) {
        damaged.fromString(bad);
        EXPECT_EQ(damaged.getItems().size(), 1) << bad;
    }
    damaged.restoreXML(QDomNode());
    EXPECT_EQ(damaged.getItems().size(), 1);

    // Stored under a parent element of a document of the caller.
    QDomDocument outer;
    QDomElement parent = outer.createElement("style");
    outer.appendChild(parent);
    original.storeXML(outer, parent);
    EXPECT_EQ(parent.firstChildElement().tagName(), "GKMultiCondition");
}
