// The cost of API extensions on a run: the 10 × 10 priority grid fed at its boundary entries,
// run without extension (the reference), with an empty C library and with an empty Python file.
// Prints the wall time of each run and its ratio against the run without extension.
#include "microkernel/api/QKIApi.h"
#include "microkernel/api/QKIRunServices.h"
#include "microkernel/api/YXExtension.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/run/QKIRun.h"
#include "microkernel/tests/NetworkBuilder.h"
#include "microkernel/tests/PriorityGrid.h"
#include "microkernel/tests/TrafficRun.h"
#include "simlibs/basecontainers/GITList.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>

namespace {

const char* const emptyPython = "def QAPILoad():\n    return 0\n"
                                "def QAPIInit():\n    return 0\n"
                                "def QAPIManage(time, timeOfDay, warmUp, step):\n    return 0\n"
                                "def QAPIPostManage(time, timeOfDay, warmUp, step):\n    return 0\n"
                                "def QAPIFinish():\n    return 0\n"
                                "def QAPIUnLoad():\n    return 0\n";

double simulatedSeconds()
{
    const char* text = std::getenv("EXTENSION_BENCH_SECONDS");
    return text ? std::atof(text) : 900.0;
}

double referenceWall = 0.0;

void BM_ExtensionGrid(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    QTemporaryDir folder;
    QString file;
    if (kind == 1) {
        file = QStringLiteral(YXK_EMPTY_EXTENSION);
    } else if (kind == 2) {
        file = folder.filePath(QStringLiteral("empty.py"));
        QFile python(file);
        if (!python.open(QIODevice::WriteOnly) || python.write(emptyPython) < 0) {
            state.SkipWithError("the Python file could not be written");
            return;
        }
    }
    for (auto _ : state) {
        YXKModel::deleteModel();
        NetworkBuilder net;
        TrafficRun run(net);
        PriorityGrid grid;
        grid.build(net, 10, 224.0);
        for (int entry : grid.entries)
            run.flow(entry, 250.0);
        if (!file.isEmpty()) {
            const QByteArray name = QFile::encodeName(file);
            const char* paths[] = { name.constData() };
            const QKIExtensionsScenario list { 1, paths };
            QKILoadExtensionsScenario(&list);
            if (!YXKModel::getModel()->extensions || YXKModel::getModel()->extensions->Size() != 1) {
                state.SkipWithError("the extension did not load");
                return;
            }
        }
        VehicleParameters vehicle;
        vehicle.maxDesiredSpeedKmh = 50.0;
        if (run.start(vehicle, 1.0, simulatedSeconds(), 1234) != 0) {
            state.SkipWithError("the grid did not start");
            return;
        }
        const auto started = std::chrono::steady_clock::now();
        while (QKICheckEndSimulation() == 0 && QKIStepSimulation() == 0) { }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (kind == 0)
            referenceWall = wall;
        state.counters["wall_s"] = wall;
        state.counters["vs_no_extension"] = referenceWall > 0.0 ? wall / referenceWall : 1.0;
        state.counters["vehicles_inside"] = run.inside();
        state.SetIterationTime(wall);
        QKIUnloadExtensionsFromRX();
    }
}

} // namespace

BENCHMARK(BM_ExtensionGrid)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("extension")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
