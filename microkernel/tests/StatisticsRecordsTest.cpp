// Statistics records of a run: their opening per interval, the occupancy integrals, section
// traversals on turnings, network exits on the system, bring-up and discarding. Expected values
// follow from the accumulation equations for one vehicle with known times and distances.

#include "StatisticsTest.h"
#include "TrafficRun.h"

#include "microkernel/behaviour/veh.h"
#include "microkernel/model/SimulationState.h"
#include "microkernel/network/YXKCnxa.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"
#include "microkernel/statistics/EstadManager.h"
#include "microkernel/statistics/StatisticsGathering.h"
#include "microkernel/statistics/StatisticsRecords.h"
#include "microkernel/statistics/StreamManager.h"
#include "microkernel/statistics/VehicleCounts.h"

#include <algorithm>

namespace {

class StatisticsRecordsTest : public StatisticsTest
{
protected:
    void SetUp() override
    {
        StatisticsTest::SetUp();
        buildRoad(net);
        ASSERT_EQ(net.build(), 0);
        model().simulationStep = 1.0;
        model().vehicleTypeCount = 2;
        clock = new StatisticsClock(true, 25200.0);
        clock->SetStationary(true);
        model().setSimulationState(clock);
        EstadManager& m = *model().GetEstadManager();
        m.SetEstadGlobal(true);
        m.SetEstSys(true);
        m.SetEstSections(true);
        m.SetGatherAllSections(true);
        m.SetAllVehTypes(true);
        m.SetEstadWithDev(true);
        m.SetcEstadTime(QStringLiteral("00:01:00"));
        m.Init4Simul(25200.0, 0.0);
        vehicle = veh {};
        vehicle.type = 2;
        vehicle.maxDesiredSpeed = 20.0;
        vehicle.speedAcceptance = 1.0;
    }

    StatisticsRecords& records() { return *model().GetStatisticsRecords(); }
    enti* lane(int section) { return model().GetSection(section)->GetEntity(1); }
    EstadLists& turning(int from, int to)
    {
        return records().turnings.at(model().GetSection(from)->Obtenir_Cnxa_segons_des(to));
    }

    NetworkBuilder net;
    StatisticsClock* clock = nullptr;
    veh vehicle;
};

template <class T> int length(const _item<T>& list)
{
    int n = 0;
    for (T* record = list.head; record; record = record->next)
        ++n;
    return n;
}

} // namespace

TEST_F(StatisticsRecordsTest, TheFirstIntervalOpensRecordsForEveryGatheredObject)
{
    ASSERT_EQ(InitStatisticsRecords(model()), 0);
    const EstadManager& m = *model().GetEstadManager();
    for (int id : { 1, 2, 3 }) {
        const YXKSection* section = model().GetSection(id);
        EXPECT_TRUE(m.HasEstadCnxa(section)) << id;
        EXPECT_TRUE(m.HasConteEnti(section->GetEntity(1))) << id;
        const estad* record = records().turnings.at(section->GetCnxa(0)).partial.tail;
        ASSERT_TRUE(record);
        EXPECT_EQ(record->startTime, 25200.0);
        EXPECT_EQ(record->count.size(), 3u) << "all vehicles and two types";
        EXPECT_EQ(record->sumTT2.size(), 3u);
        EXPECT_TRUE(record->vehLost.empty());
    }
    // Every junction entity of a turning holds occupancy records as well.
    for (void* e = model().GetSection(1)->GetCnxa(0)->entities.head; e; e = NextElem(e))
        EXPECT_TRUE(m.HasConteEnti(static_cast<enti*>(e)));
    EXPECT_EQ(length(records().systemEstad.partial), 1);
    EXPECT_EQ(length(records().systemEstad.run), 1);
    EXPECT_EQ(records().systemConte.run.tail->startTime, 0.0) << "occupancy runs on the run clock";

    // Without intervals only run records exist; without gathering nothing.
    EstadManager& settings = *model().GetEstadManager();
    settings.SetcEstadTime(QStringLiteral("00:00:00"));
    ASSERT_EQ(InitStatisticsRecords(model()), 0);
    EXPECT_EQ(length(turning(1, 2).partial), 0);
    EXPECT_EQ(length(turning(1, 2).run), 1);
    settings.SetEstadGlobal(false);
    ASSERT_EQ(InitStatisticsRecords(model()), 0);
    EXPECT_TRUE(records().turnings.empty());
    EXPECT_FALSE(settings.HasEstadCnxa(model().GetSection(1)));
}

TEST_F(StatisticsRecordsTest, OccupancyIntegratesVehiclesPresentAcrossIntervals)
{
    ASSERT_EQ(InitStatisticsRecords(model()), 0);
    enti* first = lane(1);
    ActualizarConte(model(), nullptr, first, &vehicle);
    ActualizarConteSis(model(), +1, &vehicle);
    clock->SetTime(30.0);
    ActualizarConte(model(), first, lane(2), &vehicle);
    clock->SetTime(60.0);
    UpdateStatisticsToTime(model(), 25260.0, false);
    const conte& one = *records().entities.at(first).partial.tail;
    // One vehicle of type 2 for 30 s: 30 veh·s in slot 0 and slot 2, none in slot 1.
    EXPECT_DOUBLE_EQ(one.vehTime[0], 30.0);
    EXPECT_DOUBLE_EQ(one.vehTime[2], 30.0);
    EXPECT_DOUBLE_EQ(one.vehTime[1], 0.0);
    EXPECT_EQ(one.endTime, 25260.0);
    EXPECT_DOUBLE_EQ(records().entities.at(lane(2)).run.tail->vehTime[0], 30.0);
    EXPECT_DOUBLE_EQ(records().systemConte.run.tail->vehTime[0], 60.0);
    EXPECT_EQ(model().getSimulationState()->GetVehIn(2), 1);

    // A second bring-up to the same time changes nothing.
    clock->SetTime(90.0);
    UpdateStatisticsToTime(model(), 25260.0, false);
    EXPECT_DOUBLE_EQ(records().systemConte.run.tail->vehTime[0], 60.0);

    // The next interval carries the vehicle present over and integrates from there.
    ASSERT_EQ(OpenStatisticsInterval(model(), 25260.0, 60.0, false), 0);
    EXPECT_EQ(length(records().entities.at(lane(2)).partial), 2);
    EXPECT_EQ(length(records().entities.at(lane(2)).run), 1);
    const conte& next = *records().entities.at(lane(2)).partial.tail;
    EXPECT_EQ(next.nVehs[0], 1);
    UpdateStatisticsToTime(model(), 25320.0, false);
    EXPECT_DOUBLE_EQ(next.vehTime[0], 30.0) << "from 60 s (its start) to 90 s";

    // A reset (end of the warm-up) restarts the run integral, keeping the vehicle present.
    UpdateStatisticsToTime(model(), 25321.0, true);
    const conte& run = *records().entities.at(lane(2)).run.tail;
    EXPECT_EQ(run.vehTime[0], 0.0);
    EXPECT_EQ(run.startTime, 90.0);
    EXPECT_EQ(run.nVehs[0], 1);

    // The oldest partial records go; lookups by time find the interval that holds the time.
    EXPECT_EQ(GetConteAtTime(records().entities.at(lane(2)).partial, 25250.0),
        records().entities.at(lane(2)).partial.head);
    DiscardFirstPartialRecords(model());
    EXPECT_EQ(length(records().entities.at(lane(2)).partial), 1);
    EXPECT_EQ(length(turning(1, 2).partial), 1);
    EXPECT_EQ(GetEstadAtTime(turning(1, 2).partial, 25300.0), turning(1, 2).partial.tail);
}

TEST_F(StatisticsRecordsTest, ASectionTraversalCountsOnTheTurningLeftBy)
{
    const YXKSection& section = *model().GetSection(1);
    const double freeFlowSpeed = std::min(vehicle.maxDesiredSpeed, section.speedLimit);
    const double freeFlow = section.length / freeFlowSpeed;
    struct Case
    {
        const char* name;
        double entrance;
        double distance;
        double expectedTravel;
        int expectedCount;
    };
    // The vehicle is 2 m into section 2 at 10 m/s when the step ends at 31 s: it crossed at 30.8 s.
    const Case cases[] = {
        { "slower than free flow", 0.0, 250.0, 30.8, 1 },
        { "faster than free flow", 25.0, 250.0, freeFlow, 1 },
        { "no distance travelled", 0.0, 0.0, 0.0, 0 },
    };
    for (const Case& c : cases) {
        ASSERT_EQ(InitStatisticsRecords(model()), 0);
        clock->SetTime(30.0);
        vehicle.sectionEntranceTime = c.entrance;
        vehicle.totalDistance = c.distance;
        vehicle.freeFlowTime = 0.0;
        vehicle.speed = 10.0;
        vehicle.position = lane(2)->startPos + 2.0;
        vehicle.stopTimeInSection = 5.0;
        vehicle.numStopsInSection = 1;
        ASSERT_EQ(AddSectionStatistics(model(), &vehicle, lane(1), lane(2)), 0) << c.name;
        for (const estad* record : { turning(1, 2).partial.tail, turning(1, 2).run.tail }) {
            EXPECT_EQ(record->count[0], c.expectedCount) << c.name;
            EXPECT_EQ(record->count[2], c.expectedCount) << c.name;
            EXPECT_EQ(record->count[1], 0) << c.name;
            if (c.expectedCount == 0) {
                EXPECT_EQ(record->sumInvS[0], 0.0) << c.name;
                continue;
            }
            const double speed = section.length / c.expectedTravel;
            EXPECT_NEAR(record->sumTT[0], c.expectedTravel, 1e-9) << c.name;
            EXPECT_NEAR(record->sumDT[0], c.expectedTravel - freeFlow, 1e-9) << c.name;
            EXPECT_NEAR(record->sumS[0], speed, 1e-9) << c.name;
            EXPECT_NEAR(record->sumInvS[0], 1.0 / speed, 1e-9) << c.name;
            EXPECT_NEAR(record->sumTT2[0], c.expectedTravel * c.expectedTravel, 1e-9) << c.name;
            EXPECT_EQ(record->sumST[0], 5.0) << c.name;
            EXPECT_EQ(record->sumStops[0], 1.0) << c.name;
            EXPECT_EQ(record->totalTravel[0], section.length) << c.name;
        }
        EXPECT_EQ(turning(2, 3).run.tail->count[0], 0) << c.name;
        // The vehicle's section values move on to the next section.
        EXPECT_NEAR(vehicle.sectionEntranceTime, 30.8, 1e-9) << c.name;
        EXPECT_NEAR(vehicle.freeFlowTime, c.distance > 0.0 ? freeFlow : 0.0, 1e-9) << c.name;
        EXPECT_EQ(vehicle.stopTimeInSection, 0.0) << c.name;
        EXPECT_EQ(vehicle.numStopsInSection, 0) << c.name;
    }

    // Before the warm-up ends nothing is counted, though the vehicle's values move on.
    ASSERT_EQ(InitStatisticsRecords(model()), 0);
    clock->SetStationary(false);
    vehicle.totalDistance = 250.0;
    vehicle.position = lane(2)->startPos;
    vehicle.speed = 0.0;
    vehicle.stopped = 1;
    AddSectionStatistics(model(), &vehicle, lane(1), lane(2));
    EXPECT_EQ(turning(1, 2).run.tail->count[0], 0);
    EXPECT_EQ(vehicle.sectionEntranceTime, 31.0) << "a standing vehicle is timed at the end of the step";
    EXPECT_EQ(vehicle.numStopsInSection, 1);
}

TEST_F(StatisticsRecordsTest, ANetworkExitAddsTheTripPerKilometreToTheSystem)
{
    ASSERT_EQ(InitStatisticsRecords(model()), 0);
    clock->SetTime(60.0);
    enti* exit = lane(3);
    vehicle.currentEntity = exit;
    vehicle.position = exit->endPos + 3.0;
    vehicle.speed = 10.0;
    vehicle.totalDistance = 603.0;
    vehicle.systemEntranceTime = 0.0;
    vehicle.freeFlowTime = 40.0;
    vehicle.stopTimeTotal = 6.0;
    vehicle.numStops = 2;
    ASSERT_EQ(AddSystemStatistics(model(), &vehicle), 0);
    // 600 m in 60 + 1 − 0.3 s.
    const double travel = 60.7;
    const double km = 0.6;
    EXPECT_DOUBLE_EQ(vehicle.totalDistance, 600.0);
    for (const estad* record : { records().systemEstad.partial.tail, records().systemEstad.run.tail }) {
        for (int slot : { 0, 2 }) {
            EXPECT_EQ(record->count[slot], 1);
            EXPECT_NEAR(record->sumTT[slot], travel / km, 1e-9);
            EXPECT_NEAR(record->sumDT[slot], (travel - 40.0) / km, 1e-9);
            EXPECT_NEAR(record->sumST[slot], 6.0 / km, 1e-9);
            EXPECT_NEAR(record->sumStops[slot], 2.0 / km, 1e-9);
            EXPECT_NEAR(record->sumS[slot], 600.0 / travel, 1e-9);
            EXPECT_NEAR(record->sumInvS[slot], travel / 600.0, 1e-9);
            EXPECT_NEAR(record->totalTravelTime[slot], travel, 1e-9);
            EXPECT_EQ(record->totalTravel[slot], 600.0);
        }
        EXPECT_EQ(record->count[1], 0);
    }

    // A vehicle that travelled no distance adds nothing (no division by zero).
    vehicle.position = exit->endPos;
    vehicle.totalDistance = 0.0;
    ASSERT_EQ(AddSystemStatistics(model(), &vehicle), 0);
    EXPECT_EQ(records().systemEstad.run.tail->count[0], 1);

    // A missing current record skips the contribution.
    records().systemEstad.partial.Clear();
    vehicle.totalDistance = 100.0;
    EXPECT_EQ(AddSystemStatistics(model(), &vehicle), 1);
    EXPECT_EQ(records().systemEstad.run.tail->count[0], 1);
}

TEST_F(StatisticsRecordsTest, StopsQueueTheVehicleOnItsEntityAndInTheSystem)
{
    ASSERT_EQ(InitStatisticsRecords(model()), 0);
    model().queueUpSpeed = 1.0;
    model().queueLeavingSpeed = 4.0;
    enti* first = lane(1);
    vehicle.currentEntity = vehicle.previousEntity = first;
    // Speed at each step: 1.0 (equal to the queuing-up speed: stops), 4.0 (equal to the leaving
    // speed: stays), 0, then 5 (leaves the queue).
    const double speeds[] = { 1.0, 4.0, 0.0, 5.0 };
    for (int i = 0; i < 4; ++i) {
        clock->SetTime(10.0 + i);
        vehicle.speed = speeds[i];
        UpdateVehicleStopState(model(), &vehicle);
        if (i < 3) {
            EXPECT_TRUE(vehicle.stopped) << i;
        }
    }
    EXPECT_FALSE(vehicle.stopped);
    EXPECT_EQ(vehicle.numStops, 1);
    EXPECT_EQ(vehicle.numStopsInSection, 1);
    // Two steps standing after the stop and the restart step.
    EXPECT_DOUBLE_EQ(vehicle.stopTimeTotal, 3.0);
    EXPECT_EQ(first->numStopped, 0);
    for (const conte* record : { records().entities.at(first).partial.tail,
             records().entities.at(first).run.tail, records().systemConte.partial.tail }) {
        for (int slot : { 0, 2 }) {
            EXPECT_EQ(record->nQueued[slot], 0);
            EXPECT_EQ(record->maxQueued[slot], 1);
            EXPECT_DOUBLE_EQ(record->qVehTime[slot], 3.0) << "queued from 10 s to 13 s";
        }
        EXPECT_EQ(record->maxQueued[1], 0);
    }

    // An entity whose current record went missing reports it and leaves its queue alone.
    records().entities.at(first).partial.Clear();
    printed().clear();
    vehicle.speed = 0.0;
    UpdateVehicleStopState(model(), &vehicle);
    EXPECT_NE(printed().find("ERROR: estructura conte inexistent"), std::string::npos);
    EXPECT_EQ(first->numStopped, 1);
    EXPECT_EQ(records().entities.at(first).run.tail->nQueued[0], 0);
}

TEST_F(StatisticsRecordsTest, StreamsCountVehiclesThatDriveAllTheirSections)
{
    EstadManager& m = *model().GetEstadManager();
    m.SetEstStreams(true);
    StreamManager& streams = model().streamManager;
    streams.AddStream(5, { 1, 2 });
    streams.AddStream(6, { 7 });
    streams.AddStream(6, { 2 });
    ASSERT_EQ(InitStatisticsRecords(model()), 0);
    Stream& twoSections = *streams.GetStream(5);
    Stream& oneSection = *streams.GetStream(6);
    ASSERT_EQ(oneSection.GetArcs(), std::vector<int>({ 2 }));
    ASSERT_TRUE(twoSections.GetEstadList().tail && twoSections.GetEstadGlobalList().tail);

    const YXKSection& first = *model().GetSection(1);
    const YXKSection& second = *model().GetSection(2);
    const auto freeFlow
        = [&](const YXKSection& s) { return s.length / std::min(vehicle.maxDesiredSpeed, s.speedLimit); };
    // Generated on section 1 at 0 s; crosses into 2 at 19 s (10 m past its start at 10 m/s when
    // the step ends at 20 s) and into 3 at 40.8 s (2 m past its start when the step ends at 41 s).
    vehicle.idVeh = 1;
    EnterVehicleInStreams(model(), &vehicle, &first);
    vehicle.speed = 10.0;
    clock->SetTime(19.0);
    vehicle.totalDistance = first.length;
    vehicle.position = lane(2)->startPos + 10.0;
    AddSectionStatistics(model(), &vehicle, lane(1), lane(2));
    EXPECT_EQ(twoSections.GetNbVehicles(), 1);
    EXPECT_EQ(oneSection.GetNbVehicles(), 1) << "entered the first section of the one-section stream";
    clock->SetTime(40.0);
    vehicle.totalDistance = first.length + second.length + 2.0;
    vehicle.position = lane(3)->startPos + 2.0;
    AddSectionStatistics(model(), &vehicle, lane(2), lane(3));
    EXPECT_EQ(twoSections.GetNbVehicles(), 0);
    const double travel = 40.8;
    const double distance = first.length + second.length;
    for (const Stream* stream : { &twoSections, &oneSection }) {
        const bool whole = stream == &twoSections;
        const double expectedTravel = whole ? travel : travel - 19.0;
        const double expectedDistance = whole ? distance : second.length;
        const double expectedFreeFlow = whole ? freeFlow(first) + freeFlow(second) : freeFlow(second);
        for (const estad* record : { stream->GetEstadList().tail, stream->GetEstadGlobalList().tail }) {
            EXPECT_EQ(record->count[0], 1) << stream->GetId();
            EXPECT_EQ(record->count[2], 1) << stream->GetId();
            EXPECT_NEAR(record->sumTT[0], expectedTravel, 1e-9) << stream->GetId();
            EXPECT_NEAR(record->totalTravel[0], expectedDistance, 1e-9) << stream->GetId();
            EXPECT_NEAR(record->sumDT[0], expectedTravel - expectedFreeFlow, 1e-9) << stream->GetId();
            EXPECT_NEAR(record->sumInvS[0], expectedTravel / expectedDistance, 1e-9) << stream->GetId();
        }
    }

    // Generated on the stream's second section: never counted by it.
    veh late = vehicle;
    late.idVeh = 2;
    EnterVehicleInStreams(model(), &late, &second);
    EXPECT_EQ(twoSections.GetNbVehicles(), 0);
    // Turning off the stream halfway drops the vehicle silently.
    veh leaving = vehicle;
    leaving.idVeh = 3;
    EnterVehicleInStreams(model(), &leaving, &first);
    EXPECT_EQ(twoSections.GetNbVehicles(), 1);
    streams.UpdateStreamsVehInfAtExit(&leaving, 1, 99, nullptr);
    EXPECT_EQ(twoSections.GetNbVehicles(), 0);
    EXPECT_EQ(twoSections.GetEstadGlobalList().tail->count[0], 1);

    // Bring-up and discarding reach the streams' records.
    UpdateStatisticsToTime(model(), 25260.0, false);
    EXPECT_EQ(twoSections.GetEstadList().tail->endTime, 25260.0);
    DiscardFirstPartialRecords(model());
    EXPECT_EQ(twoSections.GetEstadList().tail, nullptr);
    EXPECT_TRUE(twoSections.GetEstadGlobalList().tail);
}

TEST_F(StatisticsTest, ARunCountsEveryExitOnTheSystemAndOnTheLastTurning)
{
    for (int threads : { 0, 2 }) {
        NetworkBuilder net;
        buildRoad(net);
        TrafficRun run(net);
        run.flow(1, 600.0);
        VehicleParameters vehicle;
        vehicle.maxDesiredSpeedKmh = 50.0;
        ASSERT_EQ(run.start(vehicle, 0.5, 300.0, 7, threads), 0);
        EstadManager& m = *model().GetEstadManager();
        m.SetEstadGlobal(true);
        m.SetEstSys(true);
        m.SetEstSections(true);
        m.SetGatherAllSections(true);
        ASSERT_EQ(run.restart(7), 0);
        ASSERT_TRUE(run.run());
        ASSERT_GT(run.exited(), 0);
        StatisticsRecords& records = *model().GetStatisticsRecords();
        const estad& system = *records.systemEstad.run.tail;
        EXPECT_EQ(system.count[0], run.exited()) << threads;
        const estad& last = *records.turnings.at(model().GetSection(3)->GetCnxa(0)).run.tail;
        EXPECT_EQ(last.count[0], run.exited()) << threads;
        const estad& first = *records.turnings.at(model().GetSection(1)->GetCnxa(0)).run.tail;
        EXPECT_GE(first.count[0], last.count[0]) << threads;
        // No trip beats free flow at 50 km/h: 72 s per km.
        EXPECT_GE(system.sumTT[0] / system.count[0], 72.0 - 1e-6) << threads;
        EXPECT_GE(last.sumTT[0] / last.count[0], 200.0 / (50.0 / 3.6) - 1e-6) << threads;
        // Three 200 m sections and two 10 m junctions.
        EXPECT_NEAR(system.totalTravel[0] / system.count[0], 620.0, 1.0) << threads;
        // The vehicles still inside are present in the system's occupancy record.
        EXPECT_EQ(records.systemConte.run.tail->nVehs[0], run.inside()) << threads;
    }
}
