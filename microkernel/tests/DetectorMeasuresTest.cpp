// The arithmetic of one detection cycle's measures, and the search for the vehicles that covered
// a detector within a step.
#include "DetectorFixture.h"

#include "microkernel/detection/CycleMeasure.h"
#include "microkernel/detection/DetectorMeasures.h"
#include "microkernel/detection/DetectorMeasuresManager.h"

#include <vector>

TEST(CycleMeasureTest, OccupiedSpansMergeOnlyWhenContiguous)
{
    CycleMeasureVehType joined;
    joined.AddOccupancy(2.0, 3.0, false);
    joined.AddOccupancy(3.0, 4.5, false);
    EXPECT_EQ(joined.GetNbIntervalsOccuped(), 1);
    EXPECT_DOUBLE_EQ(joined.GetIniTimeOccuped(0), 2.0);
    EXPECT_DOUBLE_EQ(joined.GetFinTimeOccuped(0), 4.5);
    EXPECT_DOUBLE_EQ(joined.GetOccupancy(), 2.5);

    CycleMeasureVehType apart;
    apart.AddOccupancy(2.0, 3.0, false);
    apart.AddOccupancy(3.001, 4.0, false);
    EXPECT_EQ(apart.GetNbIntervalsOccuped(), 2);
    EXPECT_EQ(apart.GetIniTimeOccuped(2), -3011);
    EXPECT_EQ(apart.GetFinTimeOccuped(-1), -3011);
}

TEST(CycleMeasureTest, QuarterSecondBits)
{
    struct Case
    {
        double ini;
        double fin;
        int bits;
    };
    for (const Case& c : { Case { 0.2, 0.6, 7 }, Case { 0.0, 0.25, 1 }, Case { 0.76, 1.0, 8 } }) {
        CycleMeasureVehType m;
        m.AddOccupancy(c.ini, c.fin, true);
        EXPECT_EQ(m.GetScootOccupancy(), c.bits) << c.ini << " " << c.fin;
    }
    CycleMeasureVehType off;
    off.AddOccupancy(0.2, 0.6, false);
    EXPECT_EQ(off.GetScootOccupancy(), 0);
}

TEST(CycleMeasureTest, MeansOfHeadwaySpeedAndDensity)
{
    CycleMeasureVehType m;
    m.count = 1;
    EXPECT_EQ(m.GetHeadway(), 0.0);
    EXPECT_EQ(m.GetSpeed(), 0.0 * 3.6);
    m.count = 3;
    m.AddHeadway(2.0);
    m.AddHeadway(4.0);
    EXPECT_DOUBLE_EQ(m.GetHeadway(), 3.0);

    CycleMeasureVehType d;
    d.count = 4;
    d.lengthSum = 18.0;
    d.speedSum = 40.0;
    d.AddOccupancy(0.0, 0.5, false);
    EXPECT_NEAR(d.GetDensity(2.0, 1.0), 76.923, 1e-3);
    EXPECT_DOUBLE_EQ(d.GetSpeed(), 36.0);
    CycleMeasureVehType empty;
    EXPECT_EQ(empty.GetDensity(2.0, 1.0), 0.0);
    EXPECT_EQ(empty.GetStaticInfEquippedVeh(0).report, -3011);
    EXPECT_EQ(empty.GetInfEquippedVeh(0).report, -3011);
}

TEST_F(DetectorTest, IntervalRecordsRoundTimesAndComeBackCleared)
{
    detector* d = addDetector(7, 1, 1);
    ASSERT_NE(d, nullptr);
    DetectorMeasures measures(d);
    measures.AddNewCycleMeasure(1);
    // Rounded to the millisecond, halves upwards.
    measures.AddOccupancy(0, 0.0025, 1.0004, 0, false);
    measures.AddOccupancy(0, 1.0006, 1.5, 0, false);
    const CycleMeasureVehType& slot = measures.GetCycleMeasure(0)->Slot(0);
    ASSERT_EQ(slot.GetNbIntervalsOccuped(), 2);
    EXPECT_DOUBLE_EQ(slot.GetIniTimeOccuped(0), 0.003);
    EXPECT_DOUBLE_EQ(slot.GetFinTimeOccuped(0), 1.0);
    EXPECT_DOUBLE_EQ(slot.GetIniTimeOccuped(1), 1.001);
    // An interval not kept, or a slot the record has not, takes nothing.
    measures.AddOccupancy(0, 0.0, 1.0, 1, false);
    measures.AddHeadway(3, 1.0, 0);
    measures.SetPresence(0, 0);
    EXPECT_TRUE(slot.GetPresence());

    measures.RemoveFirstCycleMeasure();
    EXPECT_EQ(measures.Size(), 0);
    EXPECT_EQ(measures.PoolSize(), 1);
    measures.AddNewCycleMeasure(1);
    EXPECT_EQ(measures.PoolSize(), 0);
    const CycleMeasureVehType& reused = measures.GetCycleMeasure(0)->Slot(0);
    EXPECT_EQ(reused.GetNbIntervalsOccuped(), 0);
    EXPECT_EQ(reused.GetOccupancy(), 0.0);
    EXPECT_FALSE(reused.GetPresence());
    EXPECT_EQ(reused.GetCount(), 0);
}

TEST_F(DetectorTest, EntryAndExitMomentsWithinTheStep)
{
    // Detector from 100 to 102 m; 1 s steps; vehicles of 4 m unless given.
    struct Case
    {
        const char* what;
        double before;
        double after;
        double length;
        bool found;
        double entry;
        double exit;
    };
    const Case cases[] = {
        { "front crosses the start at 15 m/s", 90.0, 105.0, 4.0, true, 10.0 / 15.0, 1.0 },
        { "rear leaves 3 m past the end at 12 m/s", 97.0, 109.0, 4.0, true, 0.25, 0.75 },
        { "standing over the detector", 101.0, 101.0, 4.0, true, 0.0, 1.0 },
        { "rear on the end at the start of the step", 106.0, 110.0, 4.0, false, 0, 0 },
        { "front reaches exactly the start", 95.0, 100.0, 4.0, false, 0, 0 },
        { "front on the start at the step's start", 100.0, 105.0, 4.0, true, 0.0, 1.0 },
    };
    const detector* d = addDetector(1, 1, 1);
    ASSERT_NE(d, nullptr);
    std::vector<VehAfectats> found;
    DetectorSearchRules rules;
    int id = 1;
    for (const Case& c : cases) {
        veh* vehicle = place(lane1, id++, 1, c.before, c.after, c.length);
        model().detectorMeasures.CrearLListaAfectats(d, 0, found, rules);
        ASSERT_EQ(found.size(), c.found ? 1u : 0u) << c.what;
        if (c.found) {
            EXPECT_EQ(found[0].vehicle, vehicle) << c.what;
            EXPECT_NEAR(found[0].entryTime, c.entry, 1e-9) << c.what;
            EXPECT_NEAR(found[0].exitTime, c.exit, 1e-9) << c.what;
        }
        RemoveElem(&lane1->vehicles, vehicle);
        model().vehicleManager.FreeVeh(nullptr, vehicle);
    }
}

TEST_F(DetectorTest, SearchKeepsToItsLanesTypesAndTheVehiclesThatLeft)
{
    const detector* d = addDetector(1, 1, 1);
    ASSERT_NE(d, nullptr);
    veh* own = place(lane1, 1, 2, 95.0, 105.0);
    place(lane2, 2, 1, 95.0, 105.0);
    std::vector<VehAfectats> found;
    DetectorSearchRules rules;
    model().detectorMeasures.CrearLListaAfectats(d, 0, found, rules);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].vehicle, own);
    model().detectorMeasures.CrearLListaAfectats(d, 2, found, rules);
    EXPECT_EQ(found.size(), 1u);
    model().detectorMeasures.CrearLListaAfectats(d, 1, found, rules);
    EXPECT_TRUE(found.empty());

    // A vehicle taken off the lane in the step is found through the list of those that left.
    RemoveElem(&lane1->vehicles, own);
    model().detectorMeasures.CrearLListaAfectats(d, 0, found, rules);
    EXPECT_TRUE(found.empty());
    std::vector<veh*> exited { own };
    rules.exited = &exited;
    model().detectorMeasures.CrearLListaAfectats(d, 0, found, rules);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].vehicle, own);
    EXPECT_NEAR(found[0].entryTime, 0.5, 1e-9);
    model().vehicleManager.FreeVeh(nullptr, own);
}

TEST_F(DetectorTest, ALaneChangeShadowIsFoundOnceAsItsVehicle)
{
    // One-lane detector on lane 1; the vehicle is on lane 2 and its shadow on lane 1.
    const detector* d = addDetector(1, 1, 1);
    ASSERT_NE(d, nullptr);
    veh* real = place(lane2, 1, 1, 95.0, 105.0);
    veh* shadow = place(lane1, 1, veh::eLaneChangeShadow, 95.0, 105.0);
    shadow->shadowOwner = real;
    std::vector<VehAfectats> found;
    DetectorSearchRules rules;
    model().detectorMeasures.CrearLListaAfectats(d, 0, found, rules);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].vehicle, real);
    model().detectorMeasures.CrearLListaAfectats(d, 1, found, rules);
    EXPECT_EQ(found.size(), 1u);
    model().detectorMeasures.CrearLListaAfectats(d, 2, found, rules);
    EXPECT_TRUE(found.empty());
    // The detection output does not see shadows.
    rules.shadows = false;
    model().detectorMeasures.CrearLListaAfectats(d, 0, found, rules);
    EXPECT_TRUE(found.empty());
}
