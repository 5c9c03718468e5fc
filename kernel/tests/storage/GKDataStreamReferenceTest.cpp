#include "kernel/storage/GKDataStream.h"

#include "kernel/core/GKTask.h"
#include "kernel/tests/storage/StorageModelTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {
QByteArray encoded(unsigned int version, const std::function<void(QDataStream&)>& write)
{
    QByteArray array;
    GKDataStream stream(&array, QIODevice::WriteOnly);
    stream.setVersion(version);
    write(stream);
    return array;
}

QByteArray raw(std::initializer_list<int> values)
{
    QByteArray result;
    for (int value : values)
        result.append(char(value));
    return result;
}

// The int code a read or write threw, 0 when it threw nothing.
int thrownBy(const std::function<void()>& run)
{
    try {
        run();
    } catch (int code) {
        return code;
    }
    return 0;
}
} // namespace

class GKDataStreamReferenceTest : public StorageModelTest
{
protected:
    // The type ids that writers and readers of these tests agree on.
    static QMap<GKType*, int> typeIds(GKModel* source)
    {
        return { { source->getType("GKStreamItem"), 1 }, { source->getType("GKStreamOther"), 2 } };
    }

    static QMap<int, GKType*> idTypes(GKModel* target)
    {
        return { { 1, target->getType("GKStreamItem") }, { 2, target->getType("GKStreamOther") } };
    }

    static QByteArray write(GKModel* source, const std::function<void(GKDataStream&)>& body)
    {
        QByteArray array;
        GKDataStream out(&array, QIODevice::WriteOnly);
        out.setVersion(1011);
        out.setModel(source);
        out.setTypeIdMap(typeIds(source));
        body(out);
        return array;
    }

    static std::unique_ptr<GKDataStream> reader(
        GKModel* target, const QByteArray& data, unsigned int version = 1011)
    {
        auto in = std::make_unique<GKDataStream>(data);
        in->setVersion(version);
        in->setModel(target);
        in->setIdTypeMap(idTypes(target));
        return in;
    }
};

TEST_F(GKDataStreamReferenceTest, ReadingMakesObjectsThroughTheirFactoriesUnderTheWrittenIds)
{
    GKObject* a = newItem(model, "GKStreamItem", 500, "a");
    GKObject* b = newItem(model, "GKStreamOther", 42, "b");
    ASSERT_TRUE(a && b);
    const QByteArray data = write(model, [&](GKDataStream& s) {
        s.storeReference(a, GKDataStream::eOwnedObject);
        s.storeReference(b, GKDataStream::eReferencedObject);
        s.storeReference(a, GKDataStream::eReferencedObject);
        s.storeReference(GKDataStream::lastItemMark, GKDataStream::eOwnedObject);
    });
    // A real object is always its id and type id, however often it is referred to.
    EXPECT_EQ(data.toHex(), encoded(1011, [](QDataStream& s) {
        s << qint32(500) << qint32(1) << qint32(42) << qint32(2) << qint32(500) << qint32(1) << qint32(-1);
    }).toHex());

    GKModel* target = newModel();
    ASSERT_NE(target, nullptr);
    ASSERT_LT(target->getLastAssignedId(), 42u);
    const unsigned int objectsBefore = target->getCatalog().size();
    factoryCalls().clear();
    auto in = reader(target, data);
    GKObject* readA = in->restoreReference();
    GKObject* readB = in->restoreReference();
    GKObject* again = in->restoreReference();
    EXPECT_EQ(in->restoreReference(), GKDataStream::lastItemMark);
    EXPECT_EQ(in->status(), QDataStream::Ok);
    EXPECT_TRUE(in->atEnd());

    ASSERT_TRUE(readA && readB);
    EXPECT_EQ(again, readA);
    EXPECT_EQ(factoryCalls(),
        QVector<GKType*>({ target->getType("GKStreamItem"), target->getType("GKStreamOther") }));
    EXPECT_EQ(readA->getId(), 500u);
    EXPECT_EQ(readA->getType(), target->getType("GKStreamItem"));
    EXPECT_EQ(readA->getModel(), target);
    EXPECT_EQ(readB->getId(), 42u);
    EXPECT_EQ(readB->getType(), target->getType("GKStreamOther"));
    EXPECT_EQ(target->getCatalog().find(500), readA);
    EXPECT_EQ(target->getCatalog().find(42), readB);
    EXPECT_EQ(target->getCatalog().size(), objectsBefore + 2);
    EXPECT_EQ(in->getRestoredObjects().value(500), readA);
    EXPECT_EQ(in->getRestoredObjects().value(42), readB);
    // The written ids are taken: new objects of the model get ids past them.
    EXPECT_GT(target->getNewId(), 500u);
}

TEST_F(GKDataStreamReferenceTest, NullTemporalAndEndMarksKeepTheirMeaning)
{
    GKObject* named = newItem(model, "GKStreamItem", -2);
    GKObject* unnamed = newItem(model, "GKStreamItem", -2);
    ASSERT_TRUE(named && unnamed);
    named->setTemporal(true);
    named->setExternalId("T-1");
    unnamed->setTemporal(true);
    const QByteArray data = write(model, [&](GKDataStream& s) {
        s.storeReference(nullptr, GKDataStream::eReferencedObject);
        s.storeReference(named, GKDataStream::eReferencedObject);
        s.storeReference(unnamed, GKDataStream::eReferencedObject);
        s.storeReference(GKDataStream::lastItemMark, GKDataStream::eOwnedObject);
        EXPECT_TRUE(s.getStoreReferenceObjects().isEmpty());
    });
    EXPECT_EQ(data.toHex(), encoded(1011, [](QDataStream& s) {
        s << qint32(0) << qint32(-2) << QString("T-1") << qint32(0) << qint32(-1);
    }).toHex());

    // Temporary objects are not written: the reader's own object with that external id stands for them.
    GKModel* target = newModel();
    ASSERT_NE(target, nullptr);
    GKObject* local = newItem(target, "GKStreamOther", -1);
    ASSERT_NE(local, nullptr);
    local->setExternalId("T-1");
    GKModel* without = newModel();
    ASSERT_NE(without, nullptr);
    factoryCalls().clear();
    const struct
    {
        GKModel* model;
        GKObject* temporal;
    } readers[] = { { target, local }, { without, nullptr } };
    for (const auto& r : readers) {
        auto in = reader(r.model, data);
        EXPECT_EQ(in->restoreReference(), nullptr);
        EXPECT_EQ(in->restoreReference(), r.temporal);
        EXPECT_EQ(in->restoreReference(), nullptr);
        EXPECT_EQ(in->restoreReference(), GKDataStream::lastItemMark);
        EXPECT_EQ(in->status(), QDataStream::Ok);
    }
    EXPECT_TRUE(factoryCalls().isEmpty());

    // Codes the writer no longer makes, or never made, read as null.
    auto in
        = reader(target, encoded(1011, [](QDataStream& s) { s << qint32(-4) << qint32(-7) << qint32(-1); }));
    EXPECT_EQ(in->restoreReference(), nullptr);
    EXPECT_EQ(in->restoreReference(), nullptr);
    EXPECT_EQ(in->restoreReference(), GKDataStream::lastItemMark);
}

TEST_F(GKDataStreamReferenceTest, UnknownTypeIdFailsTheReadAndATypeWithoutFactoryReadsAsNull)
{
    GKModel* target = newModel();
    ASSERT_NE(target, nullptr);
    const unsigned int objectsBefore = target->getCatalog().size();
    auto unknown = reader(target, encoded(1011, [](QDataStream& s) { s << qint32(5) << qint32(99); }));
    EXPECT_EQ(thrownBy([&] { unknown->restoreReference(); }), GKDataStream::nullTypeInRestore);
    EXPECT_EQ(target->getCatalog().size(), objectsBefore);

    // A bare type, as a name from a file that no loaded library declares: nothing can make its objects.
    GKType* bare = target->registerType(QStringLiteral("GKStreamBare"), QStringLiteral("GKObject"));
    auto in
        = reader(target, encoded(1011, [](QDataStream& s) { s << qint32(6) << qint32(3) << qint32(-1); }));
    in->setIdTypeMap({ { 3, bare } });
    GKObject* read = reinterpret_cast<GKObject*>(1);
    EXPECT_EQ(thrownBy([&] { read = in->restoreReference(); }), 0);
    EXPECT_EQ(read, nullptr);
    EXPECT_EQ(in->restoreReference(), GKDataStream::lastItemMark);
    EXPECT_EQ(target->getCatalog().size(), objectsBefore);
    EXPECT_TRUE(factoryCalls().isEmpty());
}

// Every damaged reference reads as null with the stream's status set and one entry in the model's log;
// nothing is created, and the reads after it stop quietly.
TEST_F(GKDataStreamReferenceTest, DamagedReferencesFailCleanly)
{
    const QByteArray nameReference = encoded(1011, [](QDataStream& s) {
        s << qint32(-3) << QString("GKStreamItem") << qint32(7) << QString("seven") << QString("E-7");
    });
    const struct
    {
        const char* what;
        unsigned int version;
        QByteArray data;
    } cases[] = {
        { "no bytes", 1011, QByteArray() },
        { "half a code", 1011, raw({ 0, 0 }) },
        { "id without its type id", 1011, raw({ 0, 0, 0x01, 0xF4 }) },
        { "id with half a type id", 1011, raw({ 0, 0, 0x01, 0xF4, 0, 0 }) },
        { "external id longer than the data", 1011,
            raw({ 0xFF, 0xFF, 0xFF, 0xFE, 0x7F, 0xFF, 0xFF, 0xF0, 0, 0x41 }) },
        { "external id of odd length", 1011, raw({ 0xFF, 0xFF, 0xFF, 0xFE, 0, 0, 0, 3, 0, 0x41, 0 }) },
        { "name reference cut in its type name", 1011, nameReference.left(10) },
        { "name reference cut before its id", 1011, nameReference.left(28) },
        { "name reference without its external id", 1011, nameReference.left(nameReference.size() - 10) },
        { "old reference cut in its type name", 1007,
            encoded(1007, [](QDataStream& s) { s << qint32(500) << qint32(3); })
                + raw({ 0, 0, 0, 20, 0, 0x41 }) },
        { "old external-id reference without its type", 1007,
            encoded(1007, [](QDataStream& s) { s << qint32(-2) << QString("E-7"); }) },
    };
    GKModel* target = newModel();
    ASSERT_NE(target, nullptr);
    GKObject* seven = newItem(target, "GKStreamItem", 7, "seven");
    ASSERT_NE(seven, nullptr);
    seven->setExternalId("E-7");
    const unsigned int objectsBefore = target->getCatalog().size();
    factoryCalls().clear();
    for (const auto& c : cases) {
        const int errorsBefore = errorCount(target->getLog());
        auto in = reader(target, c.data, c.version);
        GKObject* read = reinterpret_cast<GKObject*>(1);
        EXPECT_EQ(thrownBy([&] { read = in->restoreReference(); }), 0) << c.what;
        EXPECT_EQ(read, nullptr) << c.what;
        EXPECT_NE(in->status(), QDataStream::Ok) << c.what;
        EXPECT_EQ(errorCount(target->getLog()), errorsBefore + 1) << c.what;
        EXPECT_EQ(thrownBy([&] { read = in->restoreReference(); }), 0) << c.what;
        EXPECT_EQ(read, nullptr) << c.what;
        EXPECT_EQ(errorCount(target->getLog()), errorsBefore + 1) << c.what;
        EXPECT_TRUE(in->getRestoredObjects().isEmpty()) << c.what;
        // A cut reference takes no id (the old form registers its id before the type that follows).
        if (c.version > 1007)
            EXPECT_LT(target->getLastAssignedId(), 500u) << c.what;
    }
    EXPECT_EQ(target->getCatalog().size(), objectsBefore);
    EXPECT_TRUE(factoryCalls().isEmpty());

    // The whole name reference still resolves, so the cut ones failed for being cut.
    auto whole = reader(target, nameReference);
    EXPECT_EQ(whole->restoreReference(), seven);
}

TEST_F(GKDataStreamReferenceTest, WriteFailuresAreLoggedOnTheSystemLog)
{
    GKLog& systemLog = GKSystem::getSystem().getLog();

    GKType* unlisted = model->registerType(QStringLiteral("GKStreamUnlisted"), QStringLiteral("GKObject"));
    unlisted->setFactory(&makeObject);
    GKObject* listedNowhere = GKSystem::newObject(unlisted, model, 71, true);
    ASSERT_NE(listedNowhere, nullptr);
    QByteArray array;
    {
        GKDataStream out(&array, QIODevice::WriteOnly);
        out.setVersion(1011);
        out.setModel(model);
        out.setTypeIdMap(typeIds(model));
        EXPECT_EQ(thrownBy([&] { out.storeReference(listedNowhere, GKDataStream::eReferencedObject); }),
            GKDataStream::storeReferenceError);
    }
    EXPECT_TRUE(hasError(systemLog, "Storing object with id 71 and type GKStreamUnlisted NOT FOUND"));
    EXPECT_TRUE(hasError(systemLog, "ERROR Saving object: 71 Type GKStreamUnlisted"));

    // An object of a catalogued type that the catalog does not hold is written as null.
    std::unique_ptr<GKObject> stray(GKSystem::newObject(QStringLiteral("GKStreamItem"), model, 72, false));
    ASSERT_NE(stray, nullptr);
    // Objects living inside others are not catalogued; one without an id gets one when written.
    GKType* inner = model->registerType(QStringLiteral("GKStreamInner"), QStringLiteral("GKObject"));
    inner->setFactory(&makeObject);
    inner->setStoreObjectsOnModel(false);
    std::unique_ptr<GKObject> part(GKSystem::newObject(inner, model, 0, true));
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(part->getId(), 0u);
    const QByteArray data = [&] {
        QByteArray bytes;
        GKDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(1011);
        out.setModel(model);
        QMap<GKType*, int> ids = typeIds(model);
        ids.insert(inner, 3);
        out.setTypeIdMap(ids);
        const int thrown = thrownBy([&] {
            out.storeReference(stray.get(), GKDataStream::eReferencedObject);
            out.storeReference(part.get(), GKDataStream::eOwnedObject);
        });
        EXPECT_EQ(thrown, 0);
        return bytes;
    }();
    EXPECT_TRUE(
        hasError(systemLog, "Storing an object that is not in the catalog with id 72 and type GKStreamItem"));
    ASSERT_NE(part->getId(), 0u);
    EXPECT_EQ(data.toHex(),
        encoded(1011, [&](QDataStream& s) { s << qint32(0) << qint32(part->getId()) << qint32(3); }).toHex());
}

TEST_F(GKDataStreamReferenceTest, PastedIdsAreTranslatedOnceAndMergesReuseExistingObjects)
{
    GKModel* target = newModel();
    ASSERT_NE(target, nullptr);
    GKObject* existing = newItem(target, "GKStreamItem", 500, "existing");
    ASSERT_NE(existing, nullptr);
    factoryCalls().clear();
    const QByteArray data
        = encoded(1011, [](QDataStream& s) { s << qint32(500) << qint32(1) << qint32(500) << qint32(1); });

    auto paste = reader(target, data);
    paste->setMode(GKDataStream::eCopyPasteMode);
    GKObject* first = paste->restoreReference();
    GKObject* second = paste->restoreReference();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(second, first);
    EXPECT_NE(first, existing);
    EXPECT_NE(first->getId(), 500u);
    EXPECT_EQ(paste->getPasteIds().value(500), first->getId());
    EXPECT_EQ(target->getCatalog().find(first->getId()), first);
    EXPECT_GT(target->getNewId(), first->getId());
    EXPECT_EQ(factoryCalls().size(), 1);

    auto merge = reader(target, data);
    merge->setMode(GKDataStream::eMergeMode);
    merge->setMergeMode(GKDataStream::eMergeNew);
    bool existed = false;
    EXPECT_EQ(merge->restoreReference(&existed), existing);
    EXPECT_TRUE(existed);
    EXPECT_EQ(factoryCalls().size(), 1);
}

TEST_F(GKDataStreamReferenceTest, CopiesReferToObjectsOutsideTheCopyByTypeAndName)
{
    GKObject* copied = newItem(model, "GKStreamItem", 10, "copied");
    GKObject* byId = newItem(model, "GKStreamOther", 11, "by id");
    GKObject* byExternalId = newItem(model, "GKStreamOther", 12, "by external id");
    GKObject* byName = newItem(model, "GKStreamOther", 13, "by name");
    GKObject* owned = newItem(model, "GKStreamOther", 14, "owned");
    ASSERT_TRUE(copied && byId && byExternalId && byName && owned);
    byExternalId->setExternalId("X-12");
    const QByteArray data = write(model, [&](GKDataStream& s) {
        s.setMode(GKDataStream::eCopyPasteMode);
        s.addRestrainStoreObject(copied);
        for (GKObject* object : { byId, byExternalId, byName })
            s.storeReference(object, GKDataStream::eReferencedObject);
        s.storeReference(owned, GKDataStream::eOwnedObject);
    });
    EXPECT_TRUE(data.startsWith(encoded(1011, [](QDataStream& s) {
        s << qint32(-3) << QString("GKStreamOther") << qint32(11) << QString("by id") << QString();
    })));

    GKModel* target = newModel();
    ASSERT_NE(target, nullptr);
    GKObject* sameId = newItem(target, "GKStreamOther", 11, "renamed");
    GKObject* sameExternalId = newItem(target, "GKStreamOther", 40, "other name");
    GKObject* sameName = newItem(target, "GKStreamOther", 41, "by name");
    newItem(target, "GKStreamOther", 14, "owned");
    ASSERT_TRUE(sameId && sameExternalId && sameName);
    sameExternalId->setExternalId("X-12");
    auto in = reader(target, data);
    in->setMode(GKDataStream::eCopyPasteMode);
    EXPECT_EQ(in->restoreReference(), sameId);
    EXPECT_EQ(in->restoreReference(), sameExternalId);
    EXPECT_EQ(in->restoreReference(), sameName);
    // An owned object outside the copy is not carried along.
    EXPECT_EQ(in->restoreReference(), nullptr);
    EXPECT_EQ(in->status(), QDataStream::Ok);
    EXPECT_TRUE(in->atEnd());
}

TEST_F(GKDataStreamReferenceTest, CancellingTheLoadTaskStopsTheRead)
{
    GKModel* target = newModel();
    ASSERT_NE(target, nullptr);
    auto in
        = reader(target, encoded(1011, [](QDataStream& s) { s << qint32(0) << qint32(0) << qint32(-1); }));
    in->setTaskName(QStringLiteral("Reading"));
    ASSERT_FALSE(GKSystem::getSystem().getTasks().isEmpty());
    GKTask* task = GKSystem::getSystem().getTasks().last();
    EXPECT_EQ(task->getName(), QString("Reading"));
    EXPECT_EQ(task->getTotalSteps(), 12);
    EXPECT_EQ(thrownBy([&] { in->restoreReference(); }), 0);
    task->cancel();
    EXPECT_EQ(thrownBy([&] { in->restoreReference(); }), GKDataStream::loadCancelled);
    in.reset();
    EXPECT_FALSE(GKSystem::getSystem().getTasks().contains(task));
}
