// The 2D drawers on a generated grid of 10,000 two-lane sections joined by nodes with turnings:
// per section, the first preparation (1 and 4 threads), an unchanged frame, a frame showing 1 % of the
// grid, painter view into a QImage and OpenGL on a display; the named reference is the same hulls
// drawn by QPainter::drawPolygon. Run it under Xvfb with QT_QPA_PLATFORM=xcb for the OpenGL rows.
#include "gui/drawers2d/G2DGKSectionDrawer.h"
#include "gui/drawers2d/G2DUpdateGeometryContext.h"
#include "gui/framework/GKGUISystem.h"
#include "gui/view2d/G2DView.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/geometry/GKPoints.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {
constexpr int rows = 100;
constexpr int perRow = 100;
constexpr int sectionCount = rows * perRow;
GKModel* theModel = nullptr;
std::vector<GKSection*> theSections;

// Rows of sections end to end, each pair joined by a node with one straight-on turning.
GKModel* gridModel()
{
    if (theModel)
        return theModel;
    auto* model = dynamic_cast<GKModel*>(GKSystem::newObject(QStringLiteral("GKModel"), nullptr, -1, true));
    model->initNewModel();
    GKGUISystem::getGUISystem().docOpened(model);
    GKLayer* layer = model->getGeoModel().getActiveLayer(true);
    GKColumn* lanes = model->getColumn(QStringLiteral("GKSection::nblanesAtt"));
    for (int r = 0; r < rows; ++r) {
        GKSection* previous = nullptr;
        for (int c = 0; c < perRow; ++c) {
            auto* section = dynamic_cast<GKSection*>(model->newObject(QStringLiteral("GKSection")));
            GKPoints points;
            points.append(GKPoint(c * 60.0, r * 40.0, 0));
            points.append(GKPoint(c * 60.0 + 25, r * 40.0 + 3, 0));
            points.append(GKPoint(c * 60.0 + 50, r * 40.0, 0));
            section->setFromPoints(points, GKBezierCurve::eSegment);
            section->setDataValue(lanes, 2);
            section->setLaneWidth(3.5f);
            model->getGeoModel().add(layer, section);
            theSections.push_back(section);
            if (previous) {
                auto* node = dynamic_cast<GKNode*>(model->newObject(QStringLiteral("GKNode")));
                model->getGeoModel().add(layer, node);
                auto* turning = dynamic_cast<GKTurning*>(model->newObject(QStringLiteral("GKTurning")));
                turning->setOriginLanes(0, 1);
                turning->setDestinationLanes(0, 1);
                turning->setConnection(previous, section);
                node->addTurning(turning, true);
            }
            previous = section;
        }
    }
    theModel = model;
    return model;
}

std::map<std::string, double> times;

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
};

struct View
{
    explicit View(bool openGL)
        : view(nullptr, QStringLiteral("bench"))
    {
        view.resize(1000, 800);
        view.setGui(nullptr, gridModel(), nullptr);
        view.setUseOpenGL(openGL);
        if (openGL) {
            view.show();
            // The view skips frames while its resize settles (a 50 ms timer): let it settle.
            QElapsedTimer settle;
            settle.start();
            while (settle.elapsed() < 200)
                QApplication::processEvents();
        }
        view.wholeWorld();
        G2DView::qualitySetting = 10;
    }
    void frame()
    {
        if (view.usingOpenGL()) {
            view.invalidate();
            view.repaint();
        } else {
            benchmark::DoNotOptimize(view.renderImage());
        }
    }
    G2DView view;
};

bool haveDisplay()
{
    return QGuiApplication::platformName() != QLatin1String("offscreen")
        && QGuiApplication::platformName() != QLatin1String("minimal");
}

// First preparation of every drawer: the geometry built from nothing.
void firstPreparation(benchmark::State& state)
{
    View bench(false);
    G2DView::nbthreadsGUI = unsigned(state.range(0));
    for (auto _ : state) {
        bench.view.invalidateAllGeometry();
        bench.view.prepareDraw(bench.view.getUpdateContext(G2DView::eScreenDraw));
    }
}

// A frame of the whole grid after one that built everything: nothing is rebuilt.
void unchangedFrame(benchmark::State& state)
{
    if (state.range(0) && !haveDisplay()) {
        state.SkipWithError("OpenGL needs a display");
        return;
    }
    View bench(state.range(0) != 0);
    G2DView::nbthreadsGUI = 1;
    bench.frame();
    for (auto _ : state)
        bench.frame();
    state.SetLabel(state.range(0) ? "OpenGL" : "painter");
}

// A frame zoomed in on one hundredth of the grid: the box test drops the rest.
void onePercentFrame(benchmark::State& state)
{
    if (state.range(0) && !haveDisplay()) {
        state.SkipWithError("OpenGL needs a display");
        return;
    }
    View bench(state.range(0) != 0);
    G2DView::nbthreadsGUI = 1;
    bench.frame();
    bench.view.zoom(bench.view.getZoom() / 10.0, true);
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 200)
        QApplication::processEvents();
    bench.frame();
    for (auto _ : state)
        bench.frame();
    state.SetLabel(state.range(0) ? "OpenGL" : "painter");
}

// Reference: the hulls of the same sections drawn by a painter into an image of the same size.
void referenceHulls(benchmark::State& state)
{
    View bench(false);
    bench.frame();
    std::vector<QPolygonF> hulls;
    GKGUISystem& registry = GKGUISystem::getGUISystem();
    for (GKSection* section : theSections) {
        auto* drawer = dynamic_cast<G2DGKSectionDrawer*>(registry.find2DDrawer(section));
        QPolygonF hull;
        for (const GKPoint& p : drawer->getHull())
            hull.append(QPointF(p.x, p.y));
        hulls.push_back(hull);
    }
    const GKBBox& area = bench.view.getViewArea();
    QImage image(1000, 800, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setWindow(QRectF(area.from.x, area.to.y, area.width(), -area.height()).toRect());
        painter.setPen(Qt::black);
        painter.setBrush(QColor(Qt::lightGray));
        for (const QPolygonF& hull : hulls)
            painter.drawPolygon(hull);
    }
}
} // namespace

BENCHMARK(referenceHulls)->Unit(benchmark::kMillisecond);
BENCHMARK(firstPreparation)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(unchangedFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(onePercentFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double reference = times["referenceHulls"];
    std::printf("\nagainst the reference (the same hulls by QPainter::drawPolygon, %.2f ms):\n", reference);
    for (const auto& entry : times) {
        if (reference > 0)
            std::printf("  %-32s %10.2f ms  ratio %6.2f\n", entry.first.c_str(), entry.second,
                entry.second / reference);
    }
    const double one = times["firstPreparation/1"];
    const double four = times["firstPreparation/4"];
    if (one > 0 && four > 0)
        std::printf("thread speed-up of the first preparation (1 against 4 threads): %.2f\n", one / four);
    benchmark::Shutdown();
    GKSystem::deleteSystem();
    return 0;
}
