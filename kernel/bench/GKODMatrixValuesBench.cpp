// The two forms of an O/D matrix's trip storage on a 1,000-centroid matrix with about 5 % positive cells:
// compressing, decompressing, the simulators' index-by-index reads, the total, store and restore, against
// the same reads on a plain dense array.
#include "kernel/bench/BenchFigures.h"
#include "kernel/demand/GKODMatrixValues.h"
#include "kernel/storage/GKDataStream.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

const unsigned int centroids = 1000;

// About one cell in twenty is positive; the pattern is fixed so that every run reads the same matrix.
double cell(unsigned int i, unsigned int j)
{
    const unsigned int h = (i * 7919u + j * 104729u) % 1000u;
    return h < 50 ? 1.0 + double(h) : 0.0;
}

std::unique_ptr<GKODMatrixValues> fullMatrix()
{
    auto values = std::make_unique<GKODMatrixValues>(centroids);
    for (unsigned int i = 0; i < centroids; ++i) {
        for (unsigned int j = 0; j < centroids; ++j) {
            if (const double trips = cell(i, j))
                values->setTrips(i, j, trips);
        }
    }
    values->setTrips(0, 0, cell(0, 0));
    return values;
}

std::unique_ptr<GKODMatrixValues> compressedMatrix()
{
    std::unique_ptr<GKODMatrixValues> values = fullMatrix();
    values->compress();
    return values;
}

double readAll(const GKODMatrixValues& values)
{
    double sum = 0.0;
    for (unsigned int i = 0; i < centroids; ++i) {
        for (unsigned int j = 0; j < centroids; ++j)
            sum += values.getTrips(i, j);
    }
    return sum;
}

QByteArray stored(const GKODMatrixValues& values)
{
    QByteArray data;
    GKDataStream out(&data, QIODevice::WriteOnly);
    values.store(out);
    return data;
}

void BM_TripsCompress(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<GKODMatrixValues> values = fullMatrix();
        state.ResumeTiming();
        values->compress();
        benchmark::DoNotOptimize(values->getCellCount());
    }
}

void BM_TripsDescompress(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<GKODMatrixValues> values = compressedMatrix();
        state.ResumeTiming();
        values->descompress();
        benchmark::DoNotOptimize(values->isCompressed());
    }
}

void BM_TripsReadFull(benchmark::State& state)
{
    std::unique_ptr<GKODMatrixValues> values = fullMatrix();
    for (auto _ : state)
        benchmark::DoNotOptimize(readAll(*values));
}

void BM_TripsReadCompressed(benchmark::State& state)
{
    std::unique_ptr<GKODMatrixValues> values = compressedMatrix();
    for (auto _ : state)
        benchmark::DoNotOptimize(readAll(*values));
}

void BM_TripsReadDenseArray(benchmark::State& state)
{
    std::vector<double> dense(std::size_t(centroids) * centroids);
    for (unsigned int i = 0; i < centroids; ++i) {
        for (unsigned int j = 0; j < centroids; ++j)
            dense[i + std::size_t(j) * centroids] = cell(i, j);
    }
    for (auto _ : state) {
        double sum = 0.0;
        for (unsigned int i = 0; i < centroids; ++i) {
            for (unsigned int j = 0; j < centroids; ++j)
                sum += dense[i + std::size_t(j) * centroids];
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_TripsTotalFull(benchmark::State& state)
{
    std::unique_ptr<GKODMatrixValues> values = fullMatrix();
    for (auto _ : state)
        benchmark::DoNotOptimize(values->getPositiveTotal());
}

void BM_TripsTotalCompressed(benchmark::State& state)
{
    std::unique_ptr<GKODMatrixValues> values = compressedMatrix();
    for (auto _ : state)
        benchmark::DoNotOptimize(values->getPositiveTotal());
}

template <bool compressed> void BM_TripsStore(benchmark::State& state)
{
    std::unique_ptr<GKODMatrixValues> values = compressed ? compressedMatrix() : fullMatrix();
    for (auto _ : state)
        benchmark::DoNotOptimize(stored(*values).size());
    state.counters["bytes"] = double(stored(*values).size());
}

template <bool compressed> void BM_TripsRestore(benchmark::State& state)
{
    std::unique_ptr<GKODMatrixValues> values = compressed ? compressedMatrix() : fullMatrix();
    const QByteArray data = stored(*values);
    for (auto _ : state) {
        GKODMatrixValues read(0);
        GKDataStream in(data);
        benchmark::DoNotOptimize(read.restore(in));
    }
}

// The reporter's times are in each benchmark's unit: milliseconds here.
void repeated(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->Repetitions(3)->DisplayAggregatesOnly(true);
    b->ComputeStatistics(
        "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

BENCHMARK(BM_TripsCompress)->Apply(repeated);
BENCHMARK(BM_TripsDescompress)->Apply(repeated);
BENCHMARK(BM_TripsReadDenseArray)->Apply(repeated);
BENCHMARK(BM_TripsReadFull)->Apply(repeated);
// A compressed read scans the rows before its own: the whole matrix takes seconds.
BENCHMARK(BM_TripsReadCompressed)->Apply(repeated)->Iterations(1);
BENCHMARK(BM_TripsTotalFull)->Apply(repeated);
BENCHMARK(BM_TripsTotalCompressed)->Apply(repeated);
BENCHMARK_TEMPLATE(BM_TripsStore, false)->Apply(repeated);
BENCHMARK_TEMPLATE(BM_TripsStore, true)->Apply(repeated);
BENCHMARK_TEMPLATE(BM_TripsRestore, false)->Apply(repeated);
BENCHMARK_TEMPLATE(BM_TripsRestore, true)->Apply(repeated);

} // namespace

void printTripStorageFigures(const BenchTimes& nanoseconds)
{
    auto time = [&](const char* name) {
        auto found = nanoseconds.find(name);
        return found == nanoseconds.end() ? 0.0 : found->second;
    };
    const double dense = time("BM_TripsReadDenseArray");
    if (dense <= 0.0)
        return;
    const std::unique_ptr<GKODMatrixValues> full = fullMatrix();
    const std::unique_ptr<GKODMatrixValues> compressed = compressedMatrix();
    const double cells = double(compressed->getCellCount());
    std::printf("\nTrip storage, %u centroids, %.0f positive cells (%.1f %%)\n", centroids, cells,
        100.0 * cells / (double(centroids) * centroids));
    std::printf("%-34s %12s %10s\n", "", "ms", "vs dense");
    const struct
    {
        const char* label;
        const char* name;
    } rows[] = {
        { "reads, plain dense array", "BM_TripsReadDenseArray" },
        { "reads, full form", "BM_TripsReadFull" },
        { "reads, compressed form", "BM_TripsReadCompressed" },
        { "compress", "BM_TripsCompress" },
        { "descompress", "BM_TripsDescompress" },
        { "total, full form", "BM_TripsTotalFull" },
        { "total, compressed form", "BM_TripsTotalCompressed" },
        { "store, full form", "BM_TripsStore<false>" },
        { "store, compressed form", "BM_TripsStore<true>" },
        { "restore, full form", "BM_TripsRestore<false>" },
        { "restore, compressed form", "BM_TripsRestore<true>" },
    };
    for (const auto& row : rows)
        std::printf("%-34s %12.3f %10.1f\n", row.label, time(row.name), time(row.name) / dense);
    std::printf("stream bytes per positive cell: full form %.1f, compressed form %.1f\n",
        double(stored(*full).size()) / cells, double(stored(*compressed).size()) / cells);
}
