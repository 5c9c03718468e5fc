#pragma once
// The kernel's messages by code: 1 … 1000 of the old network format library, 1001 … 2000
// errors and from 2001 warnings of the kernel, all printed through `giprint`.

#include "microkernel/yxkernel_export.h"

class QString;

/// Prints the message of the code formatted with the further arguments and returns the code,
/// so that a caller can return it as its own error; code 0 prints nothing.
YXKERNEL_EXPORT int PrintKernelMessage(int code, ...);
/// Prints a ready text as "WARNING - %s\n".
YXKERNEL_EXPORT void PrintKernelWarning(const QString& text);
/// Prints a ready text as "ERROR - %s\n".
YXKERNEL_EXPORT void PrintKernelError(const QString& text);
/// Formats into a 4096-character buffer (a longer text is cut) and prints it as a warning.
YXKERNEL_EXPORT void PrintFormattedKernelWarning(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
/// The format of a kernel code (from 1001), or null when the table has none.
YXKERNEL_EXPORT const char* KernelMessageFormat(int code);
/// The text of the last message formatted from the kernel's table.
YXKERNEL_EXPORT QString CurrentKernelMessage();
