#include "simlibs/legacynet/LXDatabase.h"

#include <atomic>

namespace {
std::atomic<bool> oracleLogging { true };
} // namespace

bool LXIsEnableOracleLogging()
{
    return oracleLogging.load();
}

void LXEnableOracleLogging(bool on)
{
    oracleLogging.store(on);
}
