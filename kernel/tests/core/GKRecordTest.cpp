#include "kernel/tests/support/GKTextStreamTestAccess.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKType.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKTextStream.h"
#include "kernel/tests/support/VemoraModelTest.h"

#include <QDomDocument>


namespace {
QDomElement parse(QDomDocument& document, const QString& lines)
{
    EXPECT_TRUE(document.setContent("<record>" + lines + "</record>"));
    return document.documentElement();
}
}

class GKRecordTest : public VemoraModelTest
{
protected:
    /// Writes with the writer and reads back with the reader, at the given stream version.
    template <typename Write, typename Read>
    void roundTrip(unsigned int version, Write write, Read read)
    {
        QByteArray data;
        {
            GKDataStream out(&data, QIODevice::WriteOnly);
            out.setModel(model);
            out.setVersion(version);
            write(out);
        }
        GKDataStream in(data);
        in.setModel(model);
        in.setVersion(version);
        read(in);
        EXPECT_EQ(in.status(), QDataStream::Ok);
        EXPECT_TRUE(in.atEnd()) << "the record was not read to its end";
    }
};

TEST_F(GKRecordTest, TypeBinaryRecord)
{
    GKType* super = type("Super");
    GKType* original = type("GKODToolScenario", "Super");
    original->setExternalName("Scenario");
    original->setDescription("desc");
    original->setInstanciable(true);
    original->setPluginName("Macro plug-in");
    original->setStoreObjectsOnModel(false);

    GKType restored;
    restored.setModel(model);
    roundTrip(
        1011, [&](GKDataStream& out) { original->store(out); }, [&](GKDataStream& in) { restored.restore(in); });
    EXPECT_EQ(restored.getName(), "GKMacroScenario");
    EXPECT_EQ(restored.getExternalName(), "Scenario");
    EXPECT_EQ(restored.getDescription(), "desc");
    EXPECT_TRUE(restored.isInstanciable());
    EXPECT_FALSE(restored.isArtificial());
    EXPECT_EQ(restored.getPluginName(), "Macro plug-in");
    // The last byte is read and ignored: the type keeps its own setting.
    EXPECT_TRUE(restored.getStoreObjectsOnModel());
    EXPECT_EQ(restored.getSuperType(), nullptr);
    restored.postRestore();
    EXPECT_EQ(restored.getSuperType(), super);

    // An external name set by the type's initialiser wins.
    GKType named;
    named.setExternalName("Own");
    roundTrip(
        1011, [&](GKDataStream& out) { original->store(out); }, [&](GKDataStream& in) { named.restore(in); });
    EXPECT_EQ(named.getExternalName(), "Own");
}

TEST_F(GKRecordTest, TypeRecordNamingADescendantAsSuperTypeIsRefused)
{
    GKType* a = model->registerType("A", QString());
    GKType* b = type("B", "A");
    QByteArray data;
    {
        GKDataStream out(&data, QIODevice::WriteOnly);
        out << QString("A") << QString() << QString("B") << QString() << false << false << QString() << true;
    }
    // A damaged record of A naming its own sub type B as super type would close a cycle.
    GKDataStream in(data);
    in.setModel(model);
    a->restore(in);
    a->postRestore();
    EXPECT_EQ(a->getSuperType(), nullptr);
    EXPECT_TRUE(b->inherits(a));
}

TEST_F(GKRecordTest, TypeXMLRecord)
{
    GKType* super = type("Super");
    GKType* original = type("Sub", "Super");
    original->setDescription("a & b");
    original->setPluginName("Kernel");
    original->setArtificial(true);
    original->setStoreObjectsOnModel(true);

    GKTextStream stream;
    original->storeXML(stream);
    const QString text = GKTextStreamTestAccess::buffer(stream);
    EXPECT_EQ(text, "<ename></ename>\n<superType>Super</superType>\n<description>a &amp; b</description>\n"
                    "<pluginName>Kernel</pluginName>\n<artificial/>\n<storeObjectsOnModel/>\n");

    QDomDocument document;
    QDomElement element = parse(document, text);
    GKType restored;
    restored.setModel(model);
    restored.setInstanciable(true);
    restored.restoreXML(stream, element);
    EXPECT_EQ(restored.getDescription(), "a & b");
    EXPECT_EQ(restored.getPluginName(), "Kernel");
    EXPECT_FALSE(restored.isInstanciable());
    EXPECT_TRUE(restored.isArtificial());
    EXPECT_TRUE(restored.getStoreObjectsOnModel());
    restored.postRestore();
    EXPECT_EQ(restored.getSuperType(), super);

    QDomElement without = parse(document, "<ename>X</ename><unknown/>");
    GKType bare;
    bare.restoreXML(stream, without);
    EXPECT_FALSE(bare.getStoreObjectsOnModel());
    EXPECT_EQ(bare.getExternalName(), "X");
}

namespace {
GKColumn* filledColumn(GKType* owner, GKType* objectType)
{
    GKColumn* column = owner->addColumn("Owner::fullAtt", "Full", GKColumn::Enum, GKColumn::eExternal, true);
    column->setDescription("described");
    column->setEditable(false);
    column->setByArea(true);
    column->setObjectType(objectType);
    column->setConversion(GKColumn::eNoConversion, "vehs", "vehículos");
    column->setEnumString(0, "zero");
    column->setEnumString(2, "two");
    column->setGroupName({"Group"});
    column->setExternalGroupName({"Grupo"});
    // Only the code is stored; it compiles when set again.
    column->setPythonCode("def eval_attr(o):\n    return 2");
    return column;
}
}

TEST_F(GKRecordTest, ColumnBinaryRecordReadsBackAsWritten)
{
    GKType* owner = type("Owner");
    GKType* target = type("Target");
    GKColumn* original = filledColumn(owner, target);

    GKColumn restored;
    roundTrip(
        1011, [&](GKDataStream& out) { original->store(out); }, [&](GKDataStream& in) { restored.restore(in); });
    EXPECT_EQ(restored.getName(), "Owner::fullAtt");
    EXPECT_EQ(restored.getExternalName(), "Full");
    EXPECT_EQ(restored.getDescription(), "described");
    EXPECT_EQ(restored.getColumnType(), GKColumn::Enum);
    EXPECT_EQ(restored.getFileColumnType(), GKColumn::Enum);
    EXPECT_FALSE(restored.isEditable());
    EXPECT_TRUE(restored.isDynamic());
    EXPECT_TRUE(restored.isByArea());
    EXPECT_EQ(restored.getObjectType(), target);
    EXPECT_EQ(restored.getConversionName(GKMetricUnits), "vehs");
    EXPECT_EQ(restored.getConversionNameTranslated(GKMetricUnits), "vehículos");
    EXPECT_EQ(restored.getEnumStrings(), original->getEnumStrings());
    EXPECT_EQ(restored.getPythonCode(), original->getPythonCode());
    // At the current stream version the group names are neither written nor read.
    EXPECT_TRUE(restored.getGroupName().isEmpty());
}

TEST_F(GKRecordTest, ColumnRecordsOfOtherVersions)
{
    GKType* owner = type("Owner");
    GKColumn* original = filledColumn(owner, nullptr);

    GKColumn old;
    old.setByArea(false);
    roundTrip(
        1003, [&](GKDataStream& out) { original->store(out); }, [&](GKDataStream& in) {
            // A 1003 record ends after the enumeration texts.
            old.restore(in);
            while (!in.atEnd())
                in.skipRawData(1);
        });
    EXPECT_FALSE(old.isByArea());

    GKColumn newer;
    roundTrip(
        1014, [&](GKDataStream& out) { original->store(out); }, [&](GKDataStream& in) { newer.restore(in); });
    EXPECT_EQ(newer.getGroupName(), QStringList({"Group"}));
    EXPECT_EQ(newer.getExternalGroupName(), QStringList({"Grupo"}));
}

TEST_F(GKRecordTest, ColumnNamesOfOlderResultsAreMapped)
{
    const struct
    {
        const char* written;
        const char* read;
    } cases[] = {{"GTulvexModule::flowAtt", "DYNAMIC::flowAtt"},
                 {"DYNAMIC::SR_speed", "DYNAMIC::DTA_speed"},
                 {"GTulvexModule::SR_x", "DYNAMIC::DTA_x"},
                 {"Plain::att", "Plain::att"}};
    for (const auto& c : cases) {
        GKColumn original;
        original.setName(c.written);
        GKColumn restored;
        roundTrip(
            1011, [&](GKDataStream& out) { original.store(out); }, [&](GKDataStream& in) { restored.restore(in); });
        EXPECT_EQ(restored.getName(), c.read);
    }
}

TEST_F(GKRecordTest, ColumnThatIgnoresRestoreConsumesItsRecord)
{
    GKType* owner = type("Owner");
    GKColumn* original = filledColumn(owner, nullptr);
    original->setName("GTulvexModule::kept");

    GKColumn own;
    own.setIgnoreRestore(true);
    own.setExternalName("Mine");
    own.setColumnType(GKColumn::Double);
    own.setConversion(GKColumn::eSpeedConversion);
    roundTrip(
        1011,
        [&](GKDataStream& out) {
            original->store(out);
            out << qint32(12345);
        },
        [&](GKDataStream& in) {
            own.restore(in);
            qint32 next = 0;
            in >> next;
            EXPECT_EQ(next, 12345);
        });
    EXPECT_EQ(own.getName(), "DYNAMIC::kept");
    EXPECT_EQ(own.getFileColumnType(), GKColumn::Enum);
    EXPECT_EQ(own.getColumnType(), GKColumn::Double);
    EXPECT_EQ(own.getExternalName(), "Mine");
    EXPECT_EQ(own.getConversion(), GKColumn::eSpeedConversion);
    EXPECT_FALSE(own.anyEnumString());
}

TEST_F(GKRecordTest, ColumnWithDamagedEnumerationCount)
{
    QByteArray data;
    {
        GKDataStream out(&data, QIODevice::WriteOnly);
        out.setVersion(1011);
        out << QString("E") << QString("Bad::att") << QString() << qint32(GKColumn::Enum) << true
            << qint32(GKColumn::eExternal) << false << QString() << qint32(0) << qint32(0x7fffffff);
    }
    GKDataStream in(data);
    in.setVersion(1011);
    GKColumn restored;
    restored.restore(in);
    EXPECT_NE(in.status(), QDataStream::Ok);
    EXPECT_FALSE(restored.anyEnumString());
}

TEST_F(GKRecordTest, ColumnXMLRecord)
{
    GKType* owner = type("Owner");
    GKType* target = type("Target");
    GKColumn* original = filledColumn(owner, target);
    original->setEnumString(2, "two < three");

    GKTextStream stream;
    original->storeXML(stream);
    const QString text = GKTextStreamTestAccess::buffer(stream);
    EXPECT_TRUE(text.startsWith("<ename>Full</ename>\n<description>described</description>\n"
                                "<columnType>33</columnType>\n<storeType>2</storeType>\n<dynamic/>\n<byArea/>\n"
                                "<objectType>Target</objectType>\n<conversion>0</conversion>\n<enums>\n"
                                "<enum val='0'>zero</enum>\n<enum val='2'>two &lt; three</enum>\n</enums>\n"))
        << text.toStdString();

    QDomDocument document;
    QDomElement element = parse(document, text);
    GKColumn restored;
    restored.setType(owner);
    restored.setEditable(true);
    restored.restoreXML(stream, element);
    EXPECT_EQ(restored.getEnumString(2), "two < three");
    EXPECT_EQ(restored.getEnumString(0), "zero");
    EXPECT_FALSE(restored.isEditable());
    EXPECT_TRUE(restored.isDynamic());
    EXPECT_TRUE(restored.isByArea());
    EXPECT_EQ(restored.getColumnType(), GKColumn::Enum);
    EXPECT_EQ(restored.getPythonCode(), original->getPythonCode());
    EXPECT_EQ(restored.getObjectType(), nullptr);
    restored.postRestore();
    EXPECT_EQ(restored.getObjectType(), target);

    QDomElement missingKey = parse(document, "<enums><enum>none</enum></enums>");
    GKColumn keyless;
    keyless.restoreXML(stream, missingKey);
    EXPECT_EQ(keyless.getEnumString(0), "none");
}
