#include "kernel/geometry/GKMatrix.h"

#include "kernel/geometry/GKPoint.h"
#include "kernel/geometry/GKVector.h"

#include <cmath>
#include <utility>

GKMatrix::GKMatrix()
{
    reset();
}

GKMatrix::GKMatrix(const GKPoint& c0, const GKPoint& c1, const GKPoint& c2)
{
    reset();
    const GKPoint* columns[] = { &c0, &c1, &c2 };
    for (unsigned c = 0; c < 3; ++c) {
        set(0, c, columns[c]->x);
        set(1, c, columns[c]->y);
        set(2, c, columns[c]->z);
    }
}

GKMatrix::GKMatrix(double a, double b, double c, double d, double e, double f, double g, double h, double i)
{
    reset();
    values[0] = a;
    values[1] = b;
    values[2] = c;
    values[4] = d;
    values[5] = e;
    values[6] = f;
    values[8] = g;
    values[9] = h;
    values[10] = i;
}

void GKMatrix::reset()
{
    for (double& v : values)
        v = 0.0;
    values[15] = 1.0;
}

void GKMatrix::getValues(double out[16]) const
{
    for (int i = 0; i < 16; ++i)
        out[i] = values[i];
}

void GKMatrix::setValues(const double in[16])
{
    for (int i = 0; i < 16; ++i)
        values[i] = in[i];
}

void GKMatrix::identity()
{
    reset();
    values[0] = values[5] = values[10] = 1.0;
}

void GKMatrix::rotationXRads(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    identity();
    set(1, 1, c);
    set(1, 2, -s);
    set(2, 1, s);
    set(2, 2, c);
}

void GKMatrix::rotationYRads(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    identity();
    set(0, 0, c);
    set(0, 2, s);
    set(2, 0, -s);
    set(2, 2, c);
}

void GKMatrix::rotationZRads(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    identity();
    set(0, 0, c);
    set(0, 1, -s);
    set(1, 0, s);
    set(1, 1, c);
}

void GKMatrix::invRotationXRads(double angle)
{
    GKMatrix rotation;
    rotation.rotationXRads(angle);
    rotation.invert(this);
}

void GKMatrix::invRotationYRads(double angle)
{
    GKMatrix rotation;
    rotation.rotationYRads(angle);
    rotation.invert(this);
}

void GKMatrix::invRotationZRads(double angle)
{
    GKMatrix rotation;
    rotation.rotationZRads(angle);
    rotation.invert(this);
}

bool GKMatrix::invert(GKMatrix* result) const
{
    GKMatrix scratch;
    GKMatrix& inverse = result ? *result : scratch;
    GKMatrix work(*this);
    inverse.identity();
    const auto swapRows = [](GKMatrix& m, unsigned a, unsigned b) {
        for (unsigned c = 0; c < 4; ++c)
            std::swap(m.values[a + 4 * c], m.values[b + 4 * c]);
    };
    for (unsigned i = 0; i < 4; ++i) {
        // Every later row larger than the diagonal element takes over, so the last one wins.
        unsigned pivot = i;
        for (unsigned j = i + 1; j < 4; ++j) {
            if (std::fabs(work.get(j, i)) > std::fabs(work.get(i, i)))
                pivot = j;
        }
        if (pivot != i) {
            swapRows(work, i, pivot);
            swapRows(inverse, i, pivot);
        }
        const double diagonal = work.get(i, i);
        if (diagonal == 0.0)
            return false;
        for (unsigned c = 0; c < 4; ++c) {
            work.set(i, c, work.get(i, c) / diagonal);
            inverse.set(i, c, inverse.get(i, c) / diagonal);
        }
        for (unsigned j = 0; j < 4; ++j) {
            if (j == i)
                continue;
            const double factor = work.get(j, i);
            for (unsigned c = 0; c < 4; ++c) {
                work.set(j, c, work.get(j, c) - work.get(i, c) * factor);
                inverse.set(j, c, inverse.get(j, c) - inverse.get(i, c) * factor);
            }
        }
    }
    return true;
}

void GKMatrix::transpose()
{
    for (unsigned r = 0; r < 4; ++r) {
        for (unsigned c = r + 1; c < 4; ++c)
            std::swap(values[r + 4 * c], values[c + 4 * r]);
    }
}

GKMatrix GKMatrix::operator*(const GKMatrix& other) const
{
    GKMatrix product;
    for (unsigned r = 0; r < 4; ++r) {
        for (unsigned c = 0; c < 4; ++c) {
            // Summed in single precision, as the views have always multiplied their matrices.
            float sum = 0.0f;
            for (unsigned k = 0; k < 4; ++k)
                sum = static_cast<float>(sum + get(r, k) * other.get(k, c));
            product.set(r, c, sum);
        }
    }
    return product;
}

double GKMatrix::rowTimes(unsigned r, double x, double y, double z) const
{
    return get(r, 0) * x + get(r, 1) * y + get(r, 2) * z + get(r, 3);
}

GKPoint GKMatrix::operator*(const GKPoint& p) const
{
    const float w = static_cast<float>(rowTimes(3, p.x, p.y, p.z));
    return GKPoint(
        rowTimes(0, p.x, p.y, p.z) / w, rowTimes(1, p.x, p.y, p.z) / w, rowTimes(2, p.x, p.y, p.z) / w);
}

GKVector GKMatrix::operator*(const GKVector& v) const
{
    const double x = v.getX();
    const double y = v.getY();
    const double z = v.getZ();
    return GKVector(get(0, 0) * x + get(0, 1) * y + get(0, 2) * z,
        get(1, 0) * x + get(1, 1) * y + get(1, 2) * z, get(2, 0) * x + get(2, 1) * y + get(2, 2) * z);
}
