#pragma once
// Reads Truevision TGA pictures (24 and 32 bits, plain or run-length encoded) into OpenGL-ready pixels.

#include "kernel/vrxkernel_export.h"

#include <QString>

class VRXKERNEL_EXPORT GKTGALoader
{
public:
    /// Whether the file's complete suffix (all after the first dot of its name) is "tga", in any case.
    static bool isTGA(const QString& path);
    /// The pixels in red-green-blue(-alpha) order, bottom row first, allocated with new[] for the caller to
    /// delete[]; null for a file that cannot be read or a kind that is not supported.
    static unsigned char* load(const QString& path, int& width, int& height, int& bitsPerPixel);
};
