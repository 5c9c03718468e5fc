#pragma once
// Fixture for cameras and floors: the scene types registered, the 3D preferences defined, and a model
// whose world is the box (0, 0, 0)-(100, 100, 0) held by two points of a layer.

#include "kernel/scene/GK3DSystem.h"
#include "kernel/scene/GKCamera.h"
#include "kernel/tests/geometry/LayerTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

class CameraTest : public LayerTest
{
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        ensure("GKCamera", "GKDPoint", 1000);
        ensure("GKFloor", "GKGeoObject", 1000);
        keepObjectsOnModel();
        GK3DSystem::get3DSystem().init();
        layer = newLayer();
        geo().add(layer, newPoint(0, 0, 0));
        geo().add(layer, newPoint(100, 100, 0));
    }

    /// A camera of the model at p looking at c with up u, in the layer.
    GKCamera* camera(const GKPoint& p, const GKPoint& c, const GKVector& u = GKVector(0, 0, 1),
        GKCamera::GKCameraType kind = GKCamera::eFreeCamera)
    {
        auto* made = create<GKCamera>("GKCamera");
        made->initPars(p.x, p.y, p.z, c.x, c.y, c.z, u.getX(), u.getY(), u.getZ());
        made->setCameraType(kind);
        geo().add(layer, made);
        return made;
    }

    static void expectNear(
        const GKPoint& actual, const GKPoint& expected, const char* what, double tolerance = 1e-6)
    {
        EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
        EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
        EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
    }

    static void expectNear(
        const GKVector& actual, const GKVector& expected, const char* what, double tolerance = 1e-6)
    {
        EXPECT_NEAR(actual.getX(), expected.getX(), tolerance) << what;
        EXPECT_NEAR(actual.getY(), expected.getY(), tolerance) << what;
        EXPECT_NEAR(actual.getZ(), expected.getZ(), tolerance) << what;
    }

    GKLayer* layer = nullptr;
};
