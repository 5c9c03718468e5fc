#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKObject.h"
#include "kernel/core/GKType.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/tests/core/ThingModelTest.h"
#include "kernel/tests/support/StreamTestSupport.h"

#include <QVariant>

namespace {
// Records what a class is offered for columns that became internal.
class Mutating : public GKObject
{
public:
    void mutateColumn(const GKColumn* column, const QVariant& value) override
    {
        offered.append(column->getName() + "=" + value.toString());
    }
    void mutateColumn(const GKColumn* column, const GKObject* object) override
    {
        offered.append(column->getName() + "->" + QString::number(object ? object->getId() : 0));
    }
    QStringList offered;
};

GKObject* mutatingFactory(GKModel*, GKType*)
{
    return new Mutating();
}
}

class GKObjectStreamTest : public ThingModelTest
{
protected:
    void SetUp() override
    {
        ThingModelTest::SetUp();
        addThing(mutatingFactory);
        scratch = thing->addColumn("Thing::scratchAtt", "Scratch", GKColumn::Int, GKColumn::eTemporal);
        GKObject::clearColumnsCache();
    }

    // The id tables a project header would carry.
    void prepare(GKDataStream& stream, unsigned int objectVersion, unsigned int version = 1011)
    {
        setHeaderTables(stream, model, version);
        stream.setTypeVersion("GKObject", objectVersion);
        stream.setSearchRestoredObjectsInCatalog(true);
    }

    QByteArray write(GKObject* object, unsigned int objectVersion, unsigned int version = 1011)
    {
        return writeRecord(object, [&](GKDataStream& out) { prepare(out, objectVersion, version); });
    }

    Mutating* newThing() { return dynamic_cast<Mutating*>(model->newObject(thing)); }

    GKColumn* scratch = nullptr;
};

TEST_F(GKObjectStreamTest, RecordReadsBackIntoAnotherObject)
{
    Mutating* target = newThing();
    Mutating* original = newThing();
    original->setName("Main");
    original->setDescription("two lanes");
    original->setExternalId("E-1");
    original->setDataValue(flag, true);
    original->setDataValue(text, QString("hello"));
    original->setDataValueDouble(real, 2.5);
    original->setDataValueObject(other, target);
    original->setDataValue(scratch, 9);
    original->setDataValueInTS(series, -1, 1.0, -1.0, nullptr, 0);
    const QByteArray data = write(original, 1003);
    EXPECT_EQ(original->getStatus(), GKObject::eSaved);

    Mutating* copy = newThing();
    GKDataStream in(data);
    prepare(in, 1003);
    copy->restore(in);
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(copy->getName(), "Main");
    EXPECT_EQ(copy->getDescription(), "two lanes");
    EXPECT_EQ(copy->getExternalId(), "E-1");
    EXPECT_TRUE(copy->getDataValueBool(flag));
    EXPECT_EQ(copy->getDataValueString(text), "hello");
    EXPECT_DOUBLE_EQ(copy->getDataValueDouble(real), 2.5);
    EXPECT_EQ(copy->getDataValueObject(other), target);
    // Temporal values and time series are not part of the record.
    EXPECT_EQ(copy->getDataValueInt(scratch), 0);
    EXPECT_EQ(copy->getDataValueTS(series), nullptr);
    EXPECT_TRUE(copy->offered.isEmpty());
}

TEST_F(GKObjectStreamTest, WhatARecordHolds)
{
    Mutating* bare = newThing();
    bare->setName("bare");
    QByteArray data = write(bare, 1003);
    GKDataStream in(data);
    prepare(in, 1003);
    // Without a row only the object reference is written, and it is written even when empty.
    EXPECT_EQ(bare->testRestore(in), "bare\n\n\nThing::otherAtt 0\n");

    Mutating* withRow = newThing();
    withRow->setDataValue(text, QString("t"));
    data = write(withRow, 1003);
    GKDataStream again(data);
    prepare(again, 1003);
    const QString dump = withRow->testRestore(again);
    EXPECT_TRUE(dump.contains("Thing::realAtt 0\n")) << dump.toStdString();
    EXPECT_TRUE(dump.contains("Thing::textAtt t\n"));
    EXPECT_TRUE(dump.contains("Thing::flagAtt false\n"));
    EXPECT_FALSE(dump.contains("seriesAtt"));
}

TEST_F(GKObjectStreamTest, EmptyTextsKeepTheCurrentValues)
{
    Mutating* source = newThing();
    const QByteArray data = write(source, 1003);
    Mutating* target = newThing();
    target->setName("kept");
    target->setDescription("also kept");
    GKDataStream in(data);
    prepare(in, 1003);
    target->restore(in);
    EXPECT_EQ(target->getName(), "kept");
    EXPECT_EQ(target->getDescription(), "also kept");
}

TEST_F(GKObjectStreamTest, OlderObjectVersions)
{
    Mutating* target = newThing();
    Mutating* original = newThing();
    original->setExternalId("X");
    original->setDataValueObject(other, target);

    // 1002: object columns as plain ids.
    QByteArray data = write(original, 1002);
    Mutating* copy = newThing();
    GKDataStream in(data);
    prepare(in, 1002);
    copy->restore(in);
    EXPECT_EQ(copy->getDataValueObject(other), target);
    EXPECT_TRUE(in.atEnd());

    // 1000: no external id in the record.
    QByteArray old;
    {
        GKDataStream out(&old, QIODevice::WriteOnly);
        prepare(out, 1000);
        out << QString("old") << QString("d");
        out.storeColumn(nullptr);
    }
    Mutating* fromOld = newThing();
    GKDataStream oldIn(old);
    prepare(oldIn, 1000);
    fromOld->restore(oldIn);
    EXPECT_EQ(fromOld->getName(), "old");
    EXPECT_TRUE(fromOld->getExternalId().isEmpty());
    EXPECT_TRUE(oldIn.atEnd());
}

TEST_F(GKObjectStreamTest, EntriesOfColumnsNowInternalAreOfferedToTheClass)
{
    Mutating* target = newThing();
    Mutating* original = newThing();
    original->setDataValue(text, QString("moved"));
    original->setDataValueObject(other, target);
    const QByteArray data = write(original, 1003);

    text->setStoreType(GKColumn::eInternal);
    other->setStoreType(GKColumn::eInternal);
    Mutating* copy = newThing();
    GKDataStream in(data);
    prepare(in, 1003);
    copy->restore(in);
    EXPECT_TRUE(copy->offered.contains("Thing::textAtt=moved"));
    EXPECT_TRUE(copy->offered.contains(QString("Thing::otherAtt->%1").arg(target->getId())));
}

TEST_F(GKObjectStreamTest, TruncatedRecordEndsTheRead)
{
    Mutating* original = newThing();
    original->setName("cut");
    original->setDataValue(text, QString("a long enough text value"));
    QByteArray data = write(original, 1003);
    data.chop(10);
    Mutating* copy = newThing();
    GKDataStream in(data);
    prepare(in, 1003);
    copy->restore(in);
    EXPECT_EQ(copy->getName(), "cut");
    EXPECT_NE(in.status(), QDataStream::Ok);
}
