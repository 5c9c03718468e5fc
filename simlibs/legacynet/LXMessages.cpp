#include "simlibs/legacynet/LXMessages.h"

#include <cstdio>
#include <cstring>

namespace {

struct Message
{
    int code;
    const char* text;
};

// Codes 11 to 14 name the variable being read; no file is open here, so the name is empty.
const Message kMessages[] = {
    { 4, "Opening the file \n%s" },
    { 5, "Attempt to open an already open file" },
    { 6, "Closing the file \n%s" },
    { 11, "Conversion error in variable '%s'" },
    { 12, "Out of range in variable '%s'" },
    { 13, "Reading the variable '%s'" },
    { 14, "Too long string in variable '%s'" },
    { 25, "There is already an open network" },
    { 502, "The object does not comply with integrity requirements" },
    { 506, "Allocating memory" },
    { 666, "File corrupted or Not a TULVEX Network" },
};

char buffer[1024];

} // namespace

const char* LXGetMessage(int code)
{
    for (const Message& message : kMessages) {
        if (message.code != code)
            continue;
        if (std::strstr(message.text, "%s"))
            std::snprintf(buffer, sizeof buffer, message.text, "");
        else
            std::snprintf(buffer, sizeof buffer, "%s", message.text);
        return buffer;
    }
    std::snprintf(buffer, sizeof buffer, "Error code %d", code);
    return buffer;
}
