#pragma once
// 4 × 4 transformation matrix of doubles, held column by column as OpenGL does.

#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKMatrix
{
public:
    /// All elements 0 except (3, 3) = 1; this is not the identity.
    GKMatrix();

    /// Element (row, column), stored at row + 4·column; no bounds check.
    double get(unsigned row, unsigned column) const { return values[row + 4 * column]; }
    void set(unsigned row, unsigned column, double value) { values[row + 4 * column] = value; }
    void identity();

private:
    void reset();

    double values[16];
};
