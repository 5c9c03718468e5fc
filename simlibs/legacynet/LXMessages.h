#pragma once
// Texts of the old network format library's message codes (1 … 1000).

#include "simlibs/legacynet/legacynet_export.h"

/// The text of a code, in one library buffer that the next call overwrites. Every code has a
/// text; codes without a message of their own read "Error code %d".
LEGACYNET_EXPORT const char* LXGetMessage(int code);
