#include "kernel/core/GKModel.h"
#include "kernel/core/GKObject.h"
#include "kernel/core/GKPreferences.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/core/GKSystem.h"

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QSignalSpy>

#include <memory>

namespace {

const char* const unitsName = "GKModel::Location::Units";

class InterestedObject : public GKObject
{
public:
    InterestedObject(QStringList& journal, const QString& tag)
        : journal(journal)
        , tag(tag)
    {
    }
    void preferencesChanged() override { journal << tag; }

    QStringList& journal;
    QString tag;
};

// Keeps the system values as they were, whatever a test does to them.
class SystemValuesGuard
{
public:
    explicit SystemValuesGuard(const QStringList& names)
    {
        for (const QString& name : names)
            saved << qMakePair(name, system().getValue(name));
    }
    ~SystemValuesGuard()
    {
        for (const auto& entry : saved)
            system().setValue(entry.first, entry.second);
        GKSystem::getSystem().preferencesChanged();
    }
    static GKPreferencesValues& system() { return GKSystem::getSystem().getPreferences(); }

private:
    QList<QPair<QString, QString>> saved;
};

QDomElement parse(QDomDocument& document, const QString& text)
{
    EXPECT_TRUE(document.setContent(text));
    return document.documentElement();
}

} // namespace

TEST(GKPreferencesValuesTest, StandAloneSetAnswersItsOwnValueThenItsDefinitionsDefault)
{
    GKPreferences definition;
    GKPreferencesGroup* group = definition.addNewGroup(nullptr);
    group->setName("Ext");
    GKPreferencesAttribute* attribute = group->addNewAttribute();
    attribute->setName("Ext::Param::Speed");
    attribute->setDefault("50");

    GKPreferencesValues values;
    values.setDefinition(&definition);
    EXPECT_EQ(values.getValue("Ext::Param::Speed"), QString("50"));
    EXPECT_EQ(values.getValue("ext::param::speed"), QString());
    EXPECT_EQ(values.getValue("Unknown::Name::Here"), QString());
    values.setValue("Ext::Param::Speed", "");
    EXPECT_EQ(values.getValue("Ext::Param::Speed"), QString());
    values.setValue("Ext::Param::Speed", "80");
    EXPECT_EQ(values.getValue("Ext::Param::Speed"), QString("80"));
}

TEST(GKPreferencesValuesTest, StoreEscapesValuesAndRestoreGivesThemBack)
{
    GKPreferencesValues values;
    values.setValue("b::x::y", "a<b & \"c\" > d");
    values.setValue("B::x::y", "upper");
    values.setValue("a::x::y", "");
    QString out;
    values.store(out);
    EXPECT_EQ(out, QString("<preferences>\n"
                           "<attribute name=\"B::x::y\" value=\"upper\" />\n"
                           "<attribute name=\"a::x::y\" value=\"\" />\n"
                           "<attribute name=\"b::x::y\" value=\"a&lt;b &amp; &quot;c&quot; &gt; d\" />\n"
                           "</preferences>\n"));

    QDomDocument document;
    GKPreferencesValues read;
    read.setValue("kept::x::y", "1");
    read.setValue("a::x::y", "overwritten");
    read.restore(parse(document, out));
    EXPECT_EQ(read.getValue("b::x::y"), QString("a<b & \"c\" > d"));
    EXPECT_EQ(read.getValue("B::x::y"), QString("upper"));
    EXPECT_EQ(read.getValue("a::x::y"), QString());
    EXPECT_EQ(read.getValue("kept::x::y"), QString("1"));
    GKPreferencesValues fresh;
    fresh.restore(parse(document, out));
    QString again;
    fresh.store(again);
    EXPECT_EQ(again, out);

    GKPreferencesValues other;
    other.restore(parse(document, "<preferences><attribute name=\"n::a::b\"/><value name=\"skipped\" value=\"1\"/>"
                                  "<attribute value=\"nameless\"/></preferences>"));
    EXPECT_EQ(other.getValue("n::a::b"), QString());
    EXPECT_EQ(other.getValue("skipped"), QString());
    QString stored;
    other.store(stored);
    EXPECT_EQ(stored, QString("<preferences>\n"
                              "<attribute name=\"\" value=\"nameless\" />\n"
                              "<attribute name=\"n::a::b\" value=\"\" />\n"
                              "</preferences>\n"));
}

TEST(GKPreferencesValuesTest, NamesWithMarkupCharactersSurviveAStoreAndRestore)
{
    const QString names[] = { QStringLiteral("a<b::x::y"), QStringLiteral("a&b::x::y"),
        QStringLiteral("say \"hi\"::x::y"), QStringLiteral("it's::x::y"), QStringLiteral("a>b::&amp;::y") };
    GKPreferencesValues values;
    for (const QString& name : names)
        values.setValue(name, name + " value");
    QString out;
    values.store(out);
    EXPECT_TRUE(out.contains(QStringLiteral("name=\"a&lt;b::x::y\""))) << qPrintable(out);

    QDomDocument document;
    QString error;
    ASSERT_TRUE(document.setContent(out, &error)) << qPrintable(error);
    GKPreferencesValues read;
    read.restore(document.documentElement());
    for (const QString& name : names)
        EXPECT_EQ(read.getValue(name), name + " value") << qPrintable(name);
    QString again;
    read.store(again);
    EXPECT_EQ(again, out);
}

TEST(GKPreferencesValuesTest, ModelValueFallsBackToTheSystemValueThenToTheDefault)
{
    SystemValuesGuard guard({unitsName});
    GKPreferences& definition = GKSystem::getSystem().getPreferencesDefinition();
    std::unique_ptr<GKPreferencesGroup> own;
    if (!definition.existAttribute(unitsName)) {
        // Without the kernel plug-in's definitions, define the kernel default here.
        own = std::make_unique<GKPreferencesGroup>();
        own->setName("GKModelTestUnits");
        GKPreferencesAttribute* units = own->addNewAttribute();
        units->setName(unitsName);
        units->setType(GKPreferencesAttributeType::Enum);
        definition.addGroup(own.get(), nullptr);
    }

    GKModel model;
    GKPreferencesValues& values = model.getPreferences();
    EXPECT_EQ(values.getModel(), &model);
    EXPECT_EQ(values.getValue(unitsName), QString("0"));
    GKSystem::getSystem().getPreferences().setValue(unitsName, "1");
    EXPECT_EQ(values.getValue(unitsName), QString("1"));
    values.setValue(unitsName, "0");
    EXPECT_EQ(values.getValue(unitsName), QString("0"));
    GKSystem::getSystem().getPreferences().setValue(unitsName, "");
    EXPECT_EQ(values.getValue(unitsName), QString("0"));
    EXPECT_EQ(model.getPreferences().getValue("No::Such::Name"), QString());

    if (own)
        definition.takeGroup(own.get());
}

TEST(GKPreferencesValuesTest, ChangeTellsTheModelThenTheInterestedObjectsThenEmits)
{
    GKModel model;
    GKPreferencesValues& values = model.getPreferences();
    QStringList journal;
    InterestedObject first(journal, "first");
    InterestedObject second(journal, "second");
    values.addInterestedObject(&first);
    values.addInterestedObject(&second);
    values.addInterestedObject(&first);
    values.removeInterestedObject(&first);
    InterestedObject stranger(journal, "stranger");
    values.removeInterestedObject(&stranger);
    QObject::connect(&values, &GKPreferencesValues::preferencesChanged,
                     [&](GKPreferencesValues* set) { journal << (set == &values ? "signal" : "wrong set"); });

    values.setValue(unitsName, "1");
    EXPECT_TRUE(journal.isEmpty());
    EXPECT_EQ(model.getNetworkUnits(), GKMetricUnits);
    values.markPreferencesChanged();
    EXPECT_EQ(model.getNetworkUnits(), GKEnglishUnits);
    EXPECT_EQ(journal, QStringList({"second", "first", "signal"}));
}

TEST(GKPreferencesValuesTest, SystemSetTellsTheSystemAStandAloneSetDoesNot)
{
    SystemValuesGuard guard({unitsName});
    GKSystem& system = GKSystem::getSystem();
    GKPreferencesValues& values = system.getPreferences();
    values.setValue(unitsName, "0");
    values.markPreferencesChanged();
    EXPECT_EQ(system.getSystemUnits(), GKMetricUnits);

    values.setValue(unitsName, "1");
    GKPreferences definition;
    GKPreferencesValues standAlone;
    standAlone.setDefinition(&definition);
    QSignalSpy spy(&standAlone, &GKPreferencesValues::preferencesChanged);
    standAlone.markPreferencesChanged();
    EXPECT_EQ(system.getSystemUnits(), GKMetricUnits);
    EXPECT_EQ(spy.count(), 1);

    values.markPreferencesChanged();
    EXPECT_EQ(system.getSystemUnits(), GKEnglishUnits);
}
