// Evaluations per second of a BPR-like volume-delay function written in the cost-function language,
// which parses its text again at every evaluation, against the same formula compiled.
#include "kernel/bench/BenchFigures.h"
#include "kernel/demand/GKFunctionCost.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

const char* const bprText = "LINKLENGTH(S)/LINKSPEED(S)*(1+0.15*(LINKVOLUME(S)/LINKCAPACITY(S))^4)";

double bpr(double volume, double length, double capacity, double speed)
{
    return length / speed * (1.0 + 0.15 * std::pow(volume / capacity, 4.0));
}

// The volumes of a loaded section over a day, so that no two evaluations in a row are equal.
std::vector<double> volumes()
{
    std::vector<double> result;
    for (int i = 0; i < 1024; ++i)
        result.push_back(200.0 + 1800.0 * double(i % 97) / 96.0);
    return result;
}

void BM_CostFunction(benchmark::State& state)
{
    GKFunctionCost function;
    function.setDefinition(QString::fromLatin1(bprText));
    const std::vector<double> v = volumes();
    size_t i = 0;
    double sum = 0.0;
    for (auto _ : state) {
        sum += function.evaluateFunctionMacro(v[i++ % v.size()], 2.0, 0.0, 2.0, 2000.0, 0.0, 50.0, 0.0, 0.0);
        benchmark::DoNotOptimize(sum);
    }
    // The language must give what the compiled formula gives.
    if (std::fabs(function.evaluateFunctionMacro(1000.0, 2.0, 0.0, 2.0, 2000.0, 0.0, 50.0, 0.0, 0.0)
            - bpr(1000.0, 2.0, 2000.0, 50.0))
        > 1e-12)
        state.SkipWithError("the cost function and the compiled formula differ");
    state.SetItemsProcessed(state.iterations());
}

void BM_CompiledFormula(benchmark::State& state)
{
    const std::vector<double> v = volumes();
    size_t i = 0;
    double sum = 0.0;
    for (auto _ : state) {
        double volume = v[i++ % v.size()];
        benchmark::DoNotOptimize(volume);
        sum += bpr(volume, 2.0, 2000.0, 50.0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
}

// The machine is shared: every figure is repeated and the fastest repetition compared.
void repeated(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kNanosecond)->Repetitions(5)->DisplayAggregatesOnly(true);
    b->ComputeStatistics(
        "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}
BENCHMARK(BM_CostFunction)->Apply(repeated);
BENCHMARK(BM_CompiledFormula)->Apply(repeated);

// Prints as usual, then evaluations per second and the ratio against the compiled formula.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (!run.error_occurred && run.run_type == Run::RT_Aggregate && run.aggregate_name == "min")
                nanoseconds[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        printTripStorageFigures(nanoseconds);
        printNetworkFigures(nanoseconds);
        const double language = nanoseconds["BM_CostFunction"];
        const double compiled = nanoseconds["BM_CompiledFormula"];
        if (language <= 0.0 || compiled <= 0.0)
            return;
        std::printf("\nBPR-like volume-delay function: %s\n", bprText);
        std::printf("%-22s %12s %16s\n", "", "ns/eval", "evaluations/s");
        std::printf("%-22s %12.1f %16.0f\n", "cost-function language", language, 1e9 / language);
        std::printf("%-22s %12.1f %16.0f\n", "compiled formula", compiled, 1e9 / compiled);
        std::printf("(ratio = language time / compiled time: %.1f; each evaluation parses the text again)\n",
            language / compiled);
    }

private:
    BenchTimes nanoseconds;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
