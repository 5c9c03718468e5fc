#pragma once
// Point builders and assertions shared by the geometry tests.

#include "kernel/geometry/GKPoint.h"
#include "kernel/geometry/GKPoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

inline GKPoints pts(std::initializer_list<GKPoint> list)
{
    GKPoints points;
    for (const GKPoint& p : list)
        points.append(p);
    return points;
}

/// (0,0,0), (10,0,0), (10,10,0): two segments of length 10 turning left.
inline GKPoints corner()
{
    return pts({ { 0, 0, 0 }, { 10, 0, 0 }, { 10, 10, 0 } });
}

inline ::testing::AssertionResult pointNear(const GKPoint& actual, const GKPoint& expected, double tol)
{
    if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol
        && std::fabs(actual.z - expected.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "got (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected (" << expected.x
        << ", " << expected.y << ", " << expected.z << ") within " << tol;
}

inline ::testing::AssertionResult samePoints(const GKPoints& actual, const GKPoints& expected, double tol = 1e-9)
{
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << "size " << actual.size() << ", expected " << expected.size();
    for (int i = 0; i < actual.size(); ++i) {
        const ::testing::AssertionResult r = pointNear(actual.at(i), expected.at(i), tol);
        if (!r)
            return ::testing::AssertionFailure() << "point " << i << ": " << r.message();
    }
    return ::testing::AssertionSuccess();
}

#define EXPECT_POINT_NEAR(actual, expected, tol) EXPECT_TRUE(pointNear((actual), (expected), (tol)))
#define EXPECT_POINTS(actual, ...) EXPECT_TRUE(samePoints((actual), pts(__VA_ARGS__)))
