// The project lock file: what it holds, reading it back, rereading, breaking and removing it.
#include "kernel/storage/GKModelLockFile.h"

#include "kernel/core/GKSystem.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

class GKModelLockFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        project = folder.filePath("net.vrx");
        lockName = project + ".lck";
    }

    void writeRaw(const QByteArray& content) const
    {
        QFile file(lockName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    QByteArray readRaw() const
    {
        QFile file(lockName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    /// A lock object that has read a well-formed lock of "anna" on "ws-7".
    GKModelLockFile annasLock()
    {
        writeRaw("anna\tws-7\t2011-03-04T05:06:07");
        GKModelLockFile lock;
        lock.readLock(project);
        return lock;
    }

    QTemporaryDir folder;
    QString project;
    QString lockName;
};

const QDateTime annasTime(QDate(2011, 3, 4), QTime(5, 6, 7));

} // namespace

TEST_F(GKModelLockFileTest, WritingHoldsUserTabComputerTabIsoTimeWithoutLineEnd)
{
    const GKSystem& system = GKSystem::getSystem();
    ASSERT_FALSE(system.getUserName().isEmpty());

    GKModelLockFile lock;
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    lock.writeLockFile(project);

    ASSERT_TRUE(QFile::exists(lockName));
    EXPECT_TRUE(lock.isLocked());
    EXPECT_FALSE(lock.lockBroken());
    EXPECT_EQ(lock.getUserName(), system.getUserName());
    EXPECT_EQ(lock.getComputerName(), system.getComputerName());
    EXPECT_GE(lock.getLockTime(), before);
    EXPECT_LE(lock.getLockTime(), QDateTime::currentDateTime());

    const QString text = QString::fromLocal8Bit(readRaw());
    const QStringList parts = text.split('\t');
    ASSERT_EQ(parts.size(), 3) << qPrintable(text);
    EXPECT_EQ(parts.at(0), system.getUserName());
    EXPECT_EQ(parts.at(1), system.getComputerName());
    // Local time, seconds, no zone.
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$").match(parts.at(2)).hasMatch())
        << qPrintable(parts.at(2));
    EXPECT_EQ(parts.at(2), lock.getLockTime().toString(Qt::ISODate));
    EXPECT_FALSE(text.endsWith('\n'));

    // Another object reading the file learns the same user, computer and time.
    GKModelLockFile reader;
    reader.readLock(project);
    EXPECT_TRUE(reader.isLocked());
    EXPECT_EQ(reader.getUserName(), lock.getUserName());
    EXPECT_EQ(reader.getComputerName(), lock.getComputerName());
    EXPECT_EQ(reader.getLockTime().toString(Qt::ISODate), parts.at(2));
}

TEST_F(GKModelLockFileTest, WritingOverwritesAnOldLock)
{
    writeRaw("someone\telse\t2000-01-01T00:00:00 and a long tail\nsecond line");
    GKModelLockFile lock;
    lock.writeLockFile(project);
    const QStringList parts = QString::fromLocal8Bit(readRaw()).split('\t');
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts.at(0), GKSystem::getSystem().getUserName());
}

TEST_F(GKModelLockFileTest, AFolderThatCannotHoldTheLockChangesNothing)
{
    GKModelLockFile lock = annasLock();
    lock.writeLockFile(folder.filePath("missing/net.vrx"));
    EXPECT_FALSE(QFile::exists(folder.filePath("missing/net.vrx.lck")));
    EXPECT_TRUE(lock.isLocked());
    EXPECT_EQ(lock.getUserName(), QString("anna"));
    EXPECT_EQ(lock.getComputerName(), QString("ws-7"));
    EXPECT_EQ(lock.getLockTime(), annasTime);

    GKModelLockFile fresh;
    fresh.writeLockFile(folder.filePath("missing/net.vrx"));
    EXPECT_FALSE(fresh.isLocked());
    EXPECT_TRUE(fresh.getUserName().isEmpty());
    EXPECT_TRUE(fresh.getLockTime().isNull());
}

TEST_F(GKModelLockFileTest, ReadingTakesTheFirstThreePartsOfTheFirstLine)
{
    struct Case
    {
        const char* content;
        const char* user;
        const char* computer;
        bool validTime;
    };
    const Case cases[] = {
        { "anna\tws-7\t2011-03-04T05:06:07", "anna", "ws-7", true },
        { "anna\tws-7\t2011-03-04T05:06:07\n", "anna", "ws-7", true },
        { "anna\tws-7\t2011-03-04T05:06:07\textra\tparts", "anna", "ws-7", true },
        { "anna\tws-7\t2011-03-04T05:06:07\nbob\tws-8\t2012-01-01T00:00:00", "anna", "ws-7", true },
        // Empty parts are kept, not skipped.
        { "\t\t2011-03-04T05:06:07", "", "", true },
        { "anna\tws-7\tnot a time", "anna", "ws-7", false },
        { "anna\tws-7\t", "anna", "ws-7", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        writeRaw(c.content);
        GKModelLockFile lock;
        lock.readLock(project);
        EXPECT_TRUE(lock.isLocked());
        EXPECT_EQ(lock.getUserName(), QString(c.user));
        EXPECT_EQ(lock.getComputerName(), QString(c.computer));
        EXPECT_EQ(lock.getLockTime().isValid(), c.validTime);
        if (c.validTime) {
            EXPECT_EQ(lock.getLockTime(), annasTime);
        }
        EXPECT_FALSE(lock.lockBroken());
    }
}

TEST_F(GKModelLockFileTest, AMalformedLockStillLocksAndKeepsWhatWasRead)
{
    const QByteArray longLine(100000, 'x');
    const QByteArray malformed[] = {
        "bob\tws-8",
        "",
        "\n\n\n",
        QByteArray("\0\xff\xfe\x01\x02garbage", 10),
        longLine + "\tws-8\t2012-01-01T00:00:00",
    };
    for (const QByteArray& content : malformed) {
        SCOPED_TRACE(content.left(20).toHex().constData());
        GKModelLockFile lock = annasLock();
        writeRaw(content);
        lock.readLock(project);
        EXPECT_TRUE(lock.isLocked());
        EXPECT_EQ(lock.getUserName(), QString("anna"));
        EXPECT_EQ(lock.getComputerName(), QString("ws-7"));
        EXPECT_EQ(lock.getLockTime(), annasTime);

        GKModelLockFile fresh;
        fresh.readLock(project);
        EXPECT_TRUE(fresh.isLocked());
        EXPECT_TRUE(fresh.getUserName().isEmpty());
    }
}

TEST_F(GKModelLockFileTest, NoReadableLockFileChangesNothing)
{
    GKModelLockFile lock;
    lock.readLock(project);
    EXPECT_FALSE(lock.isLocked());
    EXPECT_TRUE(lock.getUserName().isEmpty());
    EXPECT_TRUE(lock.getLockTime().isNull());

    // A folder in the lock file's place cannot be read as a lock.
    ASSERT_TRUE(QDir(folder.path()).mkdir("net.vrx.lck"));
    lock.readLock(project);
    EXPECT_FALSE(lock.isLocked());
    EXPECT_TRUE(lock.getUserName().isEmpty());
}

TEST_F(GKModelLockFileTest, RereadingTellsWhetherSomeoneElseTookTheLockOver)
{
    GKModelLockFile own;
    own.writeLockFile(project);
    own.rereadLock(project);
    EXPECT_FALSE(own.lockBroken());
    EXPECT_EQ(own.getNewLockUserName(), own.getUserName());
    EXPECT_EQ(own.getNewComputerName(), own.getComputerName());
    EXPECT_EQ(own.getNewLockTime().toString(Qt::ISODate), own.getLockTime().toString(Qt::ISODate));

    // Someone else broke the lock and wrote their own.
    writeRaw("bob\tws-8\t2012-01-01T10:00:00");
    own.rereadLock(project);
    EXPECT_TRUE(own.lockBroken());
    EXPECT_EQ(own.getNewLockUserName(), QString("bob"));
    EXPECT_EQ(own.getNewComputerName(), QString("ws-8"));
    EXPECT_EQ(own.getNewLockTime(), QDateTime(QDate(2012, 1, 1), QTime(10, 0)));
    // The lock as first known stays.
    EXPECT_EQ(own.getUserName(), GKSystem::getSystem().getUserName());

    // Once broken, always broken.
    own.writeLockFile(project);
    own.rereadLock(project);
    EXPECT_TRUE(own.lockBroken());
}

TEST_F(GKModelLockFileTest, RereadingAVanishedOrMalformedLockBreaksIt)
{
    {
        GKModelLockFile lock = annasLock();
        ASSERT_TRUE(QFile::remove(lockName));
        lock.rereadLock(project);
        EXPECT_TRUE(lock.lockBroken());
        EXPECT_TRUE(lock.getNewLockUserName().isEmpty());
    }
    {
        GKModelLockFile lock = annasLock();
        writeRaw("anna");
        lock.rereadLock(project);
        EXPECT_TRUE(lock.lockBroken());
    }
    {
        // The same user from another computer is still the same lock holder.
        GKModelLockFile lock = annasLock();
        writeRaw("anna\tws-9\t2011-03-04T05:06:07");
        lock.rereadLock(project);
        EXPECT_FALSE(lock.lockBroken());
        EXPECT_EQ(lock.getNewComputerName(), QString("ws-9"));
    }
}

TEST_F(GKModelLockFileTest, UnlockingRemovesTheFileAndIsHarmlessWithoutOne)
{
    GKModelLockFile fresh;
    fresh.unlock();

    GKModelLockFile lock;
    lock.writeLockFile(project);
    ASSERT_TRUE(QFile::exists(lockName));
    lock.unlock();
    EXPECT_FALSE(QFile::exists(lockName));
    lock.unlock();
    EXPECT_FALSE(QFile::exists(lockName));
    EXPECT_TRUE(QFile::exists(folder.path()));
}

TEST_F(GKModelLockFileTest, ReadOnlyFlagAndCopiesAreValues)
{
    GKModelLockFile lock = annasLock();
    EXPECT_FALSE(lock.isReadOnly());
    lock.setReadOnly(true);

    GKModelLockFile copy(lock);
    EXPECT_TRUE(copy.isReadOnly());
    EXPECT_EQ(copy.getUserName(), QString("anna"));
    lock.setReadOnly(false);
    EXPECT_TRUE(copy.isReadOnly());

    // The copy knows the same file name.
    copy.unlock();
    EXPECT_FALSE(QFile::exists(lockName));
}
