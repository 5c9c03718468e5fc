#pragma once
// 4 × 4 transformation matrix of doubles for 3D objects and views, held column by column as OpenGL does.

#include "kernel/vrxkernel_export.h"

class GKPoint;
class GKVector;

// Element (row r, column c) is stored at r + 4·c; points are column vectors, so the translation
// is at 12, 13 and 14 and the projective row at 3, 7, 11 and 15.
class VRXKERNEL_EXPORT GKMatrix
{
public:
    /// All elements 0 except (3, 3) = 1; this is not the identity.
    GKMatrix();
    /// Columns 0, 1 and 2 take the coordinates of c0, c1 and c2; the rest as the default.
    GKMatrix(const GKPoint& c0, const GKPoint& c1, const GKPoint& c2);
    /// The 3 × 3 part column by column: a, b, c form column 0, d, e, f column 1, g, h, i column 2.
    GKMatrix(double a, double b, double c, double d, double e, double f, double g, double h, double i);

    /// Element (row, column); no bounds check.
    double get(unsigned row, unsigned column) const { return values[row + 4 * column]; }
    void set(unsigned row, unsigned column, double value) { values[row + 4 * column] = value; }
    /// All sixteen elements in storage order.
    void getValues(double out[16]) const;
    void setValues(const double in[16]);
    void identity();

    /// The whole matrix becomes the rotation by angle (radians) about the axis.
    void rotationXRads(double angle);
    void rotationYRads(double angle);
    void rotationZRads(double angle);
    /// The whole matrix becomes the inverse of the rotation by angle about the axis.
    void invRotationXRads(double angle);
    void invRotationYRads(double angle);
    void invRotationZRads(double angle);

    /// Gauss–Jordan inverse into result; false for a singular matrix (result then holds partial work).
    bool invert(GKMatrix* result) const;
    void transpose();

    /// This × other, each element summed in single precision.
    GKMatrix operator*(const GKMatrix& other) const;
    /// The point transformed and divided by w (w held in single precision).
    GKPoint operator*(const GKPoint& p) const;
    /// The vector turned by the 3 × 3 part only: no translation, no division.
    GKVector operator*(const GKVector& v) const;

private:
    void reset();
    /// Row r of this matrix times the point (x, y, z, 1).
    double rowTimes(unsigned r, double x, double y, double z) const;

    double values[16];
};
