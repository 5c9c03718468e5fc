// The kernel's free helper functions.
#include "kernel/core/GKKernelUtils.h"
#include "kernel/scenario/GKTimeDuration.h"

#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QTemporaryDir>
#include <QTime>

#include <gtest/gtest.h>

#include <limits>

TEST(GKKernelUtilsTest, NotANumberOrInfinite)
{
    EXPECT_TRUE(gkisnan(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_TRUE(gkisnan(std::numeric_limits<double>::infinity()));
    EXPECT_TRUE(gkisnan(-std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(gkisnan(0.0));
    EXPECT_FALSE(gkisnan(std::numeric_limits<double>::max()));
}

TEST(GKKernelUtilsTest, TimesAsSecondsAndText)
{
    unsigned int milliseconds = 0;
    const QTime time(1, 2, 3, 450);
    EXPECT_EQ(GKTimeToSeconds(time, &milliseconds), 3723u);
    EXPECT_EQ(milliseconds, 450u);
    EXPECT_EQ(GKTimeToSeconds(time), 3723u);
    EXPECT_DOUBLE_EQ(GKTimeToSecondsDouble(time), 3723.45);

    milliseconds = 0;
    const GKTimeDuration duration(1, 2, 3, 450);
    EXPECT_EQ(GKTimeToSeconds(duration, &milliseconds), 3723u);
    EXPECT_EQ(milliseconds, 450u);
    EXPECT_DOUBLE_EQ(GKTimeToSecondsDouble(duration), 3723.45);
    // Durations run past a day.
    EXPECT_DOUBLE_EQ(GKTimeToSecondsDouble(GKTimeDuration(30, 0, 1, 0)), 108001.0);

    EXPECT_EQ(GKTimeToString(1, 2, 3), "01:02:03");
    EXPECT_EQ(GKTimeToString(10, 20, 30), "10:20:30");
    EXPECT_EQ(GKTimeToString(9, 0, 59), "09:00:59");
    EXPECT_EQ(GKTimeToString(123, 5, 5), "123:05:05");
}

TEST(GKKernelUtilsTest, Strings)
{
    struct Case {
        int from;
        int to;
        const char* expected;
    };
    const Case cases[] = {{1, 99, "bcde"}, {-1, 2, ""}, {3, 2, ""}, {0, 0, "a"}, {4, 4, "e"}, {5, 9, ""}, {0, 4, "abcde"}};
    for (const Case& c : cases)
        EXPECT_EQ(GKSubstring("abcde", c.from, c.to), c.expected) << c.from << " " << c.to;

    EXPECT_EQ(GKSubstituteAmp("a & b &amp; c"), "a &amp; b &amp;amp; c");
    EXPECT_EQ(GKMakeReadableFileName("/data/nets/net.vrx", 0), "net.vrx");
    EXPECT_EQ(GKMakeReadableFileName("/data/nets/net.vrx", -1), "net.vrx - /data/nets");
    EXPECT_EQ(GKMakeReadableFileName("/data/nets/net.vrx", 3), "net.vrx - ");
}

TEST(GKKernelUtilsTest, FindWidgetWalksUpTheParents)
{
    QObject top;
    top.setObjectName("GGui");
    QObject middle(&top);
    QObject leaf(&middle);
    EXPECT_EQ(GKFindWidget(&leaf, "GGui"), &top);
    EXPECT_EQ(GKFindWidget(&top, "GGui"), &top);
    EXPECT_EQ(GKFindWidget(&leaf, "Other"), nullptr);
    EXPECT_EQ(GKFindWidget(nullptr, "GGui"), nullptr);
}

TEST(GKKernelUtilsTest, CopyAndTemporaryFiles)
{
    QTemporaryDir folder;
    const QString source = folder.path() + "/source.txt";
    const QString target = folder.path() + "/target.txt";
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("new");
    }
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old contents");
    }
    EXPECT_TRUE(GKCopyFile(source, target));
    QFile copied(target);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), "new");
    EXPECT_FALSE(GKCopyFile(folder.path() + "/missing.txt", folder.path() + "/other.txt"));

    const QString first = GKGetTempFileName();
    const QString second = GKGetTempFileName();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_NE(first, second);
    EXPECT_TRUE(QFileInfo(first).fileName().startsWith("vrx"));
    EXPECT_TRUE(QFileInfo::exists(first));
    EXPECT_EQ(QFileInfo(first).size(), 0);
    QFile::remove(first);
    QFile::remove(second);
}

TEST(GKKernelUtilsTest, ProcessMemoryAndDataSources)
{
    // The working set of a running test program is well above a megabyte.
    EXPECT_GT(GKGetMemoryInfo(), 1024u * 1024u);
    // The data-source list may be empty but must come back.
    const QStringList sources = GKGetDataSourcesList();
    for (const QString& name : sources)
        EXPECT_FALSE(name.isEmpty());
}
