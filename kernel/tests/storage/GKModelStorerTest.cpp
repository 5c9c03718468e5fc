// The project file storer: safe writing with a backup, compacted ids, its own reader, base projects and the
// set-up after a restore.
#include "kernel/storage/GKModelStorer.h"
#include "kernel/core/GKModel.h"
#include "kernel/tests/storage/ProjectFileTest.h"

#include <QDir>
#include <QThread>
#include <QtEndian>

#include <csignal>
#include <sys/resource.h>

namespace {
// Records where and in which order post-restores ran.
class GKRecorder : public GKObject
{
public:
    static QVector<QPair<QString, QThread*>>& calls()
    {
        static QVector<QPair<QString, QThread*>> list;
        return list;
    }
    void postRestore(GKDataStream& stream) override
    {
        GKObject::postRestore(stream);
        calls().append(qMakePair(getType()->getName(), QThread::currentThread()));
    }
};

GKObject* makeRecorder(GKModel*, GKType*)
{
    return new GKRecorder();
}

// Limits the size of any file the process writes, for the guard's life.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limit = previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit previous;
    void (*previousHandler)(int);
};
} // namespace

class GKModelStorerTest : public ProjectFileTest
{
protected:
    QString store(GKModel* source, const QString& name, bool resetIds = false,
        const QString& extra = QStringLiteral("gui"))
    {
        GKModelStorer storer;
        storer.setModel(source, {});
        const QString file = path(name);
        EXPECT_TRUE(storer.store(file, resetIds, extra));
        return file;
    }

    /// The storer's reader over the bytes; the thrown code, or 0.
    int restoreWithStorer(GKModel* target, const QByteArray& bytes)
    {
        const QString file = path(QStringLiteral("damaged.vrx"));
        EXPECT_TRUE(writeFile(file, bytes));
        GKModelStorer storer;
        storer.setModel(target, {});
        QString extra;
        try {
            storer.restore(file, extra, true);
        } catch (int code) {
            return code;
        }
        return 0;
    }

    static int flagOffset(const QByteArray& bytes)
    {
        return 16 + int(qFromBigEndian<quint32>(bytes.constData() + 8));
    }
};

TEST_F(GKModelStorerTest, StorerReadsBackItsFileAndTheTextAfterIt)
{
    fill(model);
    model->setStatus(GKObject::eModified);
    const QString file
        = store(model, QStringLiteral("project.vrx"), false, QStringLiteral("<window state='max'/>"));
    EXPECT_EQ(model->getStatus(), GKObject::eSaved);

    GKModel* target = readerModel();
    GKModelStorer storer;
    storer.setModel(target, {});
    QString extra;
    EXPECT_EQ(storer.restore(file, extra, true), 6100000u);
    EXPECT_EQ(extra, QStringLiteral("<window state='max'/>"));
    EXPECT_FALSE(target->isOnRestore());
    expectSameObjects(model, target);
    EXPECT_EQ(target->getUID(), model->getUID());
    EXPECT_EQ(target->getAuthor(), model->getAuthor());
    EXPECT_EQ(target->getCreationTime(), model->getCreationTime());
    EXPECT_EQ(target->getPreferences().getValue(QStringLiteral("Test::Colour")), QStringLiteral("#a0b0c0"));
    EXPECT_EQ(target->getExtraDatabase().getDriverName(), QStringLiteral("QSQLITE"));
    ASSERT_NE(target->getRootFolder(), nullptr);
    EXPECT_EQ(target->getRootFolder()->getId(), model->getRootFolder()->getId());
    // Plug-in data go to the storer, not to the model.
    EXPECT_EQ(storer.getDataForPluginsAfterRestore().value(QStringLiteral("Some Plugin")),
        QStringLiteral("<plugin speed='3'/>"));
    EXPECT_TRUE(target->getPluginData(QStringLiteral("Some Plugin")).isEmpty());
    EXPECT_EQ(storer.getRecords().size(), int(recordedObjects(model) + 2));

    QPixmap snapshot;
    GKDataBaseInfo info;
    EXPECT_EQ(storer.getDatabaseInfo(info, snapshot), 0);
    EXPECT_TRUE(info.isEmpty());
}

TEST_F(GKModelStorerTest, FileThatCannotBeOpenedIsReportedAndNothingIsWritten)
{
    fill(model);
    GKModelStorer storer;
    storer.setModel(model, {});
    const QString file = path(QStringLiteral("missing/folder/project.vrx"));
    EXPECT_FALSE(storer.store(file, false, QString()));
    EXPECT_FALSE(QFile::exists(file));
    QString extra;
    EXPECT_EQ(storer.restore(file, extra, true), 0u);
}

TEST_F(GKModelStorerTest, SavingKeepsThePreviousFileAsBackup)
{
    fill(model);
    const QString file = store(model, QStringLiteral("project.vrx"));
    const QByteArray first = readFile(file);
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".old")));
    model->setName(QStringLiteral("Renamed"));
    store(model, QStringLiteral("project.vrx"));
    EXPECT_EQ(readFile(file + QStringLiteral(".old")), first);
    EXPECT_NE(readFile(file), first);
    GKModel* target = readerModel();
    ASSERT_EQ(openWithModel(target, readFile(file)), 0);
    EXPECT_EQ(target->getName(), QStringLiteral("Renamed"));
}

TEST_F(GKModelStorerTest, DeviceThatFailsWhileWritingLeavesTheOldFileAsItWas)
{
    fill(model);
    const QString file = store(model, QStringLiteral("project.vrx"));
    const QByteArray before = readFile(file);
    GKFolder* group = model->getRootFolder()->findFolder(QStringLiteral("TEST::items"));
    for (int i = 0; i < 400; ++i) {
        GKObject* item = model->newObject(QStringLiteral("GKStreamItem"));
        item->setName(QStringLiteral("padding item number %1 with a long name").arg(i));
        group->append(item);
    }
    model->setStatus(GKObject::eModified);

    GKModelStorer storer;
    storer.setModel(model, {});
    bool stored = true;
    {
        // Room for the backup copy, not for the new project.
        FileSizeLimit limit(rlim_t(before.size() + 512));
        stored = storer.store(file, false, QString());
    }
    EXPECT_FALSE(stored);
    EXPECT_EQ(readFile(file), before);
    EXPECT_EQ(readFile(file + QStringLiteral(".old")), before);
    // Nothing reads as saved that is not on disk.
    EXPECT_EQ(model->getStatus(), GKObject::eModified);
    EXPECT_EQ(model->getCatalog()
                  .find(QStringLiteral("padding item number 7 with a long name"),
                      model->getType(QStringLiteral("GKStreamItem")))
                  ->getStatus(),
        GKObject::eNew);
    EXPECT_GE(errorCount(model->getLog()), 1);
    // No temporary file is left behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(GKModelStorerTest, ResetIdsNumbersFromTenAndKeepsTheObjectsInMemory)
{
    fill(model);
    QMap<QString, unsigned int> idsBefore;
    for (const GKCatalog::ObjectMap& objects : model->getCatalog().getObjects()) {
        for (GKObject* object : objects)
            idsBefore.insert(object->getType()->getName() + object->getName(), object->getId());
    }
    const QString file = store(model, QStringLiteral("compact.vrx"), true);
    for (const GKCatalog::ObjectMap& objects : model->getCatalog().getObjects()) {
        for (GKObject* object : objects)
            EXPECT_EQ(object->getId(), idsBefore.value(object->getType()->getName() + object->getName()));
    }

    GKModel* target = readerModel();
    ASSERT_EQ(openWithModel(target, readFile(file)), 0);
    QVector<unsigned int> read;
    for (const GKCatalog::ObjectMap& objects : target->getCatalog().getObjects()) {
        for (GKObject* object : objects) {
            // The marking mode and style made again on opening take new ids after the others.
            if (!withoutRecord(object) || object->getId() < 10 + model->getCatalog().size())
                read.append(object->getId());
        }
    }
    std::sort(read.begin(), read.end());
    ASSERT_EQ(read.size(), int(model->getCatalog().size()));
    for (int i = 0; i < read.size(); ++i)
        EXPECT_EQ(read.at(i), unsigned(10 + i));
    // References follow the new numbering.
    GKObject* last = target->getCatalog().find(
        QStringLiteral("item 4 <&> \"quoted\""), target->getType(QStringLiteral("GKStreamItem")));
    ASSERT_NE(last, nullptr);
    GKObject* partner = last->getDataValueObject(column(target, "GKStreamItem::partner"));
    ASSERT_NE(partner, nullptr);
    EXPECT_EQ(partner->getName(), QStringLiteral("item 3 <&> \"quoted\""));
}

TEST_F(GKModelStorerTest, StorerRefusesWhatItCannotRead)
{
    fill(model);
    const QByteArray good = readFile(store(model, QStringLiteral("good.vrx")));
    auto withVersion = [&](quint32 version) {
        QByteArray bytes = good;
        qToBigEndian(version, bytes.data() + 4);
        return bytes;
    };
    QByteArray newer = good;
    qToBigEndian(quint32(6100001), newer.data() + flagOffset(good) - 4);
    QByteArray wrongMagic = good;
    wrongMagic[3] = 0;
    struct Case
    {
        const char* what;
        QByteArray bytes;
        int code;
    };
    // Layouts before records with sizes are refused rather than misread.
    const Case cases[] = {
        { "wrong magic", wrongMagic, 1 },
        { "format 1012", withVersion(1012), 3 },
        { "old layout 1007", withVersion(1007), 4 },
        { "old layout 1002", withVersion(1002), 4 },
        { "software one above this release", newer, 3 },
        { "cut short", good.left(good.size() - 40), 2 },
        { "header only", good.left(flagOffset(good) + 1), 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GKModel* target = readerModel();
        EXPECT_EQ(restoreWithStorer(target, c.bytes), c.code);
        EXPECT_FALSE(target->isOnRestore());
    }
}

TEST_F(GKModelStorerTest, CompressedFileIsOneBlockAfterTheFlag)
{
    fill(model);
    const QByteArray good
        = readFile(store(model, QStringLiteral("plain.vrx"), false, QStringLiteral("after")));
    const int flag = flagOffset(good);
    ASSERT_EQ(good.at(flag), 0);

    QByteArray packed = good.left(flag + 1);
    packed[flag] = 1;
    {
        QDataStream out(&packed, QIODevice::Append);
        out << qCompress(good.mid(flag + 1));
    }
    GKModel* target = readerModel();
    const QString file = path(QStringLiteral("packed.vrx"));
    ASSERT_TRUE(writeFile(file, packed));
    GKModelStorer storer;
    storer.setModel(target, {});
    QString extra;
    EXPECT_EQ(storer.restore(file, extra, true), 6100000u);
    EXPECT_EQ(extra, QStringLiteral("after"));
    expectSameObjects(model, target);

    // A block that announces more than its bytes can hold is refused before anything is allocated for it.
    QByteArray lying = good.left(flag + 1);
    lying[flag] = 1;
    {
        QDataStream out(&lying, QIODevice::Append);
        out << (QByteArray::fromHex("7ffffff0") + QByteArray(100, 'z'));
    }
    GKModel* other = readerModel();
    EXPECT_EQ(restoreWithStorer(other, lying), int(GKModel::fatalErrorInRestore));
}

TEST_F(GKModelStorerTest, SetUpRunsOnTheCallingThreadCentroidsFirst)
{
    auto prepare = [](GKModel* target) {
        target->getType(QStringLiteral("GKCentroid"))->setFactory(&makeRecorder);
        target->registerType(QStringLiteral("GKRecorded"), QStringLiteral("GKObject"))
            ->setFactory(&makeRecorder);
    };
    prepare(model);
    fill(model);
    for (int i = 0; i < 6; ++i)
        model->newObject(QString::fromLatin1(i % 3 == 0 ? "GKCentroid" : "GKRecorded"));
    const QString file = store(model, QStringLiteral("recorded.vrx"));

    GKModel* target = readerModel();
    prepare(target);
    GKRecorder::calls().clear();
    GKModelStorer storer;
    storer.setModel(target, {});
    QString extra;
    ASSERT_EQ(storer.restore(file, extra, true), 6100000u);
    const QVector<QPair<QString, QThread*>> calls = GKRecorder::calls();
    ASSERT_EQ(calls.size(), 6);
    EXPECT_EQ(calls.at(0).first, QStringLiteral("GKCentroid"));
    EXPECT_EQ(calls.at(1).first, QStringLiteral("GKCentroid"));
    for (const auto& call : calls)
        EXPECT_EQ(call.second, QThread::currentThread());
}

TEST_F(GKModelStorerTest, MergeAddsTheFileAndClearsTheRestoringMarkOnFailure)
{
    GKModel* source = newModel();
    addProjectTypes(source);
    fill(source);
    const QString file = store(source, QStringLiteral("other.vrx"));
    fill(model);
    GKFolder* root = model->getRootFolder();
    const unsigned int before = recordedObjects(model);

    GKModelStorer storer;
    storer.setModel(model, {});
    EXPECT_EQ(storer.merge(file, GKDataStream::eMergeAll), 6100000u);
    EXPECT_FALSE(model->isOnRestore());
    EXPECT_EQ(model->getRootFolder(), root);
    EXPECT_EQ(recordedObjects(model), before + recordedObjects(source));

    const QString notAProject = path(QStringLiteral("text.vrx"));
    ASSERT_TRUE(writeFile(notAProject, QByteArray("just some text, no project")));
    EXPECT_THROW(storer.merge(notAProject, GKDataStream::eMergeNew), int);
    EXPECT_FALSE(model->isOnRestore());
    EXPECT_EQ(storer.merge(path(QStringLiteral("none.vrx")), GKDataStream::eMergeAll), 0u);
}

TEST_F(GKModelStorerTest, BaseProjectIsKeptAsRecordsWithoutTouchingTheModel)
{
    fill(model);
    const QString file = store(model, QStringLiteral("base.vrx"));
    GKModel* target = readerModel();
    target->setUID(QStringLiteral("{mine}"));
    GKModelStorer storer;
    storer.setModel(target, {});
    ASSERT_TRUE(storer.restoreBase(file));
    EXPECT_EQ(target->getUID(), QStringLiteral("{mine}"));
    EXPECT_TRUE(storer.getDataForPluginsAfterRestore().isEmpty());
    EXPECT_EQ(target->getCatalog().size(target->getType(QStringLiteral("GKStreamItem"))), 0u);
    int items = 0;
    for (const GKModelStorer::GKModelRestorerObj& record : storer.getRecords()) {
        EXPECT_EQ(record.object, nullptr);
        EXPECT_FALSE(record.data.isEmpty());
        if (record.type == target->getType(QStringLiteral("GKStreamItem")))
            ++items;
    }
    EXPECT_EQ(items, 5);
    EXPECT_FALSE(storer.restoreBase(path(QStringLiteral("none.vrx"))));
}

TEST_F(GKModelStorerTest, ObjectsStoredAreThoseOfTheRevisionAndNoTemporaryOnes)
{
    GKObject* plain = model->newObject(QStringLiteral("GKStreamItem"));
    GKObject* temporary = model->newObject(QStringLiteral("GKStreamItem"));
    temporary->setTemporal(true);
    GKModelStorer storer;
    EXPECT_TRUE(storer.storeObjectInThisStream(plain));
    EXPECT_FALSE(storer.storeObjectInThisStream(temporary));
    EXPECT_FALSE(storer.storeObjectInThisStream(nullptr));
    storer.setRevisionMode(true);
    EXPECT_FALSE(storer.storeObjectInThisStream(plain));
    plain->setInARevision(true);
    EXPECT_TRUE(storer.storeObjectInThisStream(plain));
}
