// Small XML settings files queried by element paths.
#include "kernel/storage/GKSimpleXMLFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>

namespace {

const char* const settingsText = R"(<?xml version="1.0"?>
<settings>top
  <layer>
    <name>x</name>
    <empty/>
    <blank></blank>
    <nested><a>1</a></nested>
    <name>second</name>
    <escaped>a &amp; b &lt;c&gt;</escaped>
    <commented><!-- why -->v</commented>
    <mixed>t<b>u</b></mixed>
  </layer>
  <layer><name>y</name></layer>
  <!-- a comment between elements -->
  <other>o</other>
</settings>
)";

bool writeFile(const QString& name, const QByteArray& content)
{
    QFile file(name);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

} // namespace

TEST(GKSimpleXMLFileTest, PathsReadElementTextsOrTheDefault)
{
    GKSimpleXMLFile xml;
    ASSERT_TRUE(xml.fromString(settingsText));

    struct Case
    {
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        { "settings/layer/name", "x" }, // the first of equally named elements
        { "settings/layer/size", "5" },
        { "config/layer/name", "5" }, // another root name
        { "layer/name", "5" }, // the first part names the root itself
        { "settings/layer/empty", "5" },
        { "settings/layer/blank", "5" },
        { "settings/layer/nested", "5" }, // starts with an element, not text
        { "settings/layer/nested/a", "1" },
        { "settings/layer/escaped", "a & b <c>" },
        { "settings/layer/commented", "5" }, // starts with a comment
        { "settings/layer/mixed", "t" },
        { "settings/layer/mixed/b", "u" },
        { "settings/other", "o" }, // found past a comment
        { "settings/layer/name/deeper", "5" },
        // An empty part ends the walk where it is; an empty path is the root.
        { "", "top\n  " },
        { "settings//layer/name", "top\n  " },
        { "settings/layer/name/", "x" },
        { "/settings/layer", "top\n  " },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(xml.readNodeValue(c.path, "5"), QString(c.expected));
    }
}

TEST(GKSimpleXMLFileTest, AnEmptyDocumentReadsDefaults)
{
    GKSimpleXMLFile xml;
    EXPECT_EQ(xml.readNodeValue("settings/layer", "d"), QString("d"));
    EXPECT_EQ(xml.readNodeValue("", "d"), QString("d"));
}

TEST(GKSimpleXMLFileTest, OpensWellFormedFilesInTheirDeclaredEncoding)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());

    const QString plain = folder.filePath("plain.xml");
    ASSERT_TRUE(writeFile(plain, settingsText));
    GKSimpleXMLFile xml;
    ASSERT_TRUE(xml.open(plain));
    EXPECT_EQ(xml.readNodeValue("settings/layer/name", "d"), QString("x"));
    // The file is closed again: it can be removed at once.
    EXPECT_TRUE(QFile::remove(plain));

    const QString wide = folder.filePath("wide.xml");
    const QString text = QString::fromUtf8("<?xml version=\"1.0\" encoding=\"UTF-16\"?><s><n>\xc3\xa9t\xc3\xa9</n></s>");
    QTextCodec* utf16 = QTextCodec::codecForName("UTF-16");
    ASSERT_NE(utf16, nullptr);
    ASSERT_TRUE(writeFile(wide, utf16->fromUnicode(text)));
    GKSimpleXMLFile other;
    ASSERT_TRUE(other.open(wide));
    EXPECT_EQ(other.readNodeValue("s/n", "d"), QString::fromUtf8("\xc3\xa9t\xc3\xa9"));
}

TEST(GKSimpleXMLFileTest, MissingOrMalformedInputIsRefused)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());

    GKSimpleXMLFile xml;
    EXPECT_FALSE(xml.open(folder.filePath("missing.xml")));
    EXPECT_FALSE(xml.open(folder.path())); // a folder
    EXPECT_FALSE(xml.open(QString()));

    const QByteArray malformed[] = {
        "",
        "not xml at all",
        "<settings>",
        "<settings></other>",
        "<a/><b/>",
        "<settings><name>x</settings>",
        "<settings attr=unquoted/>",
        QByteArray("\0\x01\xff\xfe<\0", 6),
    };
    const QString name = folder.filePath("bad.xml");
    for (const QByteArray& content : malformed) {
        SCOPED_TRACE(content.toHex().constData());
        ASSERT_TRUE(writeFile(name, content));
        GKSimpleXMLFile bad;
        EXPECT_FALSE(bad.open(name));
        // Nothing the parser read before the error is taken as a setting.
        EXPECT_EQ(bad.readNodeValue("settings/name", "d"), QString("d"));
        ASSERT_TRUE(bad.fromString(settingsText));
        EXPECT_FALSE(bad.fromString(QString::fromLatin1(content)));
        EXPECT_EQ(bad.readNodeValue("settings/name", "d"), QString("d"));
        EXPECT_EQ(bad.readNodeValue("settings/other", "d"), QString("d"));
    }
}
