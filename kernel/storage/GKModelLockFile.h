#pragma once
// The lock file of an open project, held by its model.

#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKModelLockFile
{
public:
    GKModelLockFile();
    ~GKModelLockFile();
};
