// Texture sizes: the next power of two.
#include "gui/views/GNextPowerOfTwo.h"

#include <gtest/gtest.h>

TEST(GNextPowerOfTwoTest, PowersStayOtherValuesGrowToTheNextOne)
{
    const struct
    {
        int value;
        int expected;
    } cases[] = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 4 }, { 1024, 1024 }, { 1025, 2048 },
        { 1 << 30, 1 << 30 }, { -5, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(GNextPowerOfTwo(c.value), c.expected) << c.value;
}
