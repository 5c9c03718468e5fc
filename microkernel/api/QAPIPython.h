#pragma once
// The Python side of the extensions: importing a Python file, its entry-point wrappers, the
// module `_QAPI` and the reports of a Python error. Python's headers stay inside its source.

#include "microkernel/yxkernel_export.h"

class YXExtension;

/// Imports the extension's file and makes its wrappers, then registers them (which calls its
/// QAPILoad); false, with the reports printed, when the file or an entry point is wrong.
bool LoadPythonExtension(YXExtension& extension);
/// Releases the callables the extension's wrappers hold.
void ReleasePythonExtension(YXExtension& extension);
/// The next Python load registers `_QAPI` again.
void ForgetQAPIModule();
/// Registers the built-in module `_QAPI` in the running interpreter; false when that fails.
YXKERNEL_EXPORT bool init_QAPI();
/// Prints the pending Python error as "Python Error (type): value" through the output hook.
YXKERNEL_EXPORT void PrintPythonError();
/// Adds the pending Python error, as "Python Error (type): value", to the system log.
YXKERNEL_EXPORT void LogPythonError();
