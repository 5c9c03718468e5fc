#pragma once
// Process-wide manager of the 3D resources; here only what the start-up needs.

#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GK3DSystem
{
public:
    /// The instance, created on first use.
    static GK3DSystem& get3DSystem();
    /// Adds the "3D::General" preference group to the system preference definitions.
    void init();

private:
    GK3DSystem() = default;
};
