#include "microkernel/model/QKIError.h"

#include "microkernel/run/KernelMessages.h"
#include "simlibs/legacynet/LXMessages.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

void QKIError::Reset()
{
    text_.clear();
    code_ = 0;
}

void QKIError::record(const QString& text)
{
    PrintKernelWarning(text);
    text_ += text + QLatin1Char('\n');
}

void QKIError::Add(const QString& text, int code)
{
    code_ = code;
    if (code != 0)
        record(text);
}

void QKIError::Add(int code, const char* format, ...)
{
    code_ = code;
    if (code <= 0)
        return;
    if (code <= 1000) {
        const char* text = LXGetMessage(code);
        record(QString::fromLatin1(text ? text : ""));
        return;
    }
    if (!format)
        return;
    // The expansion is bounded: a longer text is cut, never written past the buffer.
    std::vector<char> buffer(std::strlen(format) + 1024 + 1);
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
    va_end(arguments);
    record(QString::fromLatin1(buffer.data()));
}
