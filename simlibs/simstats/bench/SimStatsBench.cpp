// Vehicle events per second of the statistics gatherer on 10,000 sections (1 and 5 vehicle slots,
// lane and detector statistics on or off) and the latency of closing an interval, against a plain
// [position][attribute][slot] sum array fed the same events.
#include "simlibs/simstats/manager/SSManager.h"

#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/demand/GKTrafficDemand.h"
#include "kernel/demand/GKVehicle.h"
#include "kernel/network/GKDetector.h"
#include "kernel/network/GKSection.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKScenario.h"
#include "kernel/scenario/GKTrafficState.h"
#include "kernel/tests/support/VemoraTestEnvironment.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int sectionCount = 10000;
constexpr int eventsPerRound = 10000;
constexpr double interval = 900.0;

/// A run of the gatherer over a model of straight two-lane sections.
struct Fixture
{
    GKModel* model = nullptr;
    std::unique_ptr<SSManager> manager;
    QHash<unsigned int, unsigned int> positions;
    std::vector<unsigned int> ids;
    unsigned int types = 1;

    Fixture(int slotCount, bool lanes, bool detectors)
    {
        model = dynamic_cast<GKModel*>(GKSystem::newObject(QStringLiteral("GKModel"), nullptr, -1, false));
        model->setType(model->getType(QStringLiteral("GKModel")));
        for (GKType* t : model->getTypes())
            t->setStoreObjectsOnModel(true);
        model->getType("GKTrafficDemand")->setFactory([](GKModel*, GKType*) -> GKObject* {
            return new GKTrafficDemand();
        });
        GKColumn* laneCount = model->getColumn(QStringLiteral("GKSection::nblanesAtt"));
        for (int i = 0; i < sectionCount; ++i) {
            auto* section = dynamic_cast<GKSection*>(model->newObject(QStringLiteral("GKSection")));
            GKPoints points;
            points.append(GKPoint(0, i * 10.0, 0));
            points.append(GKPoint(200, i * 10.0, 0));
            section->setFromPoints(points, GKBezierCurve::eSegment);
            section->setDataValue(laneCount, 2);
            ids.push_back(section->getId());
            if (detectors) {
                auto* detector = dynamic_cast<GKDetector*>(model->newObject(QStringLiteral("GKDetector")));
                detector->setSection(section);
                detector->setLength(5);
                detector->setPosition(100);
                detector->setLanes(0, 1);
                detector->setDataValue(GKDetector::gatherStatsAtt, true);
            }
        }
        auto* demand = dynamic_cast<GKTrafficDemand*>(model->newObject(QStringLiteral("GKTrafficDemand")));
        types = slotCount > 1 ? unsigned(slotCount - 1) : 1u;
        for (unsigned int k = 0; k < types; ++k) {
            auto* vehicle = dynamic_cast<GKVehicle*>(model->newObject(QStringLiteral("GKVehicle")));
            vehicle->setName(QStringLiteral("type%1").arg(k));
            // One traffic state per vehicle type, all day from 07:00.
            auto* state = dynamic_cast<GKTrafficState*>(model->newObject(QStringLiteral("GKTrafficState")));
            state->setVehicle(vehicle);
            GKScheduleDemandItem entry;
            entry.setTrafficDemandItem(state);
            entry.setFrom(7 * 3600);
            entry.setDuration(24 * 3600);
            demand->addToSchedule(entry);
        }
        auto* scenario = dynamic_cast<GKScenario*>(model->newObject(QStringLiteral("GKScenario")));
        scenario->setDemand(demand);
        scenario->setDate(QDate(2026, 1, 5));
        GKScenarioInputData& in = scenario->getInputData();
        in.setActivateStatistics(true);
        in.setKeepHistoryStat(true);
        in.setSectionsStatistics(true);
        in.setSystemStatistics(true);
        in.setAllSectStatistics(true);
        in.setSectionLanesStatistics(lanes);
        in.setActivateDetection(detectors);
        in.setVehTypeStatistics(slotCount > 1);
        in.setStatisticalInterval(GKTimeDuration(0, 15, 0, 0));
        in.setDetectionInterval(GKTimeDuration(0, 15, 0, 0));
        auto* experiment = dynamic_cast<GKExperiment*>(model->newObject(QStringLiteral("GKExperiment")));
        experiment->setScenario(scenario);
        auto* replication = dynamic_cast<GKReplication*>(model->newObject(QStringLiteral("GKReplication")));
        replication->setExperiment(experiment);
        manager = std::make_unique<SSManager>(replication);
        manager->initStats(positions);
        manager->startGathering();
    }
};

Fixture& fixture(int slotCount, bool lanes, bool detectors)
{
    static std::map<std::tuple<int, bool, bool>, std::unique_ptr<Fixture>> made;
    std::unique_ptr<Fixture>& entry = made[std::make_tuple(slotCount, lanes, detectors)];
    if (!entry)
        entry = std::make_unique<Fixture>(slotCount, lanes, detectors);
    return *entry;
}

/// A fixed stream of pseudo-random section indexes, lanes and types, the same for both sides.
struct EventSource
{
    unsigned int state = 12345;
    unsigned int next()
    {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    }
};

// One vehicle: enters a section, leaves it and reports its trip on it (three events).
void BM_Gatherer(benchmark::State& state)
{
    Fixture& f = fixture(int(state.range(0)), state.range(1) != 0, state.range(2) != 0);
    SSManager& manager = *f.manager;
    EventSource source;
    double time = 0.0;
    for (auto _ : state) {
        for (int e = 0; e < eventsPerRound; ++e) {
            const unsigned int draw = source.next();
            const unsigned int id = f.ids[draw % sectionCount];
            const unsigned int position = f.positions.value(id);
            const signed char lane = static_cast<signed char>((draw >> 16) & 1);
            const unsigned int type = (draw >> 17) % f.types;
            time += 0.01;
            manager.newVehicleInSection(id, position, lane, time, type);
            manager.newVehicleOutSection(id, position, static_cast<unsigned char>(lane), time + 10.0, type);
            manager.newVehicleOutLink(position, id, lane, time + 10.0, 10.0, 20.0, 2.0, type);
        }
    }
    state.SetItemsProcessed(state.iterations() * eventsPerRound * 3);
    manager.finishIteration();
}

/// The reference: every vehicle value summed into [position][attribute][slot] with its count.
struct PlainSums
{
    static constexpr int attributes = 11;
    int slotCount;
    std::vector<double> sum;
    std::vector<double> squares;
    std::vector<double> count;
    std::vector<unsigned int> inside;

    explicit PlainSums(int slotCount)
        : slotCount(slotCount)
        , sum(std::size_t(sectionCount) * attributes * slotCount)
        , squares(sum.size())
        , count(sum.size())
        , inside(std::size_t(sectionCount) * slotCount)
    {
    }
    void add(int position, int attribute, int slot, double value)
    {
        const std::size_t at = (std::size_t(position) * attributes + attribute) * slotCount + slot;
        sum[at] += value;
        squares[at] += value * value;
        count[at] += 1.0;
    }
};

void BM_PlainSumArray(benchmark::State& state)
{
    const int slotCount = int(state.range(0));
    PlainSums plain(slotCount);
    EventSource source;
    const int types = slotCount > 1 ? slotCount - 1 : 1;
    for (auto _ : state) {
        for (int e = 0; e < eventsPerRound; ++e) {
            const unsigned int draw = source.next();
            const int position = int(draw % sectionCount);
            const int type = int((draw >> 17) % unsigned(types));
            for (int slot : { 0, slotCount > 1 ? type + 1 : 0 }) {
                ++plain.inside[std::size_t(position) * slotCount + slot];
                --plain.inside[std::size_t(position) * slotCount + slot];
                if (slot == 0 && slotCount > 1)
                    continue;
                for (int attribute = 0; attribute < 7; ++attribute)
                    plain.add(position, attribute, slot, 10.0 + attribute);
            }
        }
        benchmark::DoNotOptimize(plain.sum.data());
    }
    state.SetItemsProcessed(state.iterations() * eventsPerRound * 3);
}

// Closing an interval after a round of vehicles: counters to the interval's end, values aggregated,
// written into the sections' time series.
void BM_GathererIntervalClose(benchmark::State& state)
{
    Fixture& f = fixture(int(state.range(0)), state.range(1) != 0, state.range(2) != 0);
    SSManager& manager = *f.manager;
    EventSource source;
    for (auto _ : state) {
        state.PauseTiming();
        manager.finishIteration();
        for (int e = 0; e < eventsPerRound; ++e) {
            const unsigned int draw = source.next();
            const unsigned int id = f.ids[draw % sectionCount];
            const unsigned int position = f.positions.value(id);
            manager.newVehicleOutLink(position, id, 0, 100.0, 10.0, 20.0, 2.0, (draw >> 17) % f.types);
        }
        state.ResumeTiming();
        // With detectors the detection interval ends with it: the calculator closes both together.
        if (manager.isGatheringDetectors())
            manager.finishStatisticsDetectorInterval(float(interval), false);
        else
            manager.finishStatisticsInterval(float(interval), false);
    }
}

void BM_PlainIntervalClose(benchmark::State& state)
{
    const int slotCount = int(state.range(0));
    PlainSums plain(slotCount);
    std::vector<double> means(plain.sum.size());
    EventSource source;
    for (auto _ : state) {
        state.PauseTiming();
        for (int e = 0; e < eventsPerRound; ++e)
            plain.add(int(source.next() % sectionCount), 0, 0, 10.0);
        state.ResumeTiming();
        for (std::size_t i = 0; i < plain.sum.size(); ++i) {
            means[i] = plain.count[i] > 0.0 ? plain.sum[i] / plain.count[i] : 0.0;
            plain.sum[i] = plain.squares[i] = plain.count[i] = 0.0;
        }
        benchmark::DoNotOptimize(means.data());
    }
}

void configurations(benchmark::internal::Benchmark* b)
{
    for (int slotCount : { 1, 5 }) {
        for (int lanes : { 0, 1 }) {
            for (int detectors : { 0, 1 })
                b->Args({ slotCount, lanes, detectors });
        }
    }
}

BENCHMARK(BM_Gatherer)->Apply(configurations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSumArray)->Args({ 1, 0, 0 })->Args({ 5, 0, 0 })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GathererIntervalClose)->Apply(configurations)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlainIntervalClose)->Args({ 1, 0, 0 })->Args({ 5, 0, 0 })->Unit(benchmark::kMillisecond);

/// Prints events per second and close latency with their ratios to the plain sum array.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                times[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations);
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-28s %14s %14s %8s %14s %14s %8s\n", "configuration", "events/s", "plain events/s",
            "ratio", "close ms", "plain close ms", "ratio");
        for (int slotCount : { 1, 5 }) {
            const std::string plainArgs = "/" + std::to_string(slotCount) + "/0/0";
            const double plainEvents = times["BM_PlainSumArray" + plainArgs];
            const double plainClose = times["BM_PlainIntervalClose" + plainArgs];
            for (int lanes : { 0, 1 }) {
                for (int detectors : { 0, 1 }) {
                    const std::string args = "/" + std::to_string(slotCount) + "/" + std::to_string(lanes)
                        + "/" + std::to_string(detectors);
                    const double events = times["BM_Gatherer" + args];
                    const double close = times["BM_GathererIntervalClose" + args + "/iterations:5"];
                    const double perRound = eventsPerRound * 3.0;
                    std::printf("slots %d lanes %d detectors %d   %14.0f %14.0f %8.2f %14.2f %14.3f %8.1f\n",
                        slotCount, lanes, detectors, events > 0 ? perRound / events : 0.0,
                        plainEvents > 0 ? perRound / plainEvents : 0.0,
                        plainEvents > 0 ? events / plainEvents : 0.0, close * 1e3, plainClose * 1e3,
                        plainClose > 0 ? close / plainClose : 0.0);
                }
            }
        }
        std::printf("(ratio = gatherer time / plain sum array time)\n");
    }

private:
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    // The kernel headless, as the tests bring it up.
    VemoraTestEnvironment environment(argc, argv);
    environment.SetUp();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    environment.TearDown();
    return 0;
}
