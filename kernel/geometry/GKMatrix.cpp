#include "kernel/geometry/GKMatrix.h"

GKMatrix::GKMatrix()
{
    reset();
}

void GKMatrix::reset()
{
    for (double& v : values)
        v = 0.0;
    values[15] = 1.0;
}

void GKMatrix::identity()
{
    reset();
    values[0] = values[5] = values[10] = 1.0;
}
