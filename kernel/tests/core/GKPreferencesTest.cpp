#include "kernel/core/GKPreferences.h"
#include "kernel/core/GKPreferencesAttribute.h"
#include "kernel/core/GKPreferencesGroup.h"

#include <gtest/gtest.h>

#include <QDomDocument>

namespace {

GKPreferencesGroup* makeGroup(const QString& name, unsigned int priority = 100)
{
    auto* group = new GKPreferencesGroup();
    group->setName(name);
    group->setPriority(priority);
    return group;
}

GKPreferencesAttribute* addAttribute(GKPreferencesGroup* group, const QString& name)
{
    GKPreferencesAttribute* attribute = group->addNewAttribute();
    attribute->setName(name);
    return attribute;
}

QDomElement parse(QDomDocument& document, const QString& text)
{
    EXPECT_TRUE(document.setContent(text));
    return document.documentElement();
}

QStringList names(const QVector<GKPreferencesGroup*>& groups)
{
    QStringList result;
    for (const GKPreferencesGroup* group : groups)
        result << group->getName();
    return result;
}

} // namespace

TEST(GKPreferencesAttributeTest, InitialValues)
{
    GKPreferencesAttribute attribute;
    EXPECT_EQ(attribute.getType(), GKPreferencesAttributeType::String);
    EXPECT_EQ(attribute.getConversion(), GKPreferencesAttributeConversion::None);
    EXPECT_TRUE(attribute.getDefault().isEmpty());
    EXPECT_TRUE(attribute.isEditable());
    EXPECT_TRUE(attribute.getEnumStrings().isEmpty());
    EXPECT_EQ(attribute.getLimits(), qMakePair(0.0, 0.0));
}

TEST(GKPreferencesAttributeTest, SetTypeResetsTheDefaultAsTheTypeSays)
{
    const struct {
        GKPreferencesAttributeType type;
        const char* expected;
    } cases[] = {
        {GKPreferencesAttributeType::Bool, "0"},     {GKPreferencesAttributeType::Int, "0"},
        {GKPreferencesAttributeType::UInt, "0"},     {GKPreferencesAttributeType::String, "keep"},
        {GKPreferencesAttributeType::Double, "0.0"}, {GKPreferencesAttributeType::Enum, "0"},
        {GKPreferencesAttributeType::File, "keep"},  {GKPreferencesAttributeType::Color, "#000000"},
        {GKPreferencesAttributeType::Folder, "keep"}, {GKPreferencesAttributeType::Object, "keep"},
    };
    for (const auto& c : cases) {
        GKPreferencesAttribute attribute;
        attribute.setDefault("keep");
        attribute.setType(c.type);
        EXPECT_EQ(attribute.getType(), c.type);
        EXPECT_EQ(attribute.getDefault(), QString(c.expected)) << static_cast<int>(c.type);
    }

    GKPreferencesAttribute colour;
    colour.setType(GKPreferencesAttributeType::Color);
    colour.setType(GKPreferencesAttributeType::String);
    EXPECT_EQ(colour.getDefault(), QString("#000000"));
}

TEST(GKPreferencesAttributeTest, LimitsChoicesAndFileFilter)
{
    GKPreferencesAttribute attribute;
    attribute.setLimits(10, 2);
    EXPECT_EQ(attribute.getLimits(), qMakePair(2.0, 10.0));

    attribute.setEnumString(3, "x");
    ASSERT_EQ(attribute.getEnumStrings().size(), 4);
    for (unsigned int i = 0; i < 3; ++i)
        EXPECT_TRUE(attribute.getEnumString(i).isEmpty());
    EXPECT_EQ(attribute.getEnumString(3), QString("x"));
    attribute.setEnumString(1, "y");
    EXPECT_EQ(attribute.getEnumStrings().size(), 4);
    EXPECT_EQ(attribute.getEnumString(1), QString("y"));
    EXPECT_TRUE(attribute.getEnumString(9).isEmpty());

    attribute.emptyEnumStrings();
    EXPECT_TRUE(attribute.getEnumStrings().isEmpty());
    EXPECT_TRUE(attribute.getFileFilter().isEmpty());
    attribute.setFileFilter("*.vrx");
    attribute.setFileFilter("*.xml");
    ASSERT_EQ(attribute.getEnumStrings().size(), 1);
    EXPECT_EQ(attribute.getFileFilter(), QString("*.xml"));
}

TEST(GKPreferencesAttributeTest, StoreWritesEveryFieldUnescaped)
{
    GKPreferencesAttribute attribute;
    attribute.setName("G::A");
    attribute.setExternalName("Label");
    attribute.setToolTip("tip");
    attribute.setType(GKPreferencesAttributeType::Enum);
    attribute.setConversion(GKPreferencesAttributeConversion::Speed);
    attribute.setEnumString(0, "a");
    attribute.setEnumString(1, "b");
    QString out;
    attribute.store(out);
    EXPECT_EQ(out, QString("<attribute name=\"G::A\" extname=\"Label\" tooltip=\"tip\" default=\"0\" type=\"enum\" "
                           "conversion=\"speed\" oneof=\"a|b\" objectType=\"\" />\n"));

    GKPreferencesAttribute object;
    object.setType(GKPreferencesAttributeType::Object);
    object.setConversion(GKPreferencesAttributeConversion::Weight);
    object.setObjectType("GKSection");
    out.clear();
    object.store(out);
    EXPECT_TRUE(out.contains(" type=\"\" conversion=\"weight\" oneof=\"\" objectType=\"GKSection\" />\n")) << qPrintable(out);
}

TEST(GKPreferencesAttributeTest, RestoreReadsTextsOnlyAndBlanksAbsentOnes)
{
    GKPreferencesAttribute attribute;
    attribute.setType(GKPreferencesAttributeType::Bool);
    attribute.setEnumString(0, "kept");
    attribute.setLimits(1, 5);
    attribute.setToolTip("old tip");
    QDomDocument document;
    attribute.restore(parse(document, "<attribute name=\"N\" extname=\"E\" default=\"1\" type=\"string\" "
                                      "objectType=\"GKNode\"/>"));
    EXPECT_EQ(attribute.getName(), QString("N"));
    EXPECT_EQ(attribute.getExternalName(), QString("E"));
    EXPECT_EQ(attribute.getDefault(), QString("1"));
    EXPECT_TRUE(attribute.getTooltip().isEmpty());
    EXPECT_EQ(attribute.getObjectType(), QString("GKNode"));
    EXPECT_EQ(attribute.getType(), GKPreferencesAttributeType::Bool);
    EXPECT_EQ(attribute.getEnumString(0), QString("kept"));
    EXPECT_EQ(attribute.getLimits(), qMakePair(1.0, 5.0));
}

TEST(GKPreferencesGroupTest, LookupTakeAndRemove)
{
    GKPreferencesGroup top;
    GKPreferencesAttribute* own = addAttribute(&top, "A");
    GKPreferencesGroup* sub = makeGroup("S");
    GKPreferencesGroup* deep = makeGroup("D");
    top.addGroup(sub);
    sub->addGroup(deep);
    GKPreferencesAttribute* inSub = addAttribute(sub, "B");
    GKPreferencesAttribute* inDeep = addAttribute(deep, "C");
    GKPreferencesAttribute* shadowed = addAttribute(deep, "A");

    EXPECT_EQ(top.getGroup("S"), sub);
    EXPECT_EQ(top.getGroup("D"), nullptr);
    EXPECT_EQ(top.getAttribute("A"), own);
    EXPECT_EQ(top.getAttribute("B"), inSub);
    EXPECT_EQ(top.getAttribute("C"), inDeep);
    EXPECT_EQ(top.getAttribute("a"), nullptr);
    EXPECT_EQ(top.getAttribute("Z"), nullptr);

    // Attributes are taken from the group's own list only.
    EXPECT_FALSE(top.takeAttribute(inSub));
    EXPECT_TRUE(sub->takeAttribute(inSub));
    EXPECT_EQ(top.getAttribute("B"), nullptr);
    delete inSub;
    EXPECT_TRUE(deep->removeAttribute(shadowed));
    EXPECT_FALSE(deep->removeAttribute(own));

    // Groups are taken at any depth.
    EXPECT_TRUE(top.takeGroup(deep));
    EXPECT_TRUE(sub->getGroups().isEmpty());
    EXPECT_FALSE(top.takeGroup(deep));
    EXPECT_FALSE(top.removeGroup(deep));
    delete deep;
    EXPECT_TRUE(top.removeGroup(sub));
    EXPECT_TRUE(top.getGroups().isEmpty());
}

TEST(GKPreferencesGroupTest, ScopeArgumentsAreSystemThenModel)
{
    GKPreferencesGroup group;
    EXPECT_TRUE(group.isSystemScope());
    EXPECT_TRUE(group.isModelScope());
    group.setScope(true, false);
    EXPECT_TRUE(group.isSystemScope());
    EXPECT_FALSE(group.isModelScope());
    EXPECT_EQ(group.getPriority(), 100u);
    EXPECT_EQ(group.getEditorPlace(), GKPreferencesEditorPlace::OwnEntry);
}

TEST(GKPreferencesGroupTest, RestoreFindsOrCreatesGroupsAndAttributes)
{
    GKPreferencesGroup group;
    group.setName("Old");
    group.setExternalName("Page");
    group.setPriority(7);
    GKPreferencesGroup* sub = makeGroup("Sub");
    group.addGroup(sub);
    GKPreferencesAttribute* deep = addAttribute(sub, "X");
    deep->setType(GKPreferencesAttributeType::Int);

    QDomDocument document;
    group.restore(parse(document, "<group name=\"G\" extname=\"ignored\">"
                                  "<attribute name=\"X\" default=\"5\"/>"
                                  "<other/>"
                                  "<group name=\"Sub\"><attribute name=\"Y\" default=\"y\"/></group>"
                                  "<group name=\"New\" priority=\"3\"/>"
                                  "<attribute name=\"Z\" default=\"z\"/>"
                                  "</group>"));
    EXPECT_EQ(group.getName(), QString("G"));
    EXPECT_EQ(group.getExternalName(), QString("Page"));
    EXPECT_EQ(group.getPriority(), 7u);
    // X is found below the group and updated in place.
    EXPECT_EQ(deep->getDefault(), QString("5"));
    EXPECT_EQ(deep->getType(), GKPreferencesAttributeType::Int);
    ASSERT_EQ(group.getAttributes().size(), 1);
    EXPECT_EQ(group.getAttributes()[0]->getName(), QString("Z"));
    ASSERT_EQ(names(group.getGroups()), QStringList({"Sub", "New"}));
    EXPECT_EQ(group.getGroups()[1]->getPriority(), 3u);
    ASSERT_EQ(sub->getAttributes().size(), 2);
    EXPECT_EQ(sub->getAttributes()[1]->getDefault(), QString("y"));

    group.restore(parse(document, "<group name=\"G\" priority=\"high\"/>"));
    EXPECT_EQ(group.getPriority(), 0u);
}

TEST(GKPreferencesTest, GroupLookupStopsAtTheSecondLevelAttributeLookupDoesNot)
{
    GKPreferences definition;
    GKPreferencesGroup* top = makeGroup("Top");
    GKPreferencesGroup* sub = makeGroup("Sub");
    GKPreferencesGroup* deep = makeGroup("Deep");
    definition.addGroup(top, nullptr);
    definition.addGroup(sub, top);
    definition.addGroup(deep, sub);
    GKPreferencesAttribute* attribute = addAttribute(deep, "Top::Sub::Deep::A");

    EXPECT_EQ(definition.getGroup("Top"), top);
    EXPECT_EQ(definition.getGroup("Sub"), sub);
    EXPECT_EQ(definition.getGroup("Deep"), nullptr);
    EXPECT_TRUE(definition.existGroup("Sub"));
    EXPECT_FALSE(definition.existGroup("Deep"));
    EXPECT_EQ(definition.getAttribute("Top::Sub::Deep::A"), attribute);
    EXPECT_TRUE(definition.existAttribute("Top::Sub::Deep::A"));
    EXPECT_FALSE(definition.existAttribute("top::sub::deep::a"));
    ASSERT_EQ(definition.getGroups().size(), 1);
}

TEST(GKPreferencesTest, AddGroupIgnoresANameAlreadyInTheTree)
{
    GKPreferences definition;
    GKPreferencesGroup* top = makeGroup("Top");
    definition.addGroup(top, nullptr);
    definition.addGroup(makeGroup("Sub"), top);

    GKPreferencesGroup duplicateTop;
    duplicateTop.setName("Top");
    definition.addGroup(&duplicateTop, nullptr);
    GKPreferencesGroup duplicateSub;
    duplicateSub.setName("Sub");
    definition.addGroup(&duplicateSub, nullptr);
    EXPECT_EQ(definition.getGroups().size(), 1);
    EXPECT_EQ(top->getGroups().size(), 1);

    // The first unnamed group is added; the second stays with the caller.
    GKPreferencesGroup* first = definition.addNewGroup(nullptr);
    EXPECT_EQ(definition.getGroups().size(), 2);
    EXPECT_EQ(first->getPriority(), 100u);
    GKPreferencesGroup* second = definition.addNewGroup(top);
    EXPECT_NE(second, first);
    EXPECT_EQ(definition.getGroups().size(), 2);
    EXPECT_EQ(top->getGroups().size(), 1);
    delete second;
}

TEST(GKPreferencesTest, TakeRemoveAndClear)
{
    GKPreferences definition;
    GKPreferencesGroup* a = makeGroup("A");
    GKPreferencesGroup* b = makeGroup("B");
    GKPreferencesGroup* deep = makeGroup("Deep");
    definition.addGroup(a, nullptr);
    definition.addGroup(b, nullptr);
    definition.addGroup(makeGroup("Sub"), b);
    definition.getGroup("Sub")->addGroup(deep);

    EXPECT_TRUE(definition.takeGroup(deep));
    EXPECT_TRUE(definition.getGroup("Sub")->getGroups().isEmpty());
    EXPECT_FALSE(definition.takeGroup(deep));
    delete deep;

    EXPECT_TRUE(definition.takeGroup(a));
    EXPECT_EQ(names(definition.getGroups()), QStringList({"B"}));
    EXPECT_FALSE(definition.removeGroup(a));
    delete a;

    GKPreferencesGroupWidgetFactory factory = [](QWidget*, const char*) -> GKPreferencesGroupWidget* {
        return nullptr;
    };
    definition.setGroupWidgetFactory(b, factory);
    EXPECT_EQ(definition.getGroupWidgetFactory(b), factory);
    EXPECT_EQ(definition.getGroupWidgetFactory(definition.getGroup("Sub")), nullptr);

    definition.clear();
    EXPECT_TRUE(definition.getGroups().isEmpty());
    EXPECT_EQ(definition.getGroup("B"), nullptr);
}

TEST(GKPreferencesTest, SortIsByPriorityAndStableAtEveryLevel)
{
    GKPreferences definition;
    GKPreferencesGroup* first60 = makeGroup("first60", 60);
    definition.addGroup(first60, nullptr);
    definition.addGroup(makeGroup("50", 50), nullptr);
    definition.addGroup(makeGroup("second60", 60), nullptr);
    definition.addGroup(makeGroup("s9", 9), first60);
    definition.addGroup(makeGroup("s1", 1), first60);
    GKPreferencesAttribute* z = addAttribute(first60, "z");
    GKPreferencesAttribute* a = addAttribute(first60, "a");

    definition.sort();
    EXPECT_EQ(names(definition.getGroups()), QStringList({"50", "first60", "second60"}));
    EXPECT_EQ(names(first60->getGroups()), QStringList({"s1", "s9"}));
    EXPECT_EQ(first60->getAttributes(), QVector<GKPreferencesAttribute*>({z, a}));
}

TEST(GKPreferencesTest, StoreAndRestoreTheDefinitionElement)
{
    GKPreferences definition;
    GKPreferencesGroup* top = makeGroup("GKModel", 10);
    top->setExternalName("Model");
    definition.addGroup(top, nullptr);
    GKPreferencesGroup* sub = makeGroup("Location");
    definition.addGroup(sub, top);
    GKPreferencesAttribute* units = addAttribute(sub, "GKModel::Location::Units");
    units->setType(GKPreferencesAttributeType::Enum);
    units->setEnumString(0, "Metric");
    units->setEnumString(1, "English");
    GKPreferencesAttribute* topAttribute = addAttribute(top, "GKModel::Name");

    QString out;
    definition.store(out);
    EXPECT_EQ(out, QString("<preferences>\n"
                           "<group name=\"GKModel\" extname=\"Model\" priority=\"10\">\n"
                           "<attribute name=\"GKModel::Name\" extname=\"\" tooltip=\"\" default=\"\" type=\"string\" "
                           "conversion=\"none\" oneof=\"\" objectType=\"\" />\n"
                           "<group name=\"Location\" extname=\"\" priority=\"100\">\n"
                           "<attribute name=\"GKModel::Location::Units\" extname=\"\" tooltip=\"\" default=\"0\" "
                           "type=\"enum\" conversion=\"none\" oneof=\"Metric|English\" objectType=\"\" />\n"
                           "</group>\n"
                           "</group>\n"
                           "</preferences>\n"));

    // Reading it back over the same definition updates in place; a new group is appended.
    QDomDocument document;
    const QString changed = QString(out).replace("default=\"0\"", "default=\"1\"").replace(
        "</preferences>", "<group name=\"Extra\"><attribute name=\"Extra::A\"/></group>\n</preferences>");
    definition.restore(parse(document, changed));
    EXPECT_EQ(units->getDefault(), QString("1"));
    EXPECT_EQ(units->getType(), GKPreferencesAttributeType::Enum);
    EXPECT_EQ(topAttribute->getDefault(), QString());
    EXPECT_EQ(names(definition.getGroups()), QStringList({"GKModel", "Extra"}));
    EXPECT_EQ(top->getGroups().size(), 1);
    EXPECT_EQ(sub->getAttributes().size(), 1);

    // An empty definition rebuilds the tree from the element.
    GKPreferences fresh;
    fresh.restore(parse(document, out));
    ASSERT_NE(fresh.getAttribute("GKModel::Location::Units"), nullptr);
    EXPECT_EQ(fresh.getGroup("Location")->getAttributes().size(), 1);
    EXPECT_EQ(fresh.getGroup("GKModel")->getPriority(), 10u);
}
