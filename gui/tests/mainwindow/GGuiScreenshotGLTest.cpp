// The start-up sequence on the build's sample project under the test run's virtual X server: the
// main window opens the sample, draws its first frame, and is grabbed from the screen into
// build/screenshots/main-window.png.
#include "gui/mainwindow/GGui.h"
#include "gui/tests/support/VemoraGuiTestEnvironment.h"
#include "gui/tests/support/ViewFrames.h"
#include "gui/view2d/G2DView.h"
#include "gui/view2d/G2DViewWindow.h"
#include "gui/views/GViewWindow.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/geometry/GKPolygon.h"
#include "kernel/tests/support/ModalDialogCatcher.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {
QString buildFolder()
{
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath();
}
} // namespace

TEST(GGuiScreenshotGLTest, SampleOpensDrawsAndIsGrabbedFromTheScreen)
{
    GGui* gui = VemoraGuiTestEnvironment::guiInstance()->getGui();
    ModalDialogCatcher unexpected(ModalDialogCatcher::eFailOnAny);
    const QString sample = buildFolder() + QStringLiteral("/samples/demo.vrx");
    ASSERT_TRUE(QFile::exists(sample)) << "the build writes " << sample.toStdString();
    QTemporaryDir folder;
    const QString project = folder.filePath(QStringLiteral("demo.vrx"));
    ASSERT_TRUE(QFile::copy(sample, project));

    gui->postCreateUI();
    gui->resize(1200, 800);
    gui->show();
    gui->showWelcomeWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(gui));

    GKModel* model = gui->loadNetwork(project, false);
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(QFile::exists(project + QStringLiteral(".lck")));
    EXPECT_EQ(gui->windowTitle().left(gui->windowTitle().indexOf(QStringLiteral("[*]"))),
        QStringLiteral("demo.vrx - %1").arg(QDir(folder.path()).absolutePath()));
    EXPECT_TRUE(gui->windowTitle().endsWith(QStringLiteral(" - Vemora 6.1")));
    ASSERT_EQ(gui->getOpenViews().size(), 1);
    auto* window = qobject_cast<G2DViewWindow*>(gui->getOpenViews().first());
    ASSERT_NE(window, nullptr);
    G2DView* view = window->get2DView();
    ASSERT_NE(view, nullptr);
    // The 2D view draws through OpenGL, so this is the OpenGL frame as the screen shows it.
    EXPECT_TRUE(view->usingOpenGL());

    // The first frame after the window state was read back.
    ASSERT_TRUE(waitForNextFrame(view)) << "no frame was drawn";

    const QRect area(gui->mapToGlobal(QPoint(0, 0)), gui->size());
    const QPixmap shot = gui->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    ASSERT_FALSE(shot.isNull());
    const QString shots = buildFolder() + QStringLiteral("/screenshots");
    QDir().mkpath(shots);
    EXPECT_TRUE(shot.save(shots + QStringLiteral("/main-window.png")));

    // The view's part of the screen holds more than one colour: the network is drawn.
    const QImage image = shot.toImage();
    const QRect viewArea(view->mapTo(gui, QPoint(0, 0)), view->size());
    QSet<QRgb> colours;
    for (int y = viewArea.top(); y < viewArea.bottom() && colours.size() < 3; y += 2) {
        for (int x = viewArea.left(); x < viewArea.right() && colours.size() < 3; x += 2)
            colours.insert(image.pixel(x, y));
    }
    EXPECT_GE(colours.size(), 2);

    // Probes: the background of the view, and the fill of the sample's polygon at its centre.
    const QPoint origin = view->mapTo(gui, QPoint(0, 0));
    EXPECT_EQ(QColor(image.pixel(origin + QPoint(3, view->height() - 4))), QColor(Qt::white));
    GKPolygon* park = nullptr;
    for (GKLayer* layer : model->getGeoModel().getLayers()) {
        for (GKGeoObject* object : layer->getObjects()) {
            if (!park && object->getType()->getName() == QStringLiteral("GKPolygon"))
                park = static_cast<GKPolygon*>(object);
        }
    }
    ASSERT_NE(park, nullptr);
    const QPointF middle
        = view->getTransform().world2Screen(park->getPoints().center(), G2DView::qualitySetting);
    const QColor fill(image.pixel(origin + middle.toPoint()));
    EXPECT_EQ(fill, park->getBrushColor()) << fill.name().toStdString();

    EXPECT_TRUE(gui->forceCloseDocument(model));
    EXPECT_FALSE(QFile::exists(project + QStringLiteral(".lck")));
}
