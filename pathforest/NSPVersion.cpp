#include "pathforest/NSPVersion.h"

const char* NSPLibraryVersion()
{
    return "6.1.1";
}
