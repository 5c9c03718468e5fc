#include "simlibs/basecontainers/RAZeziObject.h"

#include <QDebug>

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

// The debug channel, for messages printed before a host installs its own function.
int debugOutput(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length < 0) {
        va_end(args);
        return length;
    }
    std::vector<char> text(static_cast<size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    // The messages end in their own line breaks.
    QByteArray line(text.data(), length);
    while (line.endsWith('\n'))
        line.chop(1);
    qDebug().noquote() << QString::fromLatin1(line);
    return length;
}

} // namespace

GIOutputFunction giprint = debugOutput;

const double GI_PI = 3.14159265358979323846;

void GISetOutputFunction(GIOutputFunction function)
{
    giprint = function ? function : debugOutput;
}

RAZeziObject::~RAZeziObject() = default;
