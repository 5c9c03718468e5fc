// The lock file beside a project: read when the project opens, read again when it is saved.
#include "fuzz/FuzzTarget.h"

#include "kernel/storage/GKModelLockFile.h"

namespace {
int fuzzLockFile(const std::uint8_t* data, std::size_t size)
{
    const QString lockName = vemoraFuzzWriteFile("locked.vrx.lck", data, size);
    const QString projectName = lockName.left(lockName.size() - 4);
    GKModelLockFile lock;
    lock.readLock(projectName);
    lock.rereadLock(projectName);
    return 0;
}
} // namespace

VEMORA_FUZZ_TARGET(lock_file, fuzzLockFile);
