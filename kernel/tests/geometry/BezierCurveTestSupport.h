#pragma once
// Fixture for tests of Bézier curves in a model: the curve type and its super types, and curves made by the factory.

#include "kernel/core/GKObject.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKBezierCurve.h"
#include "kernel/tests/support/VemoraModelTest.h"

class BezierCurveModelTest : public VemoraModelTest
{
protected:
    void SetUp() override
    {
        VemoraModelTest::SetUp();
        ASSERT_NE(model, nullptr);
        type("GKGeoObject");
        type("GKPolyline", "GKGeoObject");
        curveType = type("GKBezierCurve", "GKPolyline");
        GKObject::clearColumnsCache();
    }

    GKBezierCurve* newCurve()
    {
        return dynamic_cast<GKBezierCurve*>(GKSystem::newObject(curveType, model, -1, true));
    }

    GKType* curveType = nullptr;
};
