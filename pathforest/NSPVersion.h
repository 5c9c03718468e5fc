#pragma once
// Version of the shortest-path library and of the path-forest file layout it writes.

#include "pathforest/pathforest_export.h"

/// Layout version written at the head of every path-forest file.
constexpr unsigned int NSPForestFileVersion = 1002;

PATHFOREST_EXPORT const char* NSPLibraryVersion();
