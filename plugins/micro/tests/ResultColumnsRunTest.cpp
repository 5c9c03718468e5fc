// A headless run of the sample crossroads fills its replication's result columns: one value per
// statistics interval, equal to the vehicles counted leaving the section in that interval.
#include "DemoProjectTest.h"

#include "kernel/scenario/GKScenarioInputData.h"
#include "kernel/scenario/GKTimeSerie.h"
#include "microkernel/api/QKIApi.h"
#include "microkernel/behaviour/veh.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/KernelList.h"
#include "microkernel/network/enti.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

/// Vehicles seen leaving one kernel section, with the run time of the step they left in.
struct ExitCounter
{
    GVemoraSimulatorPrivate* run = nullptr;
    const void* section = nullptr;
    std::set<int> inside;
    std::vector<double> exits;

    static void step(void* context)
    {
        auto& counter = *static_cast<ExitCounter*>(context);
        std::set<int> now;
        for (enti* entity : YXKModel::getModel()->entities) {
            if (entity->section != counter.section)
                continue;
            for (void* v = entity->vehicles.head; v; v = NextElem(v)) {
                const auto* vehicle = static_cast<const veh*>(v);
                if (vehicle->type >= 1)
                    now.insert(vehicle->idVeh);
            }
        }
        for (int id : counter.inside)
            if (!now.count(id))
                counter.exits.push_back(counter.run->getRelativeSimTime());
        counter.inside = now;
    }
};

class ResultColumnsRunTest : public DemoProjectTest
{
};

} // namespace

TEST_F(ResultColumnsRunTest, TheSectionFlowColumnHoldsTheCountedFlowOfEachInterval)
{
    // 60 trips east to west at constant headways of 15 s over 15 minutes, in 5-minute intervals.
    addDemand(60.0, 900);
    experiment->setArrivalType(GKExperiment::eConstant);
    replication->setRandomSeed(7);
    GKScenarioInputData& data = scenario->getInputData();
    data.setActivateStatistics(true);
    data.setKeepHistoryStat(true);
    data.setStoreStatistics(false);
    data.setSectionsStatistics(true);
    data.setAllSectStatistics(true);
    data.setStatisticalInterval(GKTimeDuration(0, 5, 0, 0));
    // One vehicle type and only the total gathered: its column must keep the total.
    data.setVehTypeStatistics(false);

    run->setSimulationData(model, replication, 2);
    ASSERT_TRUE(run->startSimulation());
    ExitCounter counter;
    counter.run = run.get();
    const unsigned int kernelId = run->getConnection()->getVemoraId(inbound[0], 0);
    const auto found = YXKModel::getModel()->sections.find(int(kernelId));
    ASSERT_NE(found, YXKModel::getModel()->sections.end());
    counter.section = found->second;
    run->setExtraStepCallback(&ExitCounter::step, &counter);
    unsigned int steps = 0;
    ASSERT_TRUE(run->simulationTransitoryLoop(nullptr, steps));
    run->simulationLoop();
    const double step = QKIGetSimulationStepTime();

    GKColumn* flow = model->getColumn(
        QStringLiteral("DYNAMIC::DTA_GKSection_section flow_%1_all").arg(replication->getId()));
    ASSERT_NE(flow, nullptr);
    GKTimeSerie* series = inbound[0]->getDataValueTS(flow);
    ASSERT_NE(series, nullptr);
    ASSERT_EQ(series->size(), 3) << "one value per 300 s interval of the 900 s run";

    // Counted exits per interval; one that left within a step of a boundary may count on either side.
    int counted[3] = { 0, 0, 0 };
    int nearBoundary[4] = { 0, 0, 0, 0 };
    for (double t : counter.exits) {
        ++counted[std::clamp(int(std::ceil(t / 300.0 - 1e-9)) - 1, 0, 2)];
        const int boundary = int(std::lround(t / 300.0));
        if (boundary >= 1 && boundary <= 2 && std::abs(t - 300.0 * boundary) <= step + 1e-9)
            ++nearBoundary[boundary];
    }
    int total = 0;
    for (int i = 0; i < 3; ++i) {
        const double value = series->getValue(unsigned(i));
        // veh/h of a 300 s interval: twelve per vehicle, whole numbers.
        EXPECT_EQ(value, std::round(value)) << i;
        EXPECT_LE(std::abs(value - 12.0 * counted[i]), 12.0 * (nearBoundary[i] + nearBoundary[i + 1]))
            << "interval " << i << " counted " << counted[i];
        total += int(std::lround(value / 12.0));
    }
    EXPECT_EQ(total, int(counter.exits.size()));
    // Departures every 15 s onto an empty arm: 20 in each interval, give or take the one crossing a boundary.
    EXPECT_NEAR(counted[0], 20, 1);
    run->postSimulate();
}
