// The process-wide output hook.
#include "simlibs/basecontainers/RAZeziObject.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

std::string captured;

int capture(const char* format, ...)
{
    char buffer[256];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    captured += buffer;
    return length;
}

} // namespace

TEST(GIOutputTest, HookReplacesTheDebugChannelAndNullPutsItBack)
{
    ASSERT_NE(giprint, nullptr); // the debug channel until a host sets its own
    EXPECT_GT(giprint("%s\n", "to the debug channel"), 0);

    captured.clear();
    GISetOutputFunction(capture);
    giprint("%d %s", 3, "%s kept as text");
    EXPECT_EQ(captured, "3 %s kept as text");

    GISetOutputFunction(nullptr);
    EXPECT_NE(giprint, capture);
    EXPECT_NE(giprint, nullptr);
    EXPECT_DOUBLE_EQ(GI_PI, 3.14159265358979323846);
}
