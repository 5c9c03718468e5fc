#include "kernel/commands/shapes/GKBezierCurveCutCmd.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKSystem.h"
#include "kernel/geometry/GKBezierCurve.h"
#include "kernel/tests/geometry/BezierCurveTestSupport.h"

#include <cmath>
#include <memory>

namespace {
using Kind = GKBezierCurve::GKBezierCurveType;
const Kind L = GKBezierCurve::eSegment;
const Kind C = GKBezierCurve::eCubic;

// Planar distance from p to the densely sampled curve.
double distanceToCurve(const GKBezierCurve& curve, const GKPoint& p)
{
    GKPoints sampled;
    curve.calculatePolyline(sampled, 400, false);
    return sampled.distToPoint2D(p);
}
} // namespace

class GKBezierCurveCutCmdTest : public BezierCurveModelTest
{
protected:
    void SetUp() override
    {
        BezierCurveModelTest::SetUp();
        if (HasFatalFailure())
            return;
        curve = newCurve();
        ASSERT_NE(curve, nullptr);
        // A line from (20, 0) to (10, 0), then a quarter circle of radius 10 to (0, 10), with heights.
        const double k = 0.5522847498 * 10.0;
        GKPoints points;
        for (const GKPoint& p : { GKPoint(20, 0, 2), GKPoint(10, 0, 4), GKPoint(10, k, 4), GKPoint(k, 10, 4),
                                  GKPoint(0, 10, 8) })
            points.append(p);
        curve->setPoints(points);
        curve->setSegments({ L, C });
        original = std::make_unique<GKBezierCurve>();
        original->setCurve(*curve);
    }

    GKBezierCurve* curve = nullptr;
    std::unique_ptr<GKBezierCurve> original;
};

TEST_F(GKBezierCurveCutCmdTest, CutInsideACubicKeepsTheShapeAndUndoes)
{
    // The diagonal y = x crosses the arc at 45 degrees.
    std::unique_ptr<GKGeoObjectCutCmd> command(curve->getCutCmd(GKPoint(0, 0, 0), GKPoint(20, 20, 0), false));
    auto* cut = dynamic_cast<GKBezierCurveCutCmd*>(command.get());
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->getSegmentIndex(), 1);

    cut->doit();
    cut->setDone(true);
    auto* right = dynamic_cast<GKBezierCurve*>(cut->getRightPiece());
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->getType(), curveType);
    EXPECT_EQ(model->getCatalog().find(right->getId()), right);
    EXPECT_EQ(curve->getSegments(), QVector<Kind>({ L, C }));
    EXPECT_EQ(right->getSegments(), QVector<Kind>({ C }));
    EXPECT_EQ(curve->nbPoints(), 5u);
    EXPECT_EQ(right->nbPoints(), 4u);
    // Both parts meet at the crossing and follow the original curve.
    const GKPoint joint = curve->getPoints().last();
    EXPECT_EQ(right->getPoint(0), joint);
    EXPECT_NEAR(joint.x, joint.y, 1e-3);
    EXPECT_NEAR(std::hypot(joint.x, joint.y), 10.0, 0.01);
    EXPECT_GT(joint.z, 4.0);
    EXPECT_LT(joint.z, 8.0);
    for (const GKBezierCurve* part : { static_cast<const GKBezierCurve*>(curve), static_cast<const GKBezierCurve*>(right) }) {
        GKPoints sampled;
        part->calculatePolyline(sampled, 50, false);
        for (const GKPoint& p : sampled)
            EXPECT_LT(distanceToCurve(*original, p), 0.01);
    }
    EXPECT_NEAR(curve->length2D(200) + right->length2D(200), original->length2D(200), 0.01);

    cut->undoit();
    cut->setDone(false);
    EXPECT_EQ(curve->getSegments(), original->getSegments());
    EXPECT_EQ(curve->getPoints(), original->getPoints());
    EXPECT_EQ(model->getCatalog().find(right->getId()), nullptr);

    cut->doit();
    cut->setDone(true);
    EXPECT_EQ(cut->getRightPiece(), right);
    EXPECT_EQ(curve->getSegments(), QVector<Kind>({ L, C }));
    EXPECT_EQ(right->getSegments(), QVector<Kind>({ C }));
}

TEST_F(GKBezierCurveCutCmdTest, CutAtAJointKeepsBothSegmentsWhole)
{
    // The vertical x = 10 meets the curve where the line ends and the arc starts.
    std::unique_ptr<GKGeoObjectCutCmd> command(curve->getCutCmd(GKPoint(10, -5, 0), GKPoint(10, 0, 0), false));
    auto* cut = dynamic_cast<GKBezierCurveCutCmd*>(command.get());
    ASSERT_NE(cut, nullptr);
    cut->doit();
    cut->setDone(true);
    auto* right = dynamic_cast<GKBezierCurve*>(cut->getRightPiece());
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(curve->getSegments(), QVector<Kind>({ L }));
    EXPECT_EQ(curve->nbPoints(), 2u);
    EXPECT_EQ(right->getSegments(), QVector<Kind>({ C }));
    const std::unique_ptr<GKBezierCurve> arc(original->getSegment(1));
    EXPECT_EQ(right->getPoints(), arc->getPoints());
}

TEST_F(GKBezierCurveCutCmdTest, CutsThatCannotBeMadeAreRefused)
{
    // A line that misses the curve.
    EXPECT_EQ(curve->getCutCmd(GKPoint(100, 100, 0), GKPoint(110, 100, 0), false), nullptr);
    // Through the very start: one part would be empty.
    EXPECT_EQ(curve->getCutCmd(GKPoint(20, -5, 0), GKPoint(20, 5, 0), false), nullptr);

    GKBezierCurveCutCmd beyond;
    beyond.setCut(GKPoint(15, 0, 0), GKPoint(15, 0, 0), 5);
    EXPECT_FALSE(beyond.init(curve, GKPoint(), GKPoint(), false));
    GKPolyline plain;
    GKBezierCurveCutCmd notACurve;
    notACurve.setCut(GKPoint(15, 0, 0), GKPoint(15, 0, 0), 0);
    EXPECT_FALSE(notACurve.init(&plain, GKPoint(), GKPoint(), false));
}
