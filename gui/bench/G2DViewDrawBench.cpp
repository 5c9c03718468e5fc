// One drawing pass of the 2D view (preparation and drawing, painter and OpenGL mode) over generated
// layers of polylines, with the preparation on one thread against idealThreadCount threads.
// Needs a display: run it under Xvfb with QT_QPA_PLATFORM=xcb.
#include "gui/drawers2d/G2DGKPolylineDrawer.h"
#include "gui/drawers2d/G2DUpdateGeometryContext.h"
#include "gui/framework/GKGUISystem.h"
#include "gui/view2d/G2DView.h"
#include "gui/view2d/G2DViewLayer.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/geometry/GKPoints.h"
#include "kernel/geometry/GKPolyline.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {
GKModel* theModel = nullptr;
int theCount = 0;

// A model whose one layer holds count polylines of five points scattered over a square.
GKModel* modelWith(int count)
{
    if (theModel && theCount == count)
        return theModel;
    if (theModel) {
        GKGUISystem::getGUISystem().docClosed(theModel);
        theModel->destroy(nullptr);
        delete theModel;
    }
    auto* model = dynamic_cast<GKModel*>(GKSystem::newObject(QStringLiteral("GKModel"), nullptr, -1, true));
    model->initNewModel();
    GKGUISystem& registry = GKGUISystem::getGUISystem();
    registry.docOpened(model);
    registry.registerDrawer(model->getType(QStringLiteral("GKPolyline")), GKPolylineDrawerFactory);
    registry.registerDrawer(model->getType(QStringLiteral("GKLayer")), GKLayerDrawerFactory);
    GKLayer* layer = model->getGeoModel().getActiveLayer(true);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> place(0.0, 10000.0);
    std::uniform_real_distribution<double> step(-30.0, 30.0);
    for (int i = 0; i < count; ++i) {
        auto* line = dynamic_cast<GKPolyline*>(model->newObject(QStringLiteral("GKPolyline")));
        GKPoints points;
        GKPoint at(place(random), place(random), 0);
        for (int p = 0; p < 5; ++p) {
            points.append(at);
            at = GKPoint(at.x + step(random), at.y + step(random), 0);
        }
        line->setPoints(points);
        model->getGeoModel().add(layer, line);
    }
    theModel = model;
    theCount = count;
    return model;
}

// Keeps every run's time per iteration by name, to print the threaded-against-one-thread ratios.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }

    /// "name/…/0" is one thread, "name/…/1" idealThreadCount threads (the last argument).
    void printRatios() const
    {
        std::printf("\nthreaded preparation against one thread (time ratio; below 1 is faster):\n");
        for (const auto& entry : times) {
            const std::string& name = entry.first;
            if (name.size() < 2 || name.compare(name.size() - 2, 2, "/0") != 0)
                continue;
            const auto threaded = times.find(name.substr(0, name.size() - 2) + "/1");
            if (threaded == times.end() || entry.second <= 0)
                continue;
            std::printf("  %-40s one thread %10.2f ms, threaded %10.2f ms, ratio %.2f\n", name.c_str(),
                entry.second, threaded->second, threaded->second / entry.second);
        }
    }

private:
    std::map<std::string, double> times;
};

void drawingPass(benchmark::State& state)
{
    const int count = int(state.range(0));
    const bool openGL = state.range(1) != 0;
    const bool threaded = state.range(2) != 0;
    GKModel* model = modelWith(count);
    G2DView view(nullptr, QStringLiteral("bench"));
    view.resize(1000, 800);
    view.setGui(nullptr, model, nullptr);
    view.setUseOpenGL(openGL);
    view.show();
    QApplication::processEvents();
    view.wholeWorld();
    G2DView::qualitySetting = 5;
    G2DView::nbthreadsGUI = threaded ? unsigned(qMax(1, QThread::idealThreadCount())) : 1u;
    for (auto _ : state) {
        view.invalidateAllGeometry();
        if (openGL) {
            view.invalidate();
            view.repaint();
        } else {
            benchmark::DoNotOptimize(view.renderImage());
        }
    }
    state.counters["threads"] = G2DView::nbthreadsGUI;
    state.SetLabel(openGL ? "OpenGL" : "painter");
}

void preparation(benchmark::State& state)
{
    const int count = int(state.range(0));
    const bool threaded = state.range(1) != 0;
    GKModel* model = modelWith(count);
    G2DView view(nullptr, QStringLiteral("bench"));
    view.resize(1000, 800);
    view.setGui(nullptr, model, nullptr);
    view.wholeWorld();
    G2DView::qualitySetting = 5;
    G2DView::nbthreadsGUI = threaded ? unsigned(qMax(1, QThread::idealThreadCount())) : 1u;
    for (auto _ : state) {
        view.invalidateAllGeometry();
        view.prepareDraw(view.getUpdateContext(G2DView::eScreenDraw));
    }
    state.counters["threads"] = G2DView::nbthreadsGUI;
}
} // namespace

BENCHMARK(preparation)->ArgsProduct({ { 10000, 100000 }, { 0, 1 } })->Unit(benchmark::kMillisecond);
// Arguments: polylines, OpenGL mode, threaded preparation (last, for the ratios).
BENCHMARK(drawingPass)
    ->ArgsProduct({ { 10000, 100000 }, { 0, 1 }, { 0, 1 } })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("plugins"));
    QDir(home.path()).mkpath(QStringLiteral("shared"));
    GKSystem& system = GKSystem::getSystem();
    system.setEnablePython(false);
    const QStringList args = { QCoreApplication::applicationFilePath(), "-home", home.path() };
    system.init(args.size(), args, argv, false);
    // Times are compared by the ratio column: threaded preparation against one thread.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    GKSystem::deleteSystem();
    return 0;
}
