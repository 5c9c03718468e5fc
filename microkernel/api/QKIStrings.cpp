// The API's string functions: printing, narrow and wide copies.

#include "microkernel/api/QKIApi.h"

#include "simlibs/basecontainers/RAZeziObject.h"

#include <cstddef>

namespace {

size_t wideLength(const unsigned short* text)
{
    size_t n = 0;
    while (text[n])
        ++n;
    return n;
}

} // namespace

int QKIPrintString(const char* text)
{
    // The text is an argument, never the format.
    giprint("%s\n", text ? text : "(null)");
    return 0;
}

void QKIPrintAsUNICODEString(const unsigned short* text)
{
    if (!text)
        return;
    char* narrow = QKIConvertToAsciiString(const_cast<unsigned short*>(text), false, nullptr);
    giprint("%s", narrow);
    delete[] narrow;
}

char* QKIConvertToAsciiString(unsigned short* text, bool deleteInput, bool* anyNonAscii)
{
    if (anyNonAscii)
        *anyNonAscii = false;
    if (!text)
        return nullptr;
    const size_t n = wideLength(text);
    char* narrow = new char[n + 1];
    for (size_t i = 0; i < n; ++i) {
        narrow[i] = static_cast<char>(text[i] & 0x7F);
        if (text[i] > 0x7F && anyNonAscii)
            *anyNonAscii = true;
    }
    narrow[n] = '\0';
    if (deleteInput)
        delete[] text;
    return narrow;
}

unsigned short* QKIConvertFromAsciiString(const char* text)
{
    if (!text)
        return nullptr;
    size_t n = 0;
    while (text[n])
        ++n;
    unsigned short* wide = new unsigned short[n + 1];
    // Each byte is one Latin-1 character: bytes from 0x80 stay below 0x100.
    for (size_t i = 0; i < n; ++i)
        wide[i] = static_cast<unsigned char>(text[i]);
    wide[n] = 0;
    return wide;
}

void QKIDeleteUNICODEString(unsigned short* text)
{
    delete[] text;
}
