#include "kernel/core/GKLog.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

TEST(GKLogTest, EntriesKeepKindOrderAndAnnounceEachOne)
{
    GKLog log;
    QSignalSpy spy(&log, &GKLog::changed);
    log.addWarning("w");
    log.addText("");
    log.addError("e");
    log.addInfo("i");

    ASSERT_EQ(log.getEntries().size(), 4);
    const GKLogEntry::GKLogEntryType kinds[] = {GKLogEntry::eWarning, GKLogEntry::eText,
                                                GKLogEntry::eError, GKLogEntry::eInfo};
    const char* texts[] = {"w", "", "e", "i"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(log.getEntries()[i]->getType(), kinds[i]);
        EXPECT_EQ(log.getEntries()[i]->getText(), QString(texts[i]));
    }
    ASSERT_EQ(spy.count(), 4);
    EXPECT_EQ(spy.at(1).at(1).toString(), QString());
}

TEST(GKLogTest, DefaultEntryIsInformationNow)
{
    GKLogEntry entry;
    EXPECT_EQ(entry.getType(), GKLogEntry::eInfo);
    EXPECT_LE(qAbs(entry.getTime().secsTo(QDateTime::currentDateTime())), 2);
}
