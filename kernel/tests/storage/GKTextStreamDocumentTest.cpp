// Whole XML project documents: layout, round trips, references, plug-in data, damaged input and files.
#include "kernel/storage/GKTextStream.h"

#include "kernel/core/GKColumn.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKPlugin.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/geometry/GKPolyline.h"
#include "kernel/tests/storage/StorageModelTest.h"
#include "kernel/tests/support/GKTextStreamTestAccess.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>

#include <csignal>
#include <sys/resource.h>

namespace {
const char* const textColumn = "GKStreamItem::textAtt";
const char* const countColumn = "GKStreamItem::countAtt";
const char* const ratioColumn = "GKStreamItem::ratioAtt";
const char* const linkColumn = "GKStreamItem::linkAtt";
const char* const flagColumn = "GKStreamItem::flagAtt";

// A plug-in whose data lives in one model only, so that it leaves every other document alone.
class XMLDataPlugin : public GKPlugin
{
public:
    QString store(GKModel* model) override { return model == owner ? data : QString(); }
    void restore(GKModel* model, QDomNode& plugin) override
    {
        restoredInto = model;
        restoredText = plugin.firstChildElement(QStringLiteral("value")).text();
    }

    GKModel* owner = nullptr;
    QString data;
    GKModel* restoredInto = nullptr;
    QString restoredText;
};

XMLDataPlugin& dataPlugin()
{
    static XMLDataPlugin* plugin = nullptr;
    if (!plugin) {
        plugin = new XMLDataPlugin();
        GKSystem::getSystem().addPlugin(plugin, QStringLiteral("VemoraXMLDataPlugin"));
    }
    return *plugin;
}

QString decode(const QByteArray& bytes)
{
    QTextStream in(bytes);
    in.setCodec("UTF-16");
    return in.readAll();
}

// The bytes the writer would make of this text.
QByteArray encode(const QString& text)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    GKTextStream out(&buffer);
    out << text;
    out.flush();
    return bytes;
}

// Reads whatever writes fail on.
class FailingDevice : public QIODevice
{
protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64) override { return -1; }
};
} // namespace

class GKTextStreamDocumentTest : public StorageModelTest
{
protected:
    void SetUp() override
    {
        StorageModelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        addColumns(model);
        // As in a real project: a model read without an active layer makes one.
        model->getGeoModel().setActiveLayer(model->getGeoModel().getActiveLayer(true));
    }

    static void addColumns(GKModel* target)
    {
        GKType* item = target->getType(QStringLiteral("GKStreamItem"));
        item->addColumn(textColumn, "Text", GKColumn::String, GKColumn::eExternal);
        item->addColumn(countColumn, "Count", GKColumn::Int, GKColumn::eExternal);
        item->addColumn(ratioColumn, "Ratio", GKColumn::Double, GKColumn::eExternal);
        item->addColumn(linkColumn, "Link", GKColumn::Object, GKColumn::eExternal);
        item->addColumn(flagColumn, "Flag", GKColumn::Bool, GKColumn::eExternal);
    }

    static QByteArray write(GKModel* source)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        GKTextStream out(&buffer);
        source->writeXML(out);
        EXPECT_EQ(out.status(), QTextStream::Ok);
        return bytes;
    }

    static bool read(GKModel* target, QByteArray bytes)
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        GKTextStream in(&buffer);
        in.setModel(target);
        target->readXML(in);
        return in.status() == QTextStream::Ok;
    }

    /// A fresh model filled from the bytes; null when the read failed.
    GKModel* reread(const QByteArray& bytes)
    {
        GKModel* target = newModel();
        return target && read(target, bytes) ? target : nullptr;
    }

    static QString value(const GKObject* object, const char* column)
    {
        GKColumn* found = object->getModel()->getColumn(QString(column));
        if (!found)
            return QStringLiteral("<no column>");
        bool owned = false;
        QVariant* held = object->getDataValue(found, &owned);
        const QString text = held ? held->toString() : QStringLiteral("<no value>");
        if (owned)
            delete held;
        return text;
    }

    static void setValue(GKObject* object, const char* column, const QVariant& data)
    {
        object->setDataValue(object->getModel()->getColumn(QString(column)), data);
    }

    static bool hasEntry(const GKLog& log, GKLogEntry::GKLogEntryType type, const QString& text)
    {
        for (const GKLogEntry* entry : log.getEntries()) {
            if (entry->getType() == type && entry->getText().contains(text))
                return true;
        }
        return false;
    }

    static QString logText(const GKLog& log)
    {
        QString text;
        for (const GKLogEntry* entry : log.getEntries())
            text += entry->getText() + "\n";
        return text;
    }

    /// Objects the reader adds by itself: the hidden view mode and style that colour marked objects.
    static bool isBasicMode(const GKObject* object)
    {
        const QString name = object->getType()->getName();
        return name == QLatin1String("GKViewMode") || name == QLatin1String("GKViewModeStyle");
    }

    /// Every catalog object of the source is in the copy with the same id, type, texts and stored values.
    static void expectSameObjects(GKModel* source, GKModel* copy)
    {
        const auto& copied = copy->getCatalog().getObjects();
        for (auto it = copied.constBegin(); it != copied.constEnd(); ++it) {
            for (GKObject* read : it.value())
                EXPECT_TRUE(source->getCatalog().find(read->getId()) || isBasicMode(read))
                    << read->getId() << " " << qPrintable(read->getType()->getName());
        }
        const auto& byType = source->getCatalog().getObjects();
        for (auto it = byType.constBegin(); it != byType.constEnd(); ++it) {
            for (GKObject* original : it.value()) {
                if (isBasicMode(original))
                    continue;
                GKObject* read = copy->getCatalog().find(original->getId());
                ASSERT_NE(read, nullptr) << original->getId();
                EXPECT_EQ(read->getType()->getName(), original->getType()->getName());
                EXPECT_EQ(read->getName(), original->getName());
                EXPECT_EQ(read->getExternalId(), original->getExternalId());
                EXPECT_EQ(read->getDescription(), original->getDescription());
                for (const char* column : { textColumn, countColumn, ratioColumn, linkColumn, flagColumn })
                    EXPECT_EQ(value(read, column), value(original, column))
                        << column << " of " << original->getId();
                EXPECT_EQ(read->getStatus(), GKObject::eSaved);
            }
        }
    }
};

TEST_F(GKTextStreamDocumentTest, EmptyModelIsOneBodyAndOneCatalogEntryInSectionOrder)
{
    GKModel* empty = newModel();
    empty->setUID(QStringLiteral("{uid-'&-1}"));
    const QString text = decode(write(empty));
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("<!DOCTYPE VEMORA_RX_NETWORK>\n<vrx version='1001' "
                                       "uid='{uid-&apos;&amp;-1}' verbose='1'>\n<info>\n</info>\n<meta>\n")))
        << qPrintable(text.left(200));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n</preferences>\n\n</vrx>\n")));
    int previous = -1;
    for (const char* section : { "<meta>", "<catalog>", "<objects>", "<plugins>", "<preferences>" }) {
        const int at = text.indexOf(QString(section));
        EXPECT_GT(at, previous) << section;
        previous = at;
    }
    EXPECT_TRUE(text.contains(QStringLiteral(
        "<catalog>\n<obj id='0' type='GKModel'>\n<name>\"Project\"</name>\n</obj>\n</catalog>")))
        << qPrintable(text);
    EXPECT_EQ(text.count(QStringLiteral("<obj id='0'>")), 1);
    EXPECT_EQ(text.count(QStringLiteral("<obj id=")), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("<type id='1' name='GKModel' version='")));

    GKModel* copy = reread(write(empty));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getCatalog().size(copy->getType(QStringLiteral("GKModel"))), 0u);
    EXPECT_EQ(copy->getUID(), QStringLiteral("{uid-'&-1}"));
    EXPECT_EQ(copy->getStatus(), GKObject::eSaved);
    EXPECT_EQ(copy->getStorerType(), GKModel::eXMLStorer);
}

TEST_F(GKTextStreamDocumentTest, ObjectsAndValuesSurviveRepeatedSaveAndOpen)
{
    const QString texts[] = { QStringLiteral("a & b"), QStringLiteral("<tag attr='x'>"),
        QStringLiteral("it's"), QStringLiteral("\"quoted\""), QStringLiteral("\""), QStringLiteral("   "),
        QStringLiteral(" lead"), QStringLiteral("trail "), QStringLiteral("two\nlines"),
        QStringLiteral("cr\r\nlf"), QStringLiteral("\t"), QStringLiteral("%1 %2"),
        QStringLiteral("]]> &amp;"), QString::fromUtf8("ünï©ødé — 道路") };
    QVector<GKObject*> objects;
    unsigned int id = 20;
    for (const QString& text : texts) {
        GKObject* object = newItem(model, "GKStreamItem", int(id++), text);
        ASSERT_NE(object, nullptr);
        object->setExternalId(text + "-eid");
        object->setDescription(text);
        setValue(object, textColumn, text);
        setValue(object, countColumn, int(id) * -7);
        setValue(object, ratioColumn, 1.0 / 3.0 + id);
        setValue(object, flagColumn, id % 2 == 0);
        objects.append(object);
    }
    GKObject* other = newItem(model, "GKStreamOther", 5, QStringLiteral("other"));
    setValue(objects.first(), linkColumn, other->getId());
    setValue(objects.last(), textColumn, QString(""));

    model->setDescription(QStringLiteral("the model's <own> text"));
    const QString text = decode(write(model));
    for (const char* form : { "<attr col='GKStreamItem::textAtt'>a &amp; b</attr>",
             "<attr col='GKStreamItem::textAtt'><![CDATA[   ]]></attr>",
             "<name>\"&lt;tag attr='x'&gt;\"</name>", "<attr col='GKStreamItem::flagAtt'>true</attr>" })
        EXPECT_TRUE(text.contains(QString::fromUtf8(form))) << form;
    GKModel* current = model;
    for (int cycle = 0; cycle < 3; ++cycle) {
        GKModel* copy = reread(write(current));
        ASSERT_NE(copy, nullptr) << cycle;
        expectSameObjects(model, copy);
        EXPECT_EQ(copy->getCatalog()
                      .find(objects.first()->getId())
                      ->getDataValueObject(copy->getColumn(linkColumn)),
            copy->getCatalog().find(5));
        EXPECT_EQ(copy->getStatus(), GKObject::eSaved);
        EXPECT_TRUE(copy->getCommander().undoName().isEmpty());
        EXPECT_EQ(copy->getDescription(), model->getDescription());
        current = copy;
    }
    // Ids taken from the document are used: new objects go past them.
    EXPECT_GT(current->getNewId(), id);
}

TEST_F(GKTextStreamDocumentTest, GeoObjectsComeBackInTheirLayersWithTheirGeometry)
{
    GKLayer* network = model->getGeoModel().getActiveLayer(false);
    ASSERT_NE(network, nullptr);
    auto* second = dynamic_cast<GKLayer*>(newItem(model, "GKLayer", -1, QStringLiteral("sketch & notes")));
    ASSERT_NE(second, nullptr);
    model->getGeoModel().add(nullptr, second);
    auto* line = dynamic_cast<GKPolyline*>(newItem(model, "GKPolyline", -1, QStringLiteral("kerb")));
    ASSERT_NE(line, nullptr);
    GKPoints points;
    points.append(GKPoint(0.5, -1.25, 3));
    points.append(GKPoint(1e6 / 3, 2.0 / 7, 0));
    points.append(GKPoint(-4, 8, -0.001));
    line->setPoints(points);
    model->getGeoModel().add(second, line);

    GKModel* copy = reread(write(model));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getGeoModel().getActiveLayer(false), copy->getCatalog().find(network->getId()));
    auto* readLine = dynamic_cast<GKPolyline*>(copy->getCatalog().find(line->getId()));
    ASSERT_NE(readLine, nullptr);
    EXPECT_EQ(readLine->getName(), QStringLiteral("kerb"));
    ASSERT_NE(readLine->getLayer(), nullptr);
    EXPECT_EQ(readLine->getLayer()->getId(), second->getId());
    EXPECT_EQ(readLine->getLayer()->getName(), QStringLiteral("sketch & notes"));
    EXPECT_TRUE(readLine->getLayer()->contains(readLine));
    ASSERT_EQ(readLine->getPoints().size(), points.size());
    for (int i = 0; i < points.size(); ++i) {
        EXPECT_DOUBLE_EQ(readLine->getPoints()[i].x, points[i].x) << i;
        EXPECT_DOUBLE_EQ(readLine->getPoints()[i].y, points[i].y) << i;
        EXPECT_DOUBLE_EQ(readLine->getPoints()[i].z, points[i].z) << i;
    }
}

TEST_F(GKTextStreamDocumentTest, ReadingAProjectKeepsItsLayersAndAddsNoneOfItsOwn)
{
    GKGeoModel& geo = model->getGeoModel();
    GKLayer* network = geo.getActiveLayer(false);
    ASSERT_NE(network, nullptr);
    auto* second = dynamic_cast<GKLayer*>(newItem(model, "GKLayer", -1, QStringLiteral("second")));
    ASSERT_NE(second, nullptr);
    geo.add(nullptr, second);
    const int stored = geo.getLayers().size();

    // With an active layer and without one: the one written is kept, or the first stored one is taken.
    for (bool active : { true, false }) {
        geo.setActiveLayer(active ? second : nullptr);
        GKModel* current = model;
        for (int cycle = 0; cycle < 3; ++cycle) {
            GKModel* copy = reread(write(current));
            ASSERT_NE(copy, nullptr) << active << " " << cycle;
            const QList<GKLayer*>& layers = copy->getGeoModel().getLayers();
            EXPECT_EQ(layers.size(), stored) << active << " " << cycle;
            for (GKLayer* layer : layers)
                EXPECT_TRUE(layer->getId() == network->getId() || layer->getId() == second->getId())
                    << layer->getId() << " " << qPrintable(layer->getName());
            GKLayer* activeLayer = copy->getGeoModel().getActiveLayer(false);
            ASSERT_NE(activeLayer, nullptr);
            EXPECT_EQ(activeLayer->getId(), active ? second->getId() : network->getId());
            EXPECT_EQ(copy->getStatus(), GKObject::eSaved);
            current = copy;
        }
    }
}

TEST_F(GKTextStreamDocumentTest, ProjectWithoutLayersGetsOneNetworkLayerOnce)
{
    GKModel* bare = newModel();
    ASSERT_NE(bare, nullptr);
    ASSERT_TRUE(bare->getGeoModel().getLayers().isEmpty());
    GKModel* current = bare;
    for (int cycle = 0; cycle < 3; ++cycle) {
        GKModel* copy = reread(write(current));
        ASSERT_NE(copy, nullptr) << cycle;
        const QList<GKLayer*>& layers = copy->getGeoModel().getLayers();
        ASSERT_EQ(layers.size(), 1) << cycle;
        EXPECT_EQ(layers.first()->getInternalName(), QStringLiteral("Default_VEMORA"));
        EXPECT_EQ(layers.first()->getName(), QStringLiteral("Network"));
        EXPECT_EQ(layers.first()->getLevel(), 100u);
        EXPECT_EQ(copy->getGeoModel().getActiveLayer(false), layers.first());
        current = copy;
    }
}

TEST_F(GKTextStreamDocumentTest, NewDocumentModelIsIdZeroAndKeepsItsRootFolder)
{
    model->initNewModel();
    ASSERT_NE(model->getId(), 0u);
    GKObject* item = newItem(model, "GKStreamItem", -1, QStringLiteral("item"));
    model->getRootFolder()->append(item);
    const QString text = decode(write(model));
    EXPECT_FALSE(text.contains(QStringLiteral("<obj id='%1'").arg(model->getId()))) << qPrintable(text);
    EXPECT_EQ(text.count(QStringLiteral("type='GKModel'")), 1);

    GKModel* copy = reread(write(model));
    ASSERT_NE(copy, nullptr);
    expectSameObjects(model, copy);
    ASSERT_NE(copy->getRootFolder(), nullptr);
    EXPECT_EQ(copy->getRootFolder()->getInternalName(), QStringLiteral("GKMODEL_ROOT_FOLDER"));
    EXPECT_TRUE(copy->getRootFolder()->getContents().contains(copy->getCatalog().find(item->getId())));
}

TEST_F(GKTextStreamDocumentTest, ModelListedUnderItsOwnIdIsReadIntoTheModel)
{
    const QString document = QStringLiteral(
        "<!DOCTYPE VEMORA_RX_NETWORK>\n<vrx version='1001' uid='u' verbose='1'>\n<meta>\n"
        "<type id='1' name='GKModel' version='1000'>\n</type>\n"
        "<type id='2' name='GKStreamItem' version='1000'>\n</type>\n</meta>\n"
        "<catalog>\n<obj id='7' type='GKModel'>\n<name>\"Project\"</name>\n</obj>\n"
        "<obj id='9' type='GKStreamItem'>\n<name>\"item\"</name>\n</obj>\n</catalog>\n"
        "<objects>\n<obj id='7'>\n<attrs>\n<attr col='GKModel::noteAtt'>kept</attr>\n</attrs>\n</obj>\n"
        "<obj id='9'>\n</obj>\n</objects>\n</vrx>\n");
    model->getType(QStringLiteral("GKModel"))
        ->addColumn(QStringLiteral("GKModel::noteAtt"), "Note", GKColumn::String, GKColumn::eExternal);
    GKModel* copy = newModel();
    copy->getType(QStringLiteral("GKModel"))
        ->addColumn(QStringLiteral("GKModel::noteAtt"), "Note", GKColumn::String, GKColumn::eExternal);
    ASSERT_TRUE(read(copy, encode(document)));
    EXPECT_EQ(copy->getCatalog().find(7), nullptr);
    ASSERT_NE(copy->getCatalog().find(9), nullptr);
    EXPECT_EQ(copy->getCatalog().find(9)->getName(), QStringLiteral("item"));
    EXPECT_EQ(copy->getCatalog().size(copy->getType(QStringLiteral("GKModel"))), 0u);
    EXPECT_EQ(value(copy, "GKModel::noteAtt"), QStringLiteral("kept"));
}

TEST_F(GKTextStreamDocumentTest, ObjectsReachedOnlyThroughReferencesAreWrittenWhateverTheirId)
{
    // Catalog folder 50 holds folder 10, outside the catalog, which holds item 5, outside it too: item 5 is
    // first referenced while 10 is written, below it.
    auto* top = dynamic_cast<GKFolder*>(newItem(model, "GKFolder", 50, QStringLiteral("top")));
    auto* middle = dynamic_cast<GKFolder*>(GKSystem::newObject(model->getType("GKFolder"), model, 10, false));
    GKObject* leaf = GKSystem::newObject(model->getType("GKStreamItem"), model, 5, false);
    ASSERT_TRUE(top && middle && leaf);
    middle->setName(QStringLiteral("middle"));
    leaf->setName(QStringLiteral("leaf"));
    setValue(leaf, textColumn, QStringLiteral("only in its body"));
    top->append(middle);
    middle->append(leaf);

    GKModel* copy = reread(write(model));
    ASSERT_NE(copy, nullptr);
    auto* readTop = dynamic_cast<GKFolder*>(copy->getCatalog().find(50));
    ASSERT_NE(readTop, nullptr);
    ASSERT_EQ(readTop->getContents().size(), 1);
    auto* readMiddle = dynamic_cast<GKFolder*>(readTop->getContents().first());
    ASSERT_NE(readMiddle, nullptr);
    EXPECT_EQ(readMiddle->getName(), QStringLiteral("middle"));
    ASSERT_EQ(readMiddle->getContents().size(), 1);
    EXPECT_EQ(readMiddle->getContents().first()->getName(), QStringLiteral("leaf"));
    EXPECT_EQ(readMiddle->getContents().first()->getId(), 5u);
    EXPECT_EQ(value(readMiddle->getContents().first(), textColumn), QStringLiteral("only in its body"));
    delete middle;
    delete leaf;
}

TEST_F(GKTextStreamDocumentTest, TemporalObjectsAreListedOnlyWithAnExternalIdAndNeverGetABody)
{
    auto* folder = dynamic_cast<GKFolder*>(newItem(model, "GKFolder", 30, QStringLiteral("holder")));
    GKObject* listed = newItem(model, "GKStreamItem", -2, QStringLiteral("listed"));
    GKObject* unlisted = newItem(model, "GKStreamOther", -2, QStringLiteral("unlisted"));
    ASSERT_TRUE(folder && listed && unlisted);
    listed->setTemporal(true);
    listed->setExternalId(QStringLiteral("E-1"));
    listed->setDescription(QStringLiteral("from outside"));
    unlisted->setTemporal(true);
    folder->append(listed);
    folder->append(unlisted);
    // A temporal object named only by an attribute value is listed as a referenced one is.
    GKObject* linked = newItem(model, "GKStreamOther", -2, QStringLiteral("linked"));
    linked->setTemporal(true);
    linked->setExternalId(QStringLiteral("E-2"));
    GKObject* linking = newItem(model, "GKStreamItem", 31);
    setValue(linking, linkColumn, linked->getId());

    const QString text = decode(write(model));
    EXPECT_TRUE(text.contains(QStringLiteral("<obj id='%1' type='GKStreamItem'>").arg(listed->getId())));
    EXPECT_FALSE(text.contains(QStringLiteral("<obj id='%1'>").arg(listed->getId())));
    EXPECT_FALSE(text.contains(QStringLiteral("<obj id='%1' type").arg(unlisted->getId())));
    EXPECT_FALSE(text.contains(QStringLiteral("<obj id='%1'>").arg(unlisted->getId())));

    GKModel* copy = reread(encode(text));
    ASSERT_NE(copy, nullptr);
    auto* readFolder = dynamic_cast<GKFolder*>(copy->getCatalog().find(30));
    ASSERT_NE(readFolder, nullptr);
    ASSERT_EQ(readFolder->getContents().size(), 1);
    GKObject* readListed = readFolder->getContents().first();
    EXPECT_EQ(readListed->getId(), listed->getId());
    EXPECT_FALSE(readListed->isTemporal());
    EXPECT_EQ(readListed->getName(), QStringLiteral("listed"));
    EXPECT_EQ(readListed->getExternalId(), QStringLiteral("E-1"));
    EXPECT_EQ(readListed->getDescription(), QStringLiteral("from outside"));
    EXPECT_EQ(copy->getCatalog().find(unlisted->getId()), nullptr);
    GKObject* readLinked = copy->getCatalog().find(31)->getDataValueObject(copy->getColumn(linkColumn));
    ASSERT_NE(readLinked, nullptr);
    EXPECT_EQ(readLinked->getExternalId(), QStringLiteral("E-2"));
}

TEST_F(GKTextStreamDocumentTest, InheritedColumnOfATypeWithoutObjectsIsListedAndRead)
{
    GKType* base = type(QStringLiteral("GKStreamBase"));
    base->addColumn(QStringLiteral("GKStreamBase::noteAtt"), "Note", GKColumn::String, GKColumn::eExternal);
    GKType* derived = type(QStringLiteral("GKStreamDerived"), QStringLiteral("GKStreamBase"));
    derived->setFactory(&makeObject);
    GKObject* object = GKSystem::newObject(derived, model, 12, true);
    ASSERT_NE(object, nullptr);
    setValue(object, "GKStreamBase::noteAtt", QStringLiteral("inherited"));

    const QString text = decode(write(model));
    EXPECT_TRUE(text.contains(QStringLiteral("name='GKStreamBase'"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("<column id='")));

    // The reader's model knows the object's type but not the one that declares the column: that type and
    // its column come from the metadata.
    GKModel* copy = newModel();
    copy->registerType(QStringLiteral("GKStreamDerived"), QStringLiteral("GKObject"))
        ->setFactory(&makeObject);
    ASSERT_TRUE(read(copy, encode(text)));
    EXPECT_NE(copy->getType(QStringLiteral("GKStreamBase")), nullptr);
    GKObject* read = copy->getCatalog().find(12);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(value(read, "GKStreamBase::noteAtt"), QStringLiteral("inherited"));
}

TEST_F(GKTextStreamDocumentTest, DocumentWithIdsInsteadOfNames)
{
    // Not verbose and without version: types and columns go by their ids; "ODTool" names the former
    // assignment types; column names match without regard to case, type names exactly.
    const QString document = QStringLiteral(
        "<!DOCTYPE VEMORA_RX_NETWORK>\n<vrx uid='x'>\n<meta>\n"
        "<type id='3' name='GKStreamItem' version='1000'>\n<columns>\n"
        "<column id='4' name='GKSTREAMITEM::TEXTATT'>\n</column>\n</columns>\n</type>\n"
        "<type id='5' name='ODToolResult' "
        "version='1000'>\n<ename>Result</ename>\n<superType>GKObject</superType>\n"
        "<columns>\n<column id='6' name='ODToolResult::valueAtt'>\n<columnType>19</columnType>\n"
        "<storeType>2</storeType>\n</column>\n</columns>\n</type>\n"
        "<type id='7' name='gkstreamother' version='1000'>\n</type>\n</meta>\n"
        "<catalog>\n<obj id='0' type='1'>\n</obj>\n<obj id='40' type='3'>\n<name>\"first\"</name>\n</obj>\n"
        "<obj id='41' type='5'>\n</obj>\n<obj id='42' type='7'>\n</obj>\n<obj id='143' "
        "type='9'>\n</obj>\n</catalog>\n"
        "<objects>\n<obj id='40'>\n<attrs>\n<attr col='4'>by id</attr>\n<attr col='9'>lost</attr>\n"
        "<attr col='GKStreamItem::textAtt'>by name</attr>\n</attrs>\n</obj>\n"
        "<obj id='41'>\n<attrs>\n<attr col='6'>2.5</attr>\n</attrs>\n</obj>\n</objects>\n</vrx>\n");
    GKModel* copy = newModel();
    addColumns(copy);
    copy->registerType(QStringLiteral("MacroResult"), QStringLiteral("GKObject"))->setFactory(&makeObject);
    ASSERT_TRUE(read(copy, encode(document)));
    GKObject* first = copy->getCatalog().find(40);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(value(first, textColumn), QStringLiteral("by id"));

    GKType* result = copy->getType(QStringLiteral("MacroResult"));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(copy->getType(QStringLiteral("ODToolResult")), nullptr);
    // A type the model has keeps its own description.
    EXPECT_EQ(result->getExternalName(), QStringLiteral("MacroResult"));
    GKObject* second = copy->getCatalog().find(41);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getType(), result);
    EXPECT_DOUBLE_EQ(
        second->getDataValueDouble(copy->getColumn(QStringLiteral("ODToolResult::valueAtt"))), 2.5);

    // "gkstreamother" is a new type of its own, without factory: its entry is skipped, as is the one of id 9.
    EXPECT_NE(copy->getType(QStringLiteral("gkstreamother")), nullptr);
    EXPECT_EQ(copy->getCatalog().find(42), nullptr);
    EXPECT_EQ(copy->getCatalog().find(143), nullptr);
}

TEST_F(GKTextStreamDocumentTest, PluginDataOfLoadedAndMissingPlugins)
{
    XMLDataPlugin& plugin = dataPlugin();
    plugin.owner = model;
    plugin.data = QStringLiteral("<value>a &amp; b</value>");
    const QString keptA = QStringLiteral("<plugin name=\"AbsentA\"><a x=\"1\">one</a></plugin>");
    const QString keptB = QStringLiteral("<plugin name=\"AbsentB\"><b/></plugin>");
    model->setPluginData(QStringLiteral("AbsentA"), keptA);
    model->setPluginData(QStringLiteral("AbsentB"), keptB);
    model->setPluginData(QStringLiteral("Broken"), QStringLiteral("<plugin name=\"Broken\"><open>"));
    model->setPluginData(QStringLiteral("VemoraXMLDataPlugin"), QStringLiteral("<plugin>stale</plugin>"));

    const QByteArray bytes = write(model);
    const QString text = decode(bytes);
    EXPECT_TRUE(text.contains(
        QStringLiteral("<plugin name='VemoraXMLDataPlugin'>\n<value>a &amp; b</value>\n</plugin>\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("stale")));
    EXPECT_FALSE(text.contains(QStringLiteral("<open>")));
    EXPECT_TRUE(hasEntry(model->getLog(), GKLogEntry::eWarning,
        QStringLiteral("The data of plug-in Broken is not well-formed XML and was not saved.")));

    plugin.owner = nullptr;
    GKModel* copy = reread(bytes);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(plugin.restoredInto, copy);
    EXPECT_EQ(plugin.restoredText, QStringLiteral("a & b"));
    EXPECT_EQ(copy->getPluginData(QStringLiteral("AbsentA")), keptA);
    EXPECT_EQ(copy->getPluginData(QStringLiteral("AbsentB")), keptB);
    EXPECT_FALSE(copy->getDataForPlugins().contains(QStringLiteral("VemoraXMLDataPlugin")));

    // Written back unchanged.
    const QString again = decode(write(copy));
    EXPECT_TRUE(again.contains(keptA + "\n" + keptB + "\n</plugins>"));
}

TEST_F(GKTextStreamDocumentTest, PreferencesAndVersionAreRead)
{
    model->getPreferences().setValue(QStringLiteral("GKModel::Location::Units"), QStringLiteral("1"));
    GKModel* copy = reread(write(model));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(
        copy->getPreferences().getValue(QStringLiteral("GKModel::Location::Units")), QStringLiteral("1"));
    EXPECT_EQ(copy->getNetworkUnits(), GKEnglishUnits);

    for (const auto& c : { std::make_pair("<vrx>", 1000u), std::make_pair("<vrx version='1001'>", 1001u),
             std::make_pair("<vrx version='x'>", 0u) }) {
        QDomDocument document;
        ASSERT_TRUE(document.setContent(QString(c.first) + "</vrx>"));
        GKTextStream in;
        in.setModel(newModel());
        in.readXML(document);
        EXPECT_EQ(in.getVersion(), c.second) << c.first;
        EXPECT_FALSE(GKTextStreamTestAccess::isVerbose(in));
    }
}

TEST_F(GKTextStreamDocumentTest, DamagedDocumentsFailWithAMessageOrReadWhatIsSound)
{
    const struct
    {
        const char* name;
        QString text;
        bool opens;
        const char* message;
    } cases[] = {
        { "empty", QString(), false, "line 1" },
        { "truncated",
            QStringLiteral("<!DOCTYPE VEMORA_RX_NETWORK>\n<vrx version='1001'>\n<meta>\n<type id='1'"), false,
            "line 4, column" },
        { "mismatched", QStringLiteral("<vrx>\n<catalog>\n</objects>\n</vrx>"), false, "line 3, column" },
        { "foreign", QStringLiteral("<kml><Document/></kml>"), false, "not a Vemora project" },
        { "unknown bodies and references",
            QStringLiteral("<vrx verbose='1'><catalog><obj id='8' type='GKFolder'/></catalog>"
                           "<objects><obj id='99'><attrs/></obj><obj id='8'><internalName>f</internalName>"
                           "<contents><obj id='99'/><obj id='0'/><obj/></contents>"
                           "<attrs><attr col='nothing'>x</attr><attr>y</attr></attrs></obj>"
                           "<obj id='x'/></objects><plugins><plugin>no name</plugin></plugins></vrx>"),
            true, nullptr },
        { "empty names",
            QStringLiteral(
                "<vrx verbose='1'><meta><type id='1'><columns><column id='2'/></columns></type>"
                "<type name='GKStreamItem'/></meta><catalog><obj id='8'/><obj type='GKStreamItem'/>"
                "</catalog></vrx>"),
            true, nullptr },
    };
    for (const auto& c : cases) {
        GKModel* copy = newModel();
        const unsigned int before = copy->getCatalog().size();
        EXPECT_EQ(read(copy, encode(c.text)), c.opens) << c.name;
        if (!c.opens) {
            EXPECT_EQ(copy->getCatalog().size(), before) << c.name;
            EXPECT_EQ(errorCount(copy->getLog()), 1) << c.name;
            EXPECT_TRUE(hasEntry(copy->getLog(), GKLogEntry::eError, QString(c.message)))
                << c.name << ": " << qPrintable(logText(copy->getLog()));
            EXPECT_NE(copy->getStatus(), GKObject::eSaved) << c.name;
        }
    }
}

TEST_F(GKTextStreamDocumentTest, DamagedCatalogKeepsTheFirstObjectOfAnIdAndSkipsImpossibleIds)
{
    GKModel* copy = newModel();
    ASSERT_TRUE(read(copy,
        encode(QStringLiteral(
            "<vrx verbose='1'><catalog><obj id='8' type='GKStreamItem'><name>\"one\"</name></obj>"
            "<obj id='8' type='GKStreamOther'><name>\"two\"</name></obj>"
            "<obj id='4294967295' type='GKStreamItem'/><obj id='2147483648' type='GKStreamItem'/>"
            "<obj id='9' type='GKFolder'/></catalog>"
            "<objects><obj id='9'><contents><obj id='8'/><obj id='4294967295'/><obj "
            "id='77'/></contents></obj></objects></vrx>"))));
    EXPECT_EQ(copy->getCatalog().size(copy->getType(QStringLiteral("GKStreamItem"))), 1u);
    EXPECT_EQ(copy->getCatalog().size(copy->getType(QStringLiteral("GKStreamOther"))), 0u);
    ASSERT_NE(copy->getCatalog().find(8), nullptr);
    EXPECT_EQ(copy->getCatalog().find(8)->getName(), QStringLiteral("one"));
    auto* folder = dynamic_cast<GKFolder*>(copy->getCatalog().find(9));
    ASSERT_NE(folder, nullptr);
    ASSERT_EQ(folder->getContents().size(), 1);
    EXPECT_EQ(folder->getContents().first(), copy->getCatalog().find(8));
    EXPECT_LT(copy->getLastAssignedId(), 100u);
}

TEST_F(GKTextStreamDocumentTest, FailedWriteKeepsTheModelUnsaved)
{
    GKObject* edited = newItem(model, "GKStreamItem", 3, QStringLiteral("edited"));
    GKObject* saved = newItem(model, "GKStreamItem", 4, QStringLiteral("saved"));
    GKObject* gone = newItem(model, "GKStreamOther", 6);
    saved->setStatus(GKObject::eSaved);
    edited->setStatus(GKObject::eSaved);
    edited->setStatus(GKObject::eModified);
    delete gone;
    const GKObject::GKObjectStatus modelBefore = model->getStatus();
    ASSERT_NE(modelBefore, GKObject::eSaved);
    const int deadBefore = model->getCatalog().getDeathObjects().size();

    FailingDevice device;
    device.open(QIODevice::WriteOnly);
    GKTextStream out(&device);
    model->writeXML(out);
    EXPECT_EQ(out.status(), QTextStream::WriteFailed);
    EXPECT_EQ(model->getStatus(), modelBefore);
    EXPECT_EQ(edited->getStatus(), GKObject::eModified);
    EXPECT_EQ(saved->getStatus(), GKObject::eSaved);
    EXPECT_EQ(model->getCatalog().getDeathObjects().size(), deadBefore);

    GKTextStream nowhere;
    model->writeXML(nowhere);
    EXPECT_EQ(nowhere.status(), QTextStream::WriteFailed);
}

TEST_F(GKTextStreamDocumentTest, ProjectFileIsBackedUpAndReplacedOnlyByACompleteDocument)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString fileName = folder.filePath(QStringLiteral("net.vrx.xml"));
    newItem(model, "GKStreamItem", 3, QStringLiteral("first"));
    ASSERT_TRUE(GKTextStream::writeProjectFile(model, fileName));
    EXPECT_FALSE(QFile::exists(fileName + ".old"));
    QFile firstFile(fileName);
    ASSERT_TRUE(firstFile.open(QIODevice::ReadOnly));
    const QByteArray first = firstFile.readAll();
    firstFile.close();

    // The second save keeps the first as the backup.
    newItem(model, "GKStreamItem", 4, QStringLiteral("second"));
    ASSERT_TRUE(GKTextStream::writeProjectFile(model, fileName));
    QFile backup(fileName + ".old");
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), first);
    GKModel* copy = newModel();
    ASSERT_TRUE(GKTextStream::readProjectFile(copy, fileName));
    ASSERT_NE(copy->getCatalog().find(4), nullptr);

    // A device that fills up: the save fails and the project file stays as it was.
    QFile secondFile(fileName);
    ASSERT_TRUE(secondFile.open(QIODevice::ReadOnly));
    const QByteArray second = secondFile.readAll();
    secondFile.close();
    for (int id = 100; id < 1100; ++id)
        newItem(model, "GKStreamItem", id, QStringLiteral("filler %1").arg(id));
    model->setStatus(GKObject::eModified);
    struct rlimit previous;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    auto* const previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = previous;
    small.rlim_cur = rlim_t(second.size()) + 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = GKTextStream::writeProjectFile(model, fileName);
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(model->getStatus(), GKObject::eModified);
    EXPECT_TRUE(hasEntry(model->getLog(), GKLogEntry::eError, fileName));
    QFile kept(fileName);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), second);

    // Files that cannot be opened.
    EXPECT_FALSE(
        GKTextStream::writeProjectFile(model, folder.filePath(QStringLiteral("missing/net.vrx.xml"))));
    GKModel* none = newModel();
    EXPECT_FALSE(GKTextStream::readProjectFile(none, folder.filePath(QStringLiteral("absent.vrx.xml"))));
    EXPECT_EQ(errorCount(none->getLog()), 1);
}
