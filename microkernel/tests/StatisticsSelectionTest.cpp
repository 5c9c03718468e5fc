// The statistics configuration (what is gathered, where, and the interval clock), the virtual
// queue statistics and the system and per-turning lost-vehicle counts.

#include "StatisticsTest.h"

#include "microkernel/demand/centroide.h"
#include "microkernel/model/SysVehState.h"
#include "microkernel/network/YXKCnxa.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/statistics/EstadManager.h"
#include "microkernel/statistics/EstadVirtualQueue.h"
#include "microkernel/statistics/TurningLostVeh.h"

TEST_F(KernelTest, TheIntervalTextGivesTheIntervalAndItsClock)
{
    struct Case
    {
        const char* text;
        double seconds;
    };
    const Case cases[] = {
        { "00:15:00", 900.0 },
        { "01:00:00", 3600.0 },
        { "00:00:00", 0.0 },
        { "01:00:00:99", 3600.0 },
        { "00:1x:30", 90.0 },
        { "ab", 0.0 },
    };
    for (const Case& c : cases) {
        EstadManager manager;
        manager.SetcEstadTime(QString::fromLatin1(c.text));
        EXPECT_EQ(manager.GetEstadTime(), c.seconds) << c.text;
        EXPECT_LE(manager.GetcEstadTime().size(), 9) << c.text;
        manager.Init4Simul(25200.0, 0.0);
        EXPECT_EQ(manager.GetEndCurrentInterval(), 25200.0 + c.seconds);
        // Without intervals no interval ever ends.
        EXPECT_EQ(manager.CheckFinalCurrentInterval(25200.0 + c.seconds), c.seconds > 0.0) << c.text;
        EXPECT_FALSE(manager.CheckFinalCurrentInterval(25199.0 + c.seconds)) << c.text;
    }
    EstadManager manager;
    manager.SetcEstadTime(QStringLiteral("00:15:00"));
    manager.Init4Simul(0.0, 0.0);
    manager.IncreaseCurrentInterval();
    EXPECT_EQ(manager.GetEndCurrentInterval(), 1800.0);
    EXPECT_EQ(manager.GetTimeLastUpdate(), -1.0);
    manager.SetTimeLastUpdate(10.0);
    manager.ResetCurrentInterval();
    EXPECT_EQ(manager.GetEndCurrentInterval(), 0.0);
    EXPECT_EQ(manager.GetTimeLastUpdate(), 0.0);
}

TEST_F(StatisticsTest, SectionsAreSelectedForStatisticsByTheirRole)
{
    NetworkBuilder net;
    buildRoad(net);
    ASSERT_EQ(net.build(), 0);
    const YXKSection* entrance = model().GetSection(1);
    const YXKSection* middle = model().GetSection(2);
    const YXKSection* exit = model().GetSection(3);
    ASSERT_TRUE(entrance && middle && exit);
    ASSERT_TRUE(entrance->IsAnEntrance());
    ASSERT_TRUE(exit->IsAnExit());
    ASSERT_FALSE(middle->IsAnEntrance() || middle->IsAnExit());

    struct Case
    {
        bool all, in, out;
        std::vector<int> listed;
        bool entrance, middle, exit;
    };
    const Case cases[] = {
        { true, false, false, {}, true, true, true },
        { false, true, false, {}, true, false, false },
        { false, false, true, {}, false, false, true },
        { false, false, false, { 2 }, false, true, false },
        { false, true, true, { 2 }, true, true, true },
        { false, false, false, {}, false, false, false },
    };
    for (const Case& c : cases) {
        EstadManager manager;
        manager.SetEstadGlobal(true);
        manager.SetEstSections(true);
        manager.SetGatherAllSections(c.all);
        manager.SetGatherInSections(c.in);
        manager.SetGatherOutSections(c.out);
        for (int id : c.listed)
            manager.AddGatherSelSection(model().GetSection(id));
        const bool expected[] = { c.entrance, c.middle, c.exit };
        const YXKSection* sections[] = { entrance, middle, exit };
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(manager.IsGatheringEstadSection(sections[i]), expected[i]) << i;
            EXPECT_EQ(manager.IsGatheringConteSection(sections[i]), expected[i]) << i;
            EXPECT_EQ(manager.HasPhisicallyEstadSection(sections[i]), expected[i]) << i;
        }
        // Nothing is selected while gathering is off.
        manager.SetEstadGlobal(false);
        for (const YXKSection* s : sections)
            EXPECT_FALSE(manager.IsGatheringEstadSection(s) || manager.HasPhisicallyConteSection(s));
    }

    // The TRANSYT preparation gives every section records without selecting it.
    EstadManager manager;
    manager.SetEstadGlobal(true);
    manager.SetEstTransytPre(true);
    for (const YXKSection* s : { entrance, middle, exit }) {
        EXPECT_FALSE(manager.IsGatheringEstadSection(s));
        EXPECT_TRUE(manager.HasPhisicallyEstadSection(s));
        EXPECT_TRUE(manager.HasPhisicallyConteSection(s));
    }
    manager.AddGatherSelSection(middle);
    EXPECT_EQ(manager.GetGatherNbSelSections(), 1);
    EXPECT_EQ(manager.GetSelectedSections(0), middle);
    EXPECT_TRUE(manager.IsInSelectedSections(middle));
    EXPECT_FALSE(manager.IsInSelectedSections(exit));
}

TEST_F(KernelTest, CentroidListsSelectPairsWithMinusOneMatchingAll)
{
    centroide three, seven, nine;
    three.id = 3;
    seven.id = 7;
    nine.id = 9;
    EstadManager manager;
    manager.SetEstadGlobal(true);
    manager.SetEstOD(true);
    manager.SetEstOrig(true);
    manager.SetOrigList({ 5, -1 });
    EXPECT_TRUE(manager.HasPhisicallyEstadODPair(&three, &nine));
    manager.SetOrigList({ 5 });
    EXPECT_FALSE(manager.HasPhisicallyEstadODPair(&three, &nine));

    manager.SetEstOrig(false);
    manager.SetEstPair(true);
    manager.SetODPairsList({ { -1, 7 } });
    EXPECT_TRUE(manager.HasPhisicallyEstadODPair(&three, &seven));
    EXPECT_TRUE(manager.HasPhisicallyEstadODPair(&nine, &seven));
    EXPECT_FALSE(manager.HasPhisicallyEstadODPair(&seven, &nine));
    manager.SetAllODPairs(true);
    EXPECT_TRUE(manager.HasPhisicallyEstadODPair(&seven, &nine));

    manager.SetEstPair(false);
    manager.SetEstDest(true);
    manager.SetDestList({ 9 });
    EXPECT_TRUE(manager.HasPhisicallyEstadODPair(&seven, &nine));
    EXPECT_FALSE(manager.HasPhisicallyEstadODPair(&nine, &seven));
    manager.SetEstOD(false);
    EXPECT_FALSE(manager.HasPhisicallyEstadODPair(&seven, &nine));

    int line = 0;
    manager.SetEstPT(true);
    EXPECT_FALSE(manager.HasPhisicallyEstadPTLine(&line));
    manager.AddGatherSelPTLine(&line);
    EXPECT_TRUE(manager.HasPhisicallyEstadPTLine(&line));
}

TEST_F(StatisticsTest, VirtualQueuesIntegrateTheirWaitingVehicles)
{
    model().simulationStep = 1.0;
    // The clock stands far from every time asked.
    model().setSimulationState(new StatisticsClock(true, 1000.0));
    EstadVirtualQueue queue;
    // Two slots: all vehicles and type 1.
    queue.initEstad(2, 100.0, true, true);
    queue.ModifyVehs(true, +1, 100.0, true, 1);
    queue.ModifyVehs(true, +1, 110.0, true, 1);
    queue.ModifyVehs(true, -1, 130.0, true, 1);
    // 1 vehicle for 10 s, 2 for 20 s, 1 for 10 s: 60 veh·s over the run from 100 to 140.
    queue.UpdateVQSta(true, 140.0, 140.0, false, 2);
    double mean = 0.0;
    int max = 0;
    queue.getLengthQVirtualGlobal(1, mean, max);
    // The run record starts with both times 0, so its span is the time of day.
    EXPECT_DOUBLE_EQ(mean, 60.0 / 140.0);
    EXPECT_EQ(max, 2);
    // The reset at the end of a warm-up restarts the integral from the vehicles waiting.
    queue.UpdateVQSta(true, 140.0, 140.0, true, 2);
    queue.getLengthQVirtualGlobal(0, mean, max);
    EXPECT_EQ(mean, 0.0) << "lastTime equals startTime";
    EXPECT_EQ(max, 1);
    queue.UpdateVQSta(true, 150.0, 150.0, false, 2);
    queue.getLengthQVirtualGlobal(0, mean, max);
    EXPECT_DOUBLE_EQ(mean, 1.0);

    // The next period takes over the waiting vehicles.
    queue.initEstad(2, 150.0, true, true);
    queue.UpdateVQSta(true, 160.0, 160.0, false, 2);
    queue.getLengthQVirtualParcial(155.0, 0, mean, max);
    EXPECT_DOUBLE_EQ(mean, 1.0);
    EXPECT_EQ(max, 1);
    queue.getLengthQVirtualParcial(145.0, 0, mean, max);
    EXPECT_DOUBLE_EQ(mean, 70.0 / 150.0) << "the first period, ended at 150";
    for (double t : { 0.0, -5.0, 170.0 }) {
        queue.getLengthQVirtualParcial(t, 0, mean, max);
        EXPECT_EQ(mean, 0.0) << t;
        EXPECT_EQ(max, 0) << t;
    }
}

TEST_F(KernelTest, SystemVehicleCountsKeepTheirTotalInSlotZero)
{
    SysVehState counts;
    counts.Init(0);
    counts.IncreaseVehIn(0, 3);
    EXPECT_EQ(counts.GetVehIn(0), 0) << "slot 0 is no vehicle type";
    counts.Init(2);
    counts.IncreaseVehIn(1, 2);
    counts.IncreaseVehIn(2, 1);
    counts.DecreaseVehIn(1);
    counts.IncreaseVehOut(1);
    counts.IncreaseVehLostIn(2);
    counts.DecreaseVehLostIn(2);
    counts.IncreaseVehLostOut(2);
    counts.IncreaseVehWaiting(2, 4);
    counts.DecreaseVehWaiting(2);
    counts.IncreaseVehOut(3);
    EXPECT_EQ(counts.GetVehIn(0), 2);
    EXPECT_EQ(counts.GetVehIn(1), 1);
    EXPECT_EQ(counts.GetVehOut(0), 1);
    EXPECT_EQ(counts.GetVehLostOut(2), 1);
    EXPECT_EQ(counts.GetVehLostIn(0), 0);
    EXPECT_EQ(counts.GetVehWaiting(0), 3);
    EXPECT_EQ(counts.GetVehOut(3), 0);
    counts.SetNewVehTypes(2);
    EXPECT_EQ(counts.GetVehIn(0), 2) << "the same number of types keeps the counts";
    counts.EndTransitory();
    EXPECT_EQ(counts.GetVehOut(0), 0);
    EXPECT_EQ(counts.GetVehLostOut(2), 0);
    EXPECT_EQ(counts.GetVehIn(0), 2);
    EXPECT_EQ(counts.GetVehWaiting(2), 3);
    counts.SetNewVehTypes(3);
    EXPECT_EQ(counts.GetVehIn(0), 0);
    EXPECT_EQ(counts.GetNbVehTypes(), 3);
}

TEST_F(StatisticsTest, LostVehiclesCountPerTurningAfterTheWarmUpWhileEnabled)
{
    TurningLostVehItem item;
    item.setNbVehTypes(2);
    for (int slot : { 0, -1, 3, 1, 2, 2 })
        item.addNewVeh(slot);
    EXPECT_EQ(item.getNbVehs(0), 3);
    EXPECT_EQ(item.getNbVehs(1), 1);
    EXPECT_EQ(item.getNbVehs(2), 2);
    EXPECT_EQ(item.getNbVehs(3), 0);
    EXPECT_EQ(item.getNbVehs(-1), 0);
    TurningLostVehItem shared = item;
    shared.addNewVeh(1);
    EXPECT_EQ(item.getNbVehs(1), 1) << "a copy changes apart";

    NetworkBuilder net;
    buildRoad(net);
    ASSERT_EQ(net.build(), 0);
    YXKCnxa* turning = model().GetSection(1)->Obtenir_Cnxa_segons_des(2);
    ASSERT_TRUE(turning);
    TurningLostVeh& lost = model().lostVehicles;
    lost.setNbVehTypes(2);
    lost.setEnabled(true);
    auto* clock = new StatisticsClock(false);
    model().setSimulationState(clock);
    lost.addNewVeh(turning, nullptr, 1);
    EXPECT_EQ(lost.getNbVehs(1, 2, 0), 0) << "the warm-up counts nothing";
    clock->over = true;
    lost.addNewVeh(turning, nullptr, 1);
    lost.addNewVeh(turning, nullptr, 2);
    EXPECT_EQ(lost.getNbVehs(1, 2, 0), 2);
    EXPECT_EQ(lost.getNbVehs(1, 2, 2), 1);
    EXPECT_EQ(lost.getNbVehs(2, 3, 0), 0) << "another turning";
    EXPECT_EQ(lost.getNbVehs(1, 3, 0), 0) << "no turning towards 3";
    EXPECT_EQ(lost.getNbVehs(99, 2, 0), 0) << "no section";
    lost.setEnabled(false);
    lost.addNewVeh(turning, nullptr, 1);
    EXPECT_EQ(lost.getNbVehs(1, 2, 0), 0) << "disabled answers 0";
    lost.setEnabled(true);
    EXPECT_EQ(lost.getNbVehs(1, 2, 0), 2) << "nothing was counted while disabled";
    lost.reset();
    EXPECT_FALSE(lost.isEnabled());
    lost.setEnabled(true);
    EXPECT_EQ(lost.GetTotal(), 0);
}
