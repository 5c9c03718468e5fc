#pragma once
// What the kernel and its extensions print through `giprint`, kept for the run tests to read.

#include "simlibs/basecontainers/RAZeziObject.h"

#include <cstdarg>
#include <cstdio>
#include <string>

/// Everything printed since the last `clear` while `capturePrinted` is installed.
inline std::string& printedText()
{
    static std::string text;
    return text;
}

inline int capturePrinted(const char* format, ...)
{
    char line[4096];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    printedText() += line;
    return length;
}

/// Keeps what is printed from now on until `GISetOutputFunction(nullptr)`.
inline void startCapturingPrinted()
{
    printedText().clear();
    GISetOutputFunction(&capturePrinted);
}
