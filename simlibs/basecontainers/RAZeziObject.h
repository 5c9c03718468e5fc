#pragma once
// Root of every object the base containers hold, and the process-wide output hook they print through.

#include "simlibs/basecontainers/basecontainers_export.h"

/// A printf-like output function.
typedef int (*GIOutputFunction)(const char* format, ...);

/// The output hook. It starts on the debug channel and is replaced by `GISetOutputFunction`; outside
/// text must only ever be passed as the argument of "%s", never as the format.
extern BASECONTAINERS_EXPORT GIOutputFunction giprint;

/// Stores the function in `giprint`; null puts the debug channel back.
BASECONTAINERS_EXPORT void GISetOutputFunction(GIOutputFunction function);

extern BASECONTAINERS_EXPORT const double GI_PI;

class BASECONTAINERS_EXPORT RAZeziObject
{
public:
    RAZeziObject() = default;
    RAZeziObject(const RAZeziObject&) = default;
    RAZeziObject& operator=(const RAZeziObject&) = default;
    /// Containers delete their elements through this destructor.
    virtual ~RAZeziObject();
};
