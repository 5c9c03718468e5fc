#include "microkernel/run/YXKTimeText.h"

#include <cstdio>
#include <cstring>

namespace {

bool twoDigits(const char* p, int& value)
{
    if (p[0] < '0' || p[0] > '9' || p[1] < '0' || p[1] > '9')
        return false;
    value = (p[0] - '0') * 10 + (p[1] - '0');
    return true;
}

} // namespace

bool YXKTimeText::parse(const char* text, std::size_t capacity, int& seconds)
{
    if (!text || capacity < 8)
        return false;
    const std::size_t length = strnlen(text, capacity);
    if (length != 8)
        return false;
    int hours = 0;
    int minutes = 0;
    int secs = 0;
    if (!twoDigits(text, hours) || text[2] != ':' || !twoDigits(text + 3, minutes) || text[5] != ':'
        || !twoDigits(text + 6, secs) || minutes > 59 || secs > 59)
        return false;
    seconds = hours * 3600 + minutes * 60 + secs;
    return true;
}

std::string YXKTimeText::format(double seconds)
{
    const long total = seconds > 0.0 ? static_cast<long>(seconds) : 0;
    char buffer[32];
    const long s = total % 60;
    std::snprintf(buffer, sizeof buffer, s < 10 ? "%02ld:%02ld:0%1ld" : "%02ld:%02ld:%2ld", total / 3600,
        (total / 60) % 60, s);
    return buffer;
}

void YXKTimeText::copy(char* buffer, std::size_t capacity, const char* text, std::size_t textCapacity)
{
    if (!buffer || capacity == 0)
        return;
    const std::size_t length = text ? strnlen(text, textCapacity) : 0;
    const std::size_t kept = length < capacity ? length : capacity - 1;
    if (kept)
        std::memcpy(buffer, text, kept);
    buffer[kept] = '\0';
}
