#include "kernel/geometry/GKMatrix.h"
#include "kernel/geometry/GKVector.h"
#include "kernel/tests/geometry/GeometryTestUtils.h"

#include <gtest/gtest.h>

#include <QtMath>

#include <cmath>

namespace {
void expectMatrixNear(const GKMatrix& actual, const GKMatrix& expected, double tol)
{
    for (unsigned r = 0; r < 4; ++r) {
        for (unsigned c = 0; c < 4; ++c)
            EXPECT_NEAR(actual.get(r, c), expected.get(r, c), tol) << "element (" << r << ", " << c << ")";
    }
}

GKMatrix fromRows(const double rows[4][4])
{
    GKMatrix m;
    for (unsigned r = 0; r < 4; ++r) {
        for (unsigned c = 0; c < 4; ++c)
            m.set(r, c, rows[r][c]);
    }
    return m;
}
} // namespace

TEST(GKMatrixTest, ConstructionAndColumnMajorStorage)
{
    double values[16];
    GKMatrix().getValues(values);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(values[i], i == 15 ? 1.0 : 0.0) << i;

    const GKMatrix columns(GKPoint(1, 2, 3), GKPoint(4, 5, 6), GKPoint(7, 8, 9));
    const GKMatrix nine(1, 2, 3, 4, 5, 6, 7, 8, 9);
    for (const GKMatrix* m : { &columns, &nine }) {
        m->getValues(values);
        const double expected[16] = { 1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 0, 0, 0, 1 };
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(values[i], expected[i]) << i;
        EXPECT_EQ(m->get(1, 0), 2.0);
        EXPECT_EQ(m->get(0, 1), 4.0);
    }

    // The translation lies in storage positions 12 to 14.
    GKMatrix translation;
    translation.identity();
    translation.set(0, 3, 10);
    translation.getValues(values);
    EXPECT_EQ(values[12], 10.0);
    double loaded[16];
    for (int i = 0; i < 16; ++i)
        loaded[i] = i * 0.5;
    GKMatrix copy;
    copy.setValues(loaded);
    EXPECT_EQ(copy.get(2, 3), 7.0);
}

TEST(GKMatrixTest, PointsAndVectors)
{
    const GKPoint p(3, -4, 5);
    EXPECT_EQ(GKMatrix() * p, GKPoint(0, 0, 0));
    GKMatrix identity;
    identity.identity();
    EXPECT_EQ(identity * p, p);

    GKMatrix turn;
    turn.rotationZRads(M_PI / 2);
    EXPECT_POINT_NEAR(turn * GKPoint(1, 0, 0), GKPoint(0, 1, 0), 1e-12);

    // Translation applies to points but not to vectors; w divides points only.
    GKMatrix moveAndScale;
    moveAndScale.identity();
    moveAndScale.set(0, 3, 10);
    moveAndScale.set(3, 3, 2);
    EXPECT_POINT_NEAR(moveAndScale * GKPoint(2, 4, 6), GKPoint(6, 2, 3), 1e-12);
    const GKVector v = moveAndScale * GKVector(2, 4, 6);
    EXPECT_EQ(v.getX(), 2.0);
    EXPECT_EQ(v.getY(), 4.0);
    EXPECT_EQ(v.getZ(), 6.0);
    const GKVector turned = turn * GKVector(0, 2, 1);
    EXPECT_NEAR(turned.getX(), -2.0, 1e-12);
    EXPECT_NEAR(turned.getY(), 0.0, 1e-12);
    EXPECT_EQ(turned.getZ(), 1.0);
}

TEST(GKMatrixTest, RotationsAboutEachAxis)
{
    const double a = 0.3;
    const double c = std::cos(a);
    const double s = std::sin(a);
    GKMatrix m;
    m.rotationXRads(a);
    const double aboutX[4][4] = { { 1, 0, 0, 0 }, { 0, c, -s, 0 }, { 0, s, c, 0 }, { 0, 0, 0, 1 } };
    expectMatrixNear(m, fromRows(aboutX), 0);
    m.rotationYRads(a);
    const double aboutY[4][4] = { { c, 0, s, 0 }, { 0, 1, 0, 0 }, { -s, 0, c, 0 }, { 0, 0, 0, 1 } };
    expectMatrixNear(m, fromRows(aboutY), 0);
    m.rotationZRads(a);
    const double aboutZ[4][4] = { { c, -s, 0, 0 }, { s, c, 0, 0 }, { 0, 0, 1, 0 }, { 0, 0, 0, 1 } };
    expectMatrixNear(m, fromRows(aboutZ), 0);

    GKMatrix inverse;
    GKMatrix opposite;
    inverse.invRotationXRads(a);
    opposite.rotationXRads(-a);
    expectMatrixNear(inverse, opposite, 1e-12);
    inverse.invRotationYRads(a);
    opposite.rotationYRads(-a);
    expectMatrixNear(inverse, opposite, 1e-12);
    inverse.invRotationZRads(a);
    opposite.rotationZRads(-a);
    expectMatrixNear(inverse, opposite, 1e-12);
}

TEST(GKMatrixTest, InvertNeedsPivotingAndRejectsSingularMatrices)
{
    // A zero on the diagonal forces a row swap.
    const double rows[4][4] = { { 0, 2, 0, 1 }, { 1, 0, 0, 2 }, { 0, 0, 4, 3 }, { 0, 0, 0, 1 } };
    const GKMatrix m = fromRows(rows);
    GKMatrix inverse;
    ASSERT_TRUE(m.invert(&inverse));
    GKMatrix identity;
    identity.identity();
    expectMatrixNear(m * inverse, identity, 1e-6);
    // Without a result the answer still tells whether the matrix can be inverted.
    EXPECT_TRUE(m.invert(nullptr));

    GKMatrix zeroColumn(m);
    for (unsigned r = 0; r < 4; ++r)
        zeroColumn.set(r, 1, 0);
    EXPECT_FALSE(zeroColumn.invert(&inverse));
    EXPECT_FALSE(GKMatrix(1, 2, 3, 2, 4, 6, 0, 0, 1).invert(&inverse));

    // Inverting into itself works on a copy.
    GKMatrix self = m;
    ASSERT_TRUE(self.invert(&self));
    expectMatrixNear(self * m, identity, 1e-6);
}

TEST(GKMatrixTest, TransposeAndProduct)
{
    double values[16];
    for (int i = 0; i < 16; ++i)
        values[i] = i;
    GKMatrix m;
    m.setValues(values);
    GKMatrix t = m;
    t.transpose();
    for (unsigned r = 0; r < 4; ++r) {
        for (unsigned c = 0; c < 4; ++c)
            EXPECT_EQ(t.get(r, c), m.get(c, r));
    }

    GKMatrix x;
    x.rotationXRads(0.4);
    GKMatrix z;
    z.rotationZRads(0.7);
    const GKPoint p(1, 2, 3);
    // (x · z) p = x (z p): the product applies its right factor first.
    EXPECT_POINT_NEAR((x * z) * p, x * (z * p), 1e-6);

    // Elements are summed in single precision: digits beyond it are lost.
    GKMatrix big;
    big.identity();
    big.set(0, 0, 16777217.0);
    GKMatrix identity;
    identity.identity();
    const GKMatrix product = big * identity;
    EXPECT_EQ(product.get(0, 0), 16777216.0);
    EXPECT_EQ(product.get(1, 1), 1.0);
}
