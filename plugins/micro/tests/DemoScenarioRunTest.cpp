// The sample's own replication run headless to its end with no warm-up: the vehicles that entered
// are those inside and out, as a C extension counts them; section flows stay within a lane's
// capacity; the trips generated match the O/D demand within the spread of its arrivals.
#include "DemoProjectTest.h"
#include "PrintedText.h"

#include "kernel/core/GKSimulatorExtensionDescription.h"
#include "kernel/scenario/GKScenarioInputData.h"
#include "microkernel/api/QKIApi.h"
#include "microkernel/behaviour/veh.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"
#include "plugins/micro/run/GKVemoraExtension.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>

namespace {

/// Notes, after every step, which vehicles are on which section.
class SectionVehicles : public GKVemoraExtension
{
public:
    bool interestedInVehicles(VehicleInterest interest) override { return interest == eVehicleEachStep; }
    void processVehicle(void* vehicle, bool&) override
    {
        const auto* record = static_cast<const veh*>(vehicle);
        const enti* entity = record->currentEntity;
        if (entity && entity->kind != enti::eJunction && entity->section)
            seen[static_cast<const YXKSection*>(entity->section)->GetIdVRX()].insert(record->idVeh);
    }

    static std::map<int, std::set<int>> seen;
};

std::map<int, std::set<int>> SectionVehicles::seen;

class SectionVehiclesKind : public GKSimulatorExtensionDescription
{
public:
    SectionVehiclesKind()
    {
        setInternalName(QStringLiteral("VemoraRunSectionVehicles"));
        setName(QStringLiteral("Section vehicles"));
        GKSystem::getSystem().registerVemoraExtension(this);
    }
    GKSimulatorExtension* createExtension() const override { return new SectionVehicles(); }
};

class DemoScenarioRunTest : public DemoProjectTest
{
protected:
    void TearDown() override
    {
        GISetOutputFunction(nullptr);
        DemoProjectTest::TearDown();
    }
};

} // namespace

TEST_F(DemoScenarioRunTest, TheSamplesReplicationRunsToItsEndWithCountsFlowsAndTripsThatAgree)
{
    static SectionVehiclesKind kind;
    GKReplication* sample = sampleReplicationWithoutWarmup();
    ASSERT_NE(sample, nullptr);
    GKExperiment* micro = sample->getExperiment();
    auto* peak = dynamic_cast<GKScenario*>(micro->getScenario());
    ASSERT_NE(peak, nullptr);
    peak->getInputData().addExtension(QStringLiteral(VEMORA_COUNTING_EXTENSION), true);
    peak->getInputData().addVemoraExtension(kind.getInternalName(), QString());
    SectionVehicles::seen.clear();
    startCapturingPrinted();

    run->setSimulationData(model, sample, 2);
    ASSERT_TRUE(run->startSimulation());
    unsigned int counter = 0;
    ASSERT_TRUE(run->simulationTransitoryLoop(nullptr, counter));
    EXPECT_EQ(run->getStepCount(), 0) << "no warm-up";
    run->simulationLoop();
    ASSERT_FALSE(run->simulationCancelled());
    const double step = QKIGetSimulationStepTime();
    EXPECT_NEAR(run->getStepCount() * step, 3600.0, step);

    int waiting = 0, inside = 0, out = 0, lostIn = 0, lostOut = 0;
    run->getNumberVehicles(0, &waiting, &inside, &out, &lostIn, &lostOut);
    int entered = -1, exited = -1;
    const size_t at = printedText().find("entered ");
    ASSERT_NE(at, std::string::npos) << printedText();
    ASSERT_EQ(std::sscanf(printedText().c_str() + at, "entered %d exited %d", &entered, &exited), 2);
    EXPECT_EQ(entered, inside + out);
    EXPECT_EQ(exited, out);

    // Exponential headways make each origin's departures a Poisson process: the hour's 1,170
    // trips give a Poisson count of mean 1,170 and deviation sqrt(1,170) = 34.2; four deviations
    // bound it, whether the vehicles are inside, out or still waiting to enter.
    ASSERT_EQ(micro->getArrivalType(), GKExperiment::eExponential);
    EXPECT_NEAR(waiting + inside + out, 1170.0, 4.0 * std::sqrt(1170.0));
    // No approach lane gets more than 370 / 2 = 185 trips an hour (the west one's bus lane aside),
    // a tenth of the 1,800 veh/h a lane takes in: an entrance queue of utilisation 0.1 holds
    // 0.1² / (2 × 0.9) = 0.006 vehicles on average, 0.06 over the ten lanes. More than ten still
    // waiting to enter at the end means the junction has locked up and its queues reach the zones.
    EXPECT_LE(waiting, 10) << "inside " << inside << ", out " << out;

    // A section's flow over the hour, per lane, lies between 0 and a lane's 2,400 veh/h.
    ASSERT_FALSE(SectionVehicles::seen.empty());
    for (const auto& entry : SectionVehicles::seen) {
        const auto* section = dynamic_cast<const GKSection*>(model->getCatalog().find(unsigned(entry.first)));
        ASSERT_NE(section, nullptr) << entry.first;
        ASSERT_GT(section->getNbLanes(), 0u);
        const double perLane = double(entry.second.size()) / double(section->getNbLanes());
        EXPECT_GT(perLane, 0.0) << section->getName().toStdString();
        EXPECT_LE(perLane, 2400.0) << section->getName().toStdString();
    }
    EXPECT_EQ(lostIn + lostOut, 0);

    run->postSimulate();
    EXPECT_EQ(sample->getSimulationStatus(), 3);
}
