// Tiling and resizing the view windows on the sample: after a 3D view is tiled beside the 2D view,
// after another view halves the 3D view, after both close again and after the main window is
// resized, the resized view shows on the screen exactly what a fresh draw of the same size shows,
// without anything forcing a redraw. The tiled views are saved as build/screenshots/tiled-views.png.
#include "gui/tests/support/DemoProjectTest.h"
#include "gui/tests/support/ViewFrames.h"
#include "gui/view3d/G3DView.h"
#include "gui/view3d/G3DViewWindow.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSignalSpy>

namespace {

class GGuiViewTilingGLTest : public DemoProjectTest
{
protected:
    /// Makes the change of layout and lets the windows settle, drawing only what they draw by
    /// themselves: waits until the view has drawn a frame of its new size and no more come.
    template <typename Change> static bool settle(GView* view, Change change)
    {
        const QSize before = view->getWidget()->size();
        QSignalSpy frames(view, &GView::frameDrawn);
        change();
        QElapsedTimer waited;
        waited.start();
        int seen = -1;
        while (waited.elapsed() < 20000) {
            QTest::qWait(300);
            QApplication::processEvents();
            const bool resized = view->getWidget()->size() != before;
            if (resized && !frames.isEmpty() && frames.size() == seen)
                return true;
            seen = frames.size();
        }
        return false;
    }

    /// The view's pixels as the screen shows them.
    QImage onScreen(QWidget* widget) const
    {
        const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
        return gui->screen()
            ->grabWindow(0, origin.x(), origin.y(), widget->width(), widget->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    /// Pixels where the two images differ.
    static int differences(const QImage& a, const QImage& b)
    {
        if (a.size() != b.size())
            return a.width() * a.height();
        int count = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        return count;
    }

    /// The view on the screen after the change, compared with the frame it draws when asked to draw
    /// afresh at that size; the frame shows more than a plain area.
    template <typename Change> void expectWholeFrame(GView* resized, const char* what, Change change)
    {
        SCOPED_TRACE(what);
        ASSERT_TRUE(settle(resized, change)) << "the view drew no frame of its new size by itself";
        QWidget* widget = resized->getWidget();
        const QImage shown = onScreen(widget);
        ASSERT_TRUE(waitForNextFrame(resized));
        const QImage fresh = onScreen(widget);
        EXPECT_EQ(shown.size(), widget->size());
        EXPECT_EQ(differences(shown, fresh), 0);
        QSet<QRgb> colours;
        for (int y = 0; y < fresh.height(); y += 4)
            for (int x = 0; x < fresh.width(); x += 4)
                colours.insert(fresh.pixel(x, y));
        EXPECT_GE(colours.size(), 3);
    }
};

} // namespace

TEST_F(GGuiViewTilingGLTest, ViewsRedrawWholeAfterTilingClosingAndResizing)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    ASSERT_TRUE(waitForNextFrame(view));
    const QSize alone = view->size();

    G3DViewWindow* tiled = nullptr;
    expectWholeFrame(view, "a 3D view tiled beside the 2D view", [&] { tiled = gui->new3DView(model); });
    ASSERT_NE(tiled, nullptr);
    EXPECT_LT(view->width(), alone.width() * 2 / 3) << "the two views share the width";
    G3DView* view3D = tiled->get3DView();
    ASSERT_TRUE(waitForNextFrame(view3D));
    const QRect area(gui->mapToGlobal(QPoint(0, 0)), gui->size());
    const QPixmap shot = gui->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    const QString shots = buildFolder() + QStringLiteral("/screenshots");
    QDir().mkpath(shots);
    EXPECT_TRUE(shot.save(shots + QStringLiteral("/tiled-views.png")));

    G2DViewWindow* third = nullptr;
    expectWholeFrame(view3D, "a third view halving the 3D view", [&] { third = gui->new2DGLView(model); });
    ASSERT_NE(third, nullptr);
    expectWholeFrame(view, "the 3D and the third view closed", [&] {
        gui->closeView(third->getView());
        gui->closeView(view3D);
    });
    EXPECT_GT(view->width(), alone.width() * 2 / 3) << "the 2D view has the width again";
    expectWholeFrame(
        view, "the main window made smaller", [&] { gui->resize(gui->width() - 200, gui->height() - 100); });
}
