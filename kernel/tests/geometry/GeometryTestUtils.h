#pragma once
// Assertions shared by the geometry tests.

#include "kernel/geometry/GKPoint.h"

#include <gtest/gtest.h>

#include <cmath>

inline ::testing::AssertionResult pointNear(const GKPoint& actual, const GKPoint& expected, double tol)
{
    if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol
        && std::fabs(actual.z - expected.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "got (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected (" << expected.x
        << ", " << expected.y << ", " << expected.z << ") within " << tol;
}

#define EXPECT_POINT_NEAR(actual, expected, tol) EXPECT_TRUE(pointNear((actual), (expected), (tol)))
