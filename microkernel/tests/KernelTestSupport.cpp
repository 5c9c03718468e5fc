#include "KernelTestSupport.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

int capture(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::vector<char> buffer(static_cast<size_t>(length > 0 ? length : 0) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, again);
    va_end(again);
    printed() += buffer.data();
    return length;
}

} // namespace

std::string& printed()
{
    static std::string text;
    return text;
}

void KernelTest::SetUp()
{
    YXKModel::deleteModel();
    YXKModel::getModel()->initModel();
    printed().clear();
    GISetOutputFunction(capture);
}

void KernelTest::TearDown()
{
    GISetOutputFunction(nullptr);
    YXKModel::deleteModel();
}
