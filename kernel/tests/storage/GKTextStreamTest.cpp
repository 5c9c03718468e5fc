#include "kernel/storage/GKTextStream.h"

#include "kernel/tests/support/GKTextStreamTestAccess.h"
#include "kernel/tests/storage/StorageModelTest.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDomDocument>
#include <QTextCodec>

namespace {
template <class T> T* fake(int& anchor)
{
    return reinterpret_cast<T*>(&anchor);
}
} // namespace

TEST(GKTextStreamTest, ConstructionSetsCodecAndDefaults)
{
    QBuffer device;
    GKTextStream onDevice(&device);
    GKTextStream plain;
    for (GKTextStream* stream : { &onDevice, &plain }) {
        ASSERT_NE(stream->codec(), nullptr);
        EXPECT_EQ(stream->codec()->name(), QByteArray("UTF-16"));
        EXPECT_EQ(stream->getVersion(), 1000u);
        EXPECT_EQ(stream->getModel(), nullptr);
        EXPECT_TRUE(GKTextStreamTestAccess::isVerbose(*stream));
    }
    EXPECT_EQ(onDevice.device(), &device);

    int anchor = 0;
    plain.setModel(fake<GKModel>(anchor));
    plain.setVersion(1001);
    EXPECT_EQ(plain.getModel(), fake<GKModel>(anchor));
    EXPECT_EQ(plain.getVersion(), 1001u);
}

TEST(GKTextStreamTest, StoreXMLAddsOneLinePerCall)
{
    GKTextStream stream;
    stream.storeXML("<folder id='3'/>");
    stream.storeXML("");
    stream.storeXML("<name>\"a &amp; b\"</name>");
    EXPECT_EQ(
        GKTextStreamTestAccess::buffer(stream), QString("<folder id='3'/>\n\n<name>\"a &amp; b\"</name>\n"));
}

TEST(GKTextStreamTest, ReferencesResolveToObjectsReadUnderTheirId)
{
    int anchor = 0;
    GKObject* object = fake<GKObject>(anchor);
    GKTextStream stream;
    GKTextStreamTestAccess::addObject(stream, 12, object);

    QDomDocument document;
    ASSERT_TRUE(document.setContent(
        QString("<obj><a id='12'/><b id='0'/><c/><d id='13'/><e id='x'/><f id='-12'/></obj>")));
    const QDomElement body = document.documentElement();
    const struct
    {
        const char* element;
        GKObject* expected;
    } cases[] = { { "a", object }, { "b", nullptr }, { "c", nullptr }, { "d", nullptr }, { "e", nullptr },
        { "f", nullptr } };
    for (const auto& c : cases)
        EXPECT_EQ(stream.restoreXMLReference(body.firstChildElement(c.element)), c.expected) << c.element;
    EXPECT_EQ(stream.restoreXMLReference(QDomNode()), nullptr);
}

TEST(GKTextStreamTest, TypesAndColumnsShareOneIdCounter)
{
    int a = 0, b = 0, x = 0;
    GKType* typeA = fake<GKType>(a);
    GKType* typeB = fake<GKType>(b);
    GKColumn* column = fake<GKColumn>(x);
    GKTextStream stream;
    EXPECT_EQ(stream.getTypeId(typeA), 1u);
    EXPECT_EQ(stream.getColumnId(column), 2u);
    EXPECT_EQ(stream.getTypeId(typeB), 3u);
    EXPECT_EQ(stream.getTypeId(typeA), 1u);
    EXPECT_EQ(stream.getColumnId(column), 2u);
    EXPECT_EQ(stream.getTypeId(nullptr), 0u);
    EXPECT_EQ(stream.getColumnId(nullptr), 0u);

    EXPECT_EQ(stream.getTypeById(3), typeB);
    EXPECT_EQ(stream.getTypeById(2), nullptr);
    EXPECT_EQ(stream.getColumnById(2), column);
    EXPECT_EQ(stream.getColumnById(1), nullptr);
    EXPECT_EQ(stream.getTypeById(0), nullptr);
}

class GKTextStreamModelTest : public StorageModelTest
{
};

TEST_F(GKTextStreamModelTest, ReferencesNameTheObjectAndRecordItForReading)
{
    GKObject* section = newItem(model, "GKStreamItem", 37);
    ASSERT_NE(section, nullptr);
    GKTextStream stream;
    stream.setModel(model);
    stream.storeXMLReference("folder", section);
    stream.storeXMLReference("origin", nullptr);
    EXPECT_EQ(GKTextStreamTestAccess::buffer(stream), QString("<folder id='37'/>\n<origin id='0'/>\n"));
    // The referenced object's type is listed in the document's metadata: it has its id already.
    EXPECT_EQ(stream.getTypeById(1), model->getType("GKStreamItem"));

    QDomDocument document;
    ASSERT_TRUE(document.setContent("<obj>" + GKTextStreamTestAccess::buffer(stream) + "</obj>"));
    const QDomElement body = document.documentElement();
    EXPECT_EQ(stream.restoreXMLReference(body.firstChildElement("folder")), section);
    EXPECT_EQ(stream.restoreXMLReference(body.firstChildElement("origin")), nullptr);
}
