#include "kernel/storage/GKModelLockFile.h"

GKModelLockFile::GKModelLockFile() = default;
GKModelLockFile::~GKModelLockFile() = default;
