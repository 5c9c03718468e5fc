#include "kernel/storage/GKDataStream.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QDateTime>
#include <QPen>
#include <QVariant>

#include <functional>
#include <memory>

namespace {
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (int value : values)
        result.append(char(value));
    return result;
}

QByteArray written(unsigned int version, const std::function<void(GKDataStream&)>& write)
{
    QByteArray array;
    GKDataStream stream(&array, QIODevice::WriteOnly);
    stream.setVersion(version);
    write(stream);
    return array;
}

// Stands in for objects, types and columns the stream only keeps as keys; never dereferenced.
template <class T> T* fake(int& anchor)
{
    return reinterpret_cast<T*>(&anchor);
}
} // namespace

TEST(GKDataStreamTest, EveryConstructorStartsFromTheDefaults)
{
    QByteArray array;
    QBuffer buffer;
    std::unique_ptr<GKDataStream> streams[] = { std::make_unique<GKDataStream>(),
        std::make_unique<GKDataStream>(&buffer), std::make_unique<GKDataStream>(&array, QIODevice::WriteOnly),
        std::make_unique<GKDataStream>(QByteArray()) };
    for (const auto& stream : streams) {
        EXPECT_EQ(stream->getVersion(), 1000u);
        EXPECT_EQ(stream->version(), int(QDataStream::Qt_3_3));
        EXPECT_EQ(stream->byteOrder(), QDataStream::BigEndian);
        EXPECT_EQ(stream->getMode(), GKDataStream::eProjectMode);
        EXPECT_EQ(stream->getMergeMode(), GKDataStream::eMergeAll);
        EXPECT_FALSE(stream->isSpatial());
        EXPECT_EQ(stream->getModel(), nullptr);
        EXPECT_EQ(stream->getPastePlace(), nullptr);
        EXPECT_TRUE(stream->getModelUID().isEmpty());
        EXPECT_TRUE(stream->getPasteIds().isEmpty());
        EXPECT_TRUE(stream->getRestoredObjects().isEmpty());
        EXPECT_TRUE(stream->getStoreReferenceObjects().isEmpty());
        EXPECT_TRUE(stream->getInvalidateRestoredObjects().isEmpty());
    }
    EXPECT_NE(GKDataStream::lastItemMark, nullptr);
    EXPECT_EQ(GKDataStream::loadCancelled, -1);
    EXPECT_EQ(GKDataStream::nullTypeInRestore, -2);
    EXPECT_EQ(GKDataStream::storeReferenceError, -3);
    EXPECT_EQ(int(GKDataStream::eCopyPasteMode), 1);
    EXPECT_EQ(int(GKDataStream::eMergeMode), 2);
    EXPECT_EQ(int(GKDataStream::eMergeNew), 1);
    EXPECT_EQ(int(GKDataStream::eReferencedObject), 1);
}

TEST(GKDataStreamTest, FormatVersionChoosesTheQtEncoding)
{
    const struct
    {
        unsigned int format;
        int qt;
    } cases[] = { { 1000, 6 }, { 1007, 6 }, { 1008, 9 }, { 1011, 9 } };
    GKDataStream stream;
    for (const auto& c : cases) {
        stream.setVersion(c.format);
        EXPECT_EQ(stream.getVersion(), c.format);
        EXPECT_EQ(stream.version(), c.qt) << c.format;
    }
}

// Old data must come out byte for byte as the program of that time wrote it.
TEST(GKDataStreamTest, ValuesKeepTheEncodingOfTheirFormatVersion)
{
    const QDateTime localTime(QDate(2000, 1, 1), QTime(0, 0, 1), Qt::LocalTime);
    const QDateTime utcTime(QDate(2000, 1, 1), QTime(0, 0, 1), Qt::UTC);
    const struct
    {
        const char* what;
        unsigned int format;
        std::function<void(GKDataStream&)> write;
        QByteArray expected;
    } cases[] = {
        { "float", 1007, [](GKDataStream& s) { s << 1.5f; }, bytes({ 0x3F, 0xC0, 0, 0 }) },
        { "float", 1011, [](GKDataStream& s) { s << 1.5f; }, bytes({ 0x3F, 0xC0, 0, 0 }) },
        { "double", 1011, [](GKDataStream& s) { s << 1.5; }, bytes({ 0x3F, 0xF8, 0, 0, 0, 0, 0, 0 }) },
        { "bool", 1011, [](GKDataStream& s) { s << true; }, bytes({ 1 }) },
        { "string", 1007, [](GKDataStream& s) { s << QString("A"); }, bytes({ 0, 0, 0, 2, 0, 0x41 }) },
        { "null string", 1011, [](GKDataStream& s) { s << QString(); }, bytes({ 0xFF, 0xFF, 0xFF, 0xFF }) },
        { "colour", 1007, [](GKDataStream& s) { s << QColor(1, 2, 3, 4); }, bytes({ 0xFF, 1, 2, 3 }) },
        { "colour", 1011, [](GKDataStream& s) { s << QColor(1, 2, 3, 4); },
            bytes({ 1, 4, 4, 1, 1, 2, 2, 3, 3, 0, 0 }) },
        { "pen", 1007,
            [](GKDataStream& s) {
                s << QPen(QBrush(QColor(255, 0, 0)), 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
            },
            bytes({ 1, 2, 0xFF, 0xFF, 0, 0 }) },
        { "variant", 1007, [](GKDataStream& s) { s << QVariant(7); }, bytes({ 0, 0, 0, 16, 0, 0, 0, 7 }) },
        { "variant", 1011, [](GKDataStream& s) { s << QVariant(7); }, bytes({ 0, 0, 0, 2, 0, 0, 0, 0, 7 }) },
        { "date-time", 1007, [&](GKDataStream& s) { s << localTime; },
            bytes({ 0, 0x25, 0x68, 0x59, 0, 0, 0x03, 0xE8 }) },
        { "date-time", 1011, [&](GKDataStream& s) { s << utcTime; },
            bytes({ 0, 0x25, 0x68, 0x59, 0, 0, 0x03, 0xE8, 2 }) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(written(c.format, c.write).toHex(), c.expected.toHex()) << c.what << " " << c.format;
}

TEST(GKDataStreamTest, ByteArrayStreamsWriteAndReadBack)
{
    QByteArray array;
    {
        GKDataStream out(&array, QIODevice::WriteOnly);
        out.setVersion(1011);
        out << 2.5f << QString("GKSection") << qint32(-4) << QColor(10, 20, 30, 40);
    }
    GKDataStream in(array);
    in.setVersion(1011);
    float value = 0;
    QString text;
    qint32 number = 0;
    QColor colour;
    in >> value >> text >> number >> colour;
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_EQ(text, QString("GKSection"));
    EXPECT_EQ(number, -4);
    EXPECT_EQ(colour, QColor(10, 20, 30, 40));
}

TEST(GKDataStreamTest, ResetIdsAreCompactInOrderOfFirstUse)
{
    const QByteArray compact = written(1011, [](GKDataStream& s) {
        s.enableResetIds(true);
        for (unsigned int id : { 500u, 42u, 7u, 500u, 0u, 42u })
            s.storeId(id);
    });
    EXPECT_EQ(compact.toHex(),
        bytes({ 0, 0, 0, 10, 0, 0, 0, 11, 0, 0, 0, 12, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 11 }).toHex());

    const QByteArray plain = written(1011, [](GKDataStream& s) {
        s.storeId(500);
        s.storeId(0);
    });
    EXPECT_EQ(plain.toHex(), bytes({ 0, 0, 0x01, 0xF4, 0, 0, 0, 0 }).toHex());
}

TEST(GKDataStreamTest, RestoreIdTranslatesOnlyPastedAndMergedIds)
{
    const struct
    {
        GKDataStream::GKDataStreamMode mode;
        bool remap;
        qint32 read;
        unsigned int expected;
    } cases[] = {
        { GKDataStream::eCopyPasteMode, true, 5, 77 },
        { GKDataStream::eMergeMode, true, 5, 77 },
        { GKDataStream::eProjectMode, true, 5, 5 },
        { GKDataStream::eCopyPasteMode, false, 5, 5 },
        // 0 and negative values are marks: never turned into ids.
        { GKDataStream::eCopyPasteMode, true, 0, 0 },
        { GKDataStream::eMergeMode, true, -1, 0xFFFFFFFFu },
        // No translation known and no model to give a new id: the id stays.
        { GKDataStream::eCopyPasteMode, true, 9, 9 },
    };
    for (const auto& c : cases) {
        QByteArray array = written(1011, [&](GKDataStream& s) { s << c.read; });
        GKDataStream stream(array);
        stream.setVersion(1011);
        stream.setMode(c.mode);
        stream.getPasteIds().insert(5, 77);
        EXPECT_EQ(stream.restoreId(c.remap), c.expected) << c.mode << " " << c.read;
        EXPECT_EQ(stream.getPasteIds().size(), 1);
    }
}

TEST(GKDataStreamTest, ColumnsAreWrittenAsTheirIds)
{
    int a = 0, b = 0, unknown = 0;
    GKColumn* columnA = fake<GKColumn>(a);
    GKColumn* columnB = fake<GKColumn>(b);
    const QByteArray array = written(1011, [&](GKDataStream& s) {
        s.setColumnIdMap({ { columnA, 1 }, { columnB, 2 } });
        s.storeColumn(columnB);
        s.storeColumn(nullptr);
        s.storeColumn(fake<GKColumn>(unknown));
        s.storeColumn(columnA);
    });
    EXPECT_EQ(array.toHex(), bytes({ 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 }).toHex());

    const QByteArray ids
        = written(1011, [](GKDataStream& s) { s << qint32(4) << qint32(0) << qint32(-2) << qint32(9); });
    GKDataStream in(ids);
    in.setVersion(1011);
    in.setIdColumnMap({ { 4, columnA } });
    EXPECT_EQ(in.restoreColumn(), columnA);
    EXPECT_EQ(in.restoreColumn(), nullptr);
    EXPECT_EQ(in.restoreColumn(), nullptr);
    EXPECT_EQ(in.restoreColumn(), nullptr);
    EXPECT_EQ(in.status(), QDataStream::Ok);
}

// Before 1011 a column's name follows only the first appearance of its id: a name that cannot be
// resolved must still be consumed once and never looked for again.
TEST(GKDataStreamTest, OldColumnReferencesReadTheNameOnlyOnce)
{
    const QByteArray data = written(1010, [](GKDataStream& s) {
        s << qint32(3) << QString("GKSection::speedAtt") << qint32(3) << qint32(0) << qint32(0x1234);
    });
    GKDataStream in(data);
    in.setVersion(1010);
    EXPECT_EQ(in.restoreColumn(), nullptr);
    EXPECT_EQ(in.restoreColumn(), nullptr);
    EXPECT_EQ(in.restoreColumn(), nullptr);
    qint32 after = 0;
    in >> after;
    EXPECT_EQ(after, 0x1234);
    EXPECT_EQ(in.status(), QDataStream::Ok);
}

TEST(GKDataStreamTest, TypeVersionsAreKeptByTypeName)
{
    GKDataStream stream;
    stream.setTypeVersion("GKSection", 1006);
    EXPECT_EQ(stream.getTypeVersion("GKSection"), 1006u);
    // Names are exact: another case is another type.
    EXPECT_EQ(stream.getTypeVersion("gksection"), 1000u);
    EXPECT_EQ(stream.getTypeVersion("GKModel"), 1000u);
    stream.setMode(GKDataStream::eCopyPasteMode);
    EXPECT_EQ(stream.getTypeVersion("GKModel"), 1000u);
    stream.setTypeVersion("GKSection", 1008);
    EXPECT_EQ(stream.getTypeVersion("GKSection"), 1008u);
}

TEST(GKDataStreamTest, RestoredAndInvalidObjectsAreRecordedById)
{
    int first = 0, second = 0;
    GKDataStream stream;
    stream.registerRestoredObject(4, fake<GKObject>(first));
    stream.registerRestoredObject(4, fake<GKObject>(second));
    EXPECT_EQ(stream.getRestoredObjects().value(4), fake<GKObject>(first));

    stream.invalidateRestoredObject(6);
    EXPECT_TRUE(stream.isAnInvalidRestoredObject(6u));
    EXPECT_FALSE(stream.isAnInvalidRestoredObject(4u));
    QMap<unsigned int, GKObject*> invalid = stream.getInvalidateRestoredObjects();
    EXPECT_EQ(invalid.keys(), QList<unsigned int>({ 6 }));
    EXPECT_EQ(invalid.value(6), nullptr);
    invalid.insert(8, nullptr);
    EXPECT_FALSE(stream.isAnInvalidRestoredObject(8u));
}

TEST(GKDataStreamTest, RestrainSetIgnoresNull)
{
    int anchor = 0;
    GKDataStream stream;
    stream.addRestrainStoreObject(nullptr);
    EXPECT_FALSE(stream.isRestrainStoreObject(nullptr));
    EXPECT_FALSE(stream.isRestrainStoreObject(fake<GKObject>(anchor)));
    stream.addRestrainStoreObject(fake<GKObject>(anchor));
    EXPECT_TRUE(stream.isRestrainStoreObject(fake<GKObject>(anchor)));
}

TEST(GKDataStreamTest, CountsAreCheckedAgainstTheBytesLeft)
{
    const struct
    {
        qint64 count;
        qint64 itemBytes;
        bool ok;
    } cases[] = { { 0, 4, true }, { 3, 4, true }, { 4, 4, false }, { 1, 12, true }, { 1, 13, false },
        { -1, 4, false }, { 0x7FFFFFFF, 24, false }, { Q_INT64_C(0x7FFFFFFFFFFFFFFF), 24, false } };
    for (const auto& c : cases) {
        GKDataStream stream(QByteArray(12, '\0'));
        EXPECT_EQ(stream.checkCount(c.count, c.itemBytes), c.ok) << c.count << " x " << c.itemBytes;
        EXPECT_EQ(stream.status(), c.ok ? QDataStream::Ok : QDataStream::ReadCorruptData);
    }
    GKDataStream noDevice;
    EXPECT_FALSE(noDevice.checkCount(1, 1));
}

TEST(GKDataStreamTest, StringListsAreReadOnlyWhenTheirCountFits)
{
    const QStringList list = { "a", "", "GKSection" };
    const struct
    {
        const char* what;
        QByteArray data;
        bool ok;
        QStringList expected;
    } cases[] = {
        { "whole list", written(1011, [&](GKDataStream& s) { s << list; }), true, list },
        { "empty list", written(1011, [](GKDataStream& s) { s << QStringList(); }), true, QStringList() },
        { "huge count", bytes({ 0x7F, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0 }), false, QStringList() },
        { "negative count", bytes({ 0xFF, 0xFF, 0xFF, 0xFE, 0, 0, 0, 0 }), false, QStringList() },
        { "cut short", written(1011, [&](GKDataStream& s) { s << list; }).left(20), false, QStringList() },
    };
    for (const auto& c : cases) {
        GKDataStream stream(c.data);
        stream.setVersion(1011);
        QStringList read = { "stale" };
        EXPECT_EQ(stream.restoreStringList(read), c.ok) << c.what;
        EXPECT_EQ(read, c.expected) << c.what;
    }
}

// A string that claims more bytes than the data holds fails without a matching allocation.
TEST(GKDataStreamTest, OversizedStringLengthFailsTheRead)
{
    GKDataStream stream(bytes({ 0x7F, 0xFF, 0xFF, 0xFE, 0, 0x41 }));
    stream.setVersion(1011);
    QString text = "stale";
    stream >> text;
    EXPECT_NE(stream.status(), QDataStream::Ok);
    EXPECT_TRUE(text.isEmpty());
}
