// Facts about the computer.
#include "kernel/core/GKComputerInfo.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

TEST(GKComputerInfoTest, AnswersAreUsable)
{
    EXPECT_FALSE(GKComputerInfo::computerName().isEmpty());
    EXPECT_FALSE(GKComputerInfo::userName().isEmpty());
    const QRegularExpression dotted("^\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$");
    EXPECT_TRUE(dotted.match(GKComputerInfo::address()).hasMatch()) << qPrintable(GKComputerInfo::address());
    EXPECT_FALSE(GKComputerInfo::operatingSystemFamily().isEmpty());
    EXPECT_EQ(GKComputerInfo::numberOfBits(), int(sizeof(void*) * 8));
    EXPECT_GE(GKComputerInfo::numberOfCores(), 1);
    EXPECT_GT(GKComputerInfo::installedRAM(), 0);
    EXPECT_GT(GKComputerInfo::availableRAM(), 0);
    EXPECT_LE(GKComputerInfo::availableRAM(), GKComputerInfo::installedRAM());
}
