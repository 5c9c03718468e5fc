#include "kernel/geometry/GKCoordinateTranslator.h"
#include "kernel/tests/geometry/GeometryTestUtils.h"
#include "kernel/tests/support/VemoraModelTest.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

// Expected UTM values come from the Krüger series on WGS 84; PROJ agrees to well under a centimetre
// this close to the central meridian.
namespace {
constexpr double metreTolerance = 0.01;
constexpr double degreeTolerance = 1e-7;
} // namespace

// The translator keeps a reference to its model and asks the model's geo model for the UTM
// defaults, so each test gets a fresh model whose geo model starts from the defaults of a new one.
class GKCoordinateTranslatorTest : public VemoraModelTest
{
};

#define TEST_MODEL() (*model)

TEST_F(GKCoordinateTranslatorTest, FeetAreScaledAndMetresKept)
{
    GKCoordinateTranslator translator(TEST_MODEL());
    EXPECT_POINT_NEAR(translator.toMeters(eGKSizeFeet, GKPoint(10, 20, 5)), GKPoint(3.048, 6.096, 5), 1e-12);
    for (GKSizeUnits units : { eGKSizeMeters, eGKSizePixels, GKSizeUnits(3) })
        EXPECT_EQ(translator.toMeters(units, GKPoint(10, 20, 5)), GKPoint(10, 20, 5)) << units;
}

TEST_F(GKCoordinateTranslatorTest, FirstZoneMadeBecomesTheDefaultForLaterPoints)
{
    GKCoordinateTranslator translator(TEST_MODEL());
    // Longitude −3 lies on the central meridian of zone 30; z is never changed.
    EXPECT_POINT_NEAR(translator.toMeters(eGKSizeDegrees, GKPoint(-3, 40, 12)),
        GKPoint(500000, 4427757.2187, 12), metreTolerance);
    // Longitude 10 belongs to zone 32 but is projected in zone 30, far east of its meridian.
    EXPECT_POINT_NEAR(translator.toMeters(eGKSizeDegrees, GKPoint(10, 40, 0)),
        GKPoint(1611288.855, 4509563.562, 0), metreTolerance);
    // The geo model's default zone and hemisphere became zone 30 north: zone 0 now means that.
    EXPECT_POINT_NEAR(translator.toDegrees(GKPoint(500000, 4427757.2187, 3), 0, false, QString()),
        GKPoint(-3, 40, 3), degreeTolerance);
}

TEST_F(GKCoordinateTranslatorTest, LatitudeDecidesTheHemisphere)
{
    GKCoordinateTranslator translator(TEST_MODEL());
    // The south has a false northing of 10,000 km.
    EXPECT_POINT_NEAR(translator.toMeters(eGKSizeDegrees, GKPoint(-3, -0.5, 0)),
        GKPoint(500000, 9944734.963, 0), metreTolerance);
    EXPECT_POINT_NEAR(
        translator.toMeters(eGKSizeDegrees, GKPoint(-3, 0, 0)), GKPoint(500000, 0, 0), metreTolerance);
    EXPECT_POINT_NEAR(translator.toDegrees(GKPoint(500000, 9944734.963, 0), 30, false, QString()),
        GKPoint(-3, -0.5, 0), degreeTolerance);
}

TEST_F(GKCoordinateTranslatorTest, PointsWithoutAZoneComeBackUnchanged)
{
    GKCoordinateTranslator translator(TEST_MODEL());
    // Longitude 180 gives zone 61; a NaN longitude gives none.
    EXPECT_EQ(translator.toMeters(eGKSizeDegrees, GKPoint(180, 10, 1)), GKPoint(180, 10, 1));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const GKPoint unknown = translator.toMeters(eGKSizeDegrees, GKPoint(nan, 10, 1));
    EXPECT_TRUE(std::isnan(unknown.x));
    EXPECT_EQ(unknown.y, 10.0);
    for (int zone : { 61, -1, -30 })
        EXPECT_EQ(translator.toDegrees(GKPoint(500000, 0, 0), zone, true, QString()), GKPoint(500000, 0, 0))
            << zone;

    // Nothing was made, so the next point still takes the zone of its own longitude (31).
    EXPECT_POINT_NEAR(translator.toMeters(eGKSizeDegrees, GKPoint(2, 45, 0)),
        GKPoint(421184.697, 4983436.768, 0), metreTolerance);
}

TEST_F(GKCoordinateTranslatorTest, ZoneZeroUsesTheGeoModelDefault)
{
    GKCoordinateTranslator translator(TEST_MODEL());
    // A new geo model's default is zone 1 north, whose central meridian is −177.
    EXPECT_POINT_NEAR(translator.toDegrees(GKPoint(500000, 0, 0), 0, false, QString()), GKPoint(-177, 0, 0),
        degreeTolerance);
}

TEST_F(GKCoordinateTranslatorTest, CoordinateSystemFalseOriginReplacesTheUTMOne)
{
    GKCoordinateTranslator translator(TEST_MODEL());
    const QString grid = QStringLiteral(
        "PROJCS[\"Test_Grid\",GEOGCS[\"GCS_WGS_1984\",DATUM[\"D_WGS_1984\",SPHEROID[\"WGS_1984\",6378137.0,"
        "298.257223563]],PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]],"
        "PROJECTION[\"Transverse_Mercator\"],PARAMETER[\"False_Easting\",600000.0],"
        "PARAMETER[\"False_Northing\",100000.0],PARAMETER[\"Central_Meridian\",-3.0],"
        "PARAMETER[\"Scale_Factor\",0.9996],PARAMETER[\"Latitude_Of_Origin\",0.0],UNIT[\"Meter\",1.0]]");
    EXPECT_POINT_NEAR(translator.toDegrees(GKPoint(600000, 4527757.2187, 0), 30, true, grid),
        GKPoint(-3, 40, 0), degreeTolerance);
    // The zone's record is kept: another name is not looked at again.
    EXPECT_POINT_NEAR(
        translator.toDegrees(GKPoint(600000, 4527757.2187, 0), 30, true, QStringLiteral("WGS84")),
        GKPoint(-3, 40, 0), degreeTolerance);

    // Neither a known name nor a description, or a geographic system: the standard false origin.
    EXPECT_POINT_NEAR(translator.toDegrees(GKPoint(500000, 0, 0), 31, true, QStringLiteral("no such system")),
        GKPoint(3, 0, 0), degreeTolerance);
    EXPECT_POINT_NEAR(translator.toDegrees(GKPoint(500000, 0, 0), 32, true, QStringLiteral("WGS84")),
        GKPoint(9, 0, 0), degreeTolerance);
}

TEST_F(GKCoordinateTranslatorTest, CopiesShareTheirTransformations)
{
    auto original = std::make_unique<GKCoordinateTranslator>(TEST_MODEL());
    original->toMeters(eGKSizeDegrees, GKPoint(-3, 40, 0));
    const GKCoordinateTranslator copy(*original);
    original.reset();
    // The copy keeps the default zone 30 and a working record after the original is gone.
    GKCoordinateTranslator user(copy);
    EXPECT_POINT_NEAR(user.toMeters(eGKSizeDegrees, GKPoint(10, 40, 0)), GKPoint(1611288.855, 4509563.562, 0),
        metreTolerance);
}
