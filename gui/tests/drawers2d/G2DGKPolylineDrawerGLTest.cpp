// Polyline and polygon drawers: picking, vertex drags with undo, joins, texture drops; and the vertex
// translation command.
#include "gui/drawers2d/G2DGKBezierCurveDrawer.h"
#include "gui/drawers2d/G2DGKPolygonDrawer.h"
#include "gui/drawers2d/G2DGKPolylineDrawer.h"
#include "gui/networkeditors/GKPolylineTranslateVertexCmd.h"
#include "gui/tests/drawers2d/DrawerTestSupport.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/geometry/GKBezierCurve.h"
#include "kernel/geometry/GKPolygon.h"
#include "kernel/geometry/GKPolyline.h"
#include "kernel/storage/GKDataStream.h"

#include <QMimeData>

namespace {
// A polyline drawer whose protected picking the tests reach.
class OpenPolylineDrawer : public G2DGKPolylineDrawer
{
public:
    using G2DGKPolylineDrawer::drawnPoints;
};

QByteArray texturePayload(const QString& path)
{
    QByteArray bytes;
    GKDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << path;
    return bytes;
}
} // namespace

class G2DGKPolylineDrawerGLTest : public DrawerGLTest
{
protected:
    GKPolyline* polyline(std::initializer_list<GKPoint> points)
    {
        auto* made = add<GKPolyline>("GKPolyline");
        made->setPoints(line(points));
        return made;
    }

    /// Drags from one world point to another with the hit the press produced; returns the hit.
    std::unique_ptr<GDrawerHit> drag(G2DDrawer& drawer, GDrawerHit* hit, const GKPoint& to,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        std::unique_ptr<GDrawerHit> owned(hit);
        QMouseEvent press = mouseAt(QEvent::MouseButtonPress, hit->point, modifiers);
        drawer.mousePressEvent(view.get(), hit, &press);
        QMouseEvent move = mouseAt(QEvent::MouseMove, to, modifiers);
        drawer.mouseMoveEvent(view.get(), hit, &move);
        QMouseEvent release = mouseAt(QEvent::MouseButtonRelease, to, modifiers);
        drawer.mouseReleaseEvent(view.get(), hit, &release);
        return owned;
    }
};

TEST_F(G2DGKPolylineDrawerGLTest, PicksTheLineAndTheVerticesOfASelectedPolyline)
{
    GKPolyline* line = polyline({ { 0, 0, 0 }, { 100, 0, 0 }, { 100, 100, 0 } });
    OpenPolylineDrawer drawer;
    drawer.setModel(line);
    drawer.updateGeometry(updateContext());
    // The layer is in metres: the model's points are drawn as they are.
    EXPECT_EQ(drawer.drawnPoints, nullptr);
    G2DDrawContext context = drawContext();
    const double tolerance = view->pixel2Unit(7, G2DViewTransform::eHorizontal);

    GKPoint onLine(50, tolerance * 0.9, 0);
    std::unique_ptr<GDrawerHit> hit(drawer.hit(context, onLine));
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->part, 0);
    GKPoint offLine(50, tolerance * 1.2, 0);
    EXPECT_EQ(drawer.hit(context, offLine), nullptr);

    GKPoint atVertex(100, 0.5, 0);
    EXPECT_EQ(drawer.preHit(context, atVertex), nullptr); // vertices answer only when selected
    line->selected(true);
    std::unique_ptr<GDrawerHit> vertex(drawer.preHit(context, atVertex));
    ASSERT_NE(vertex, nullptr);
    EXPECT_EQ(vertex->part, 2);
}

TEST_F(G2DGKPolylineDrawerGLTest, VertexDragsMoveTheSelectionAndUndoAsOneEntry)
{
    GKPolyline* line = polyline({ { 0, 0, 0 }, { 50, 0, 0 }, { 100, 0, 0 }, { 150, 0, 0 } });
    line->selected(true);
    G2DGKPolylineDrawer drawer;
    drawer.setModel(line);
    drawer.updateGeometry(updateContext());
    line->selectedPoint(1, true);
    line->selectedPoint(3, true);

    // A press on a selected vertex keeps the selection: both vertices move.
    const GKPoint target(50, 20, 0);
    const GKPoint reached = view->screen2World(mouseAt(QEvent::MouseMove, target).localPos());
    const GKPoint start = view->screen2World(mouseAt(QEvent::MouseMove, GKPoint(50, 0, 0)).localPos());
    const double dx = reached.x - start.x;
    const double dy = reached.y - start.y;
    auto* press = new G2DGKPolylineDrawerHit(&drawer, start, 2);
    std::unique_ptr<GDrawerHit> done = drag(drawer, press, target);
    EXPECT_NEAR(line->getPoint(1).y, dy, 1e-9);
    EXPECT_NEAR(line->getPoint(3).y, dy, 1e-9);
    EXPECT_NEAR(line->getPoint(3).x, 150 + dx, 1e-9);
    EXPECT_EQ(line->getPoint(2).y, 0.0);
    EXPECT_EQ(model->getCommander().undoName(), QStringLiteral("Translate Vertex"));

    // A second drag of the same vertices merges into the same entry; one undo returns to the start.
    auto* again = new G2DGKPolylineDrawerHit(&drawer, reached, 2);
    drag(drawer, again, GKPoint(50, 40, 0));
    model->getCommander().undoCommand();
    EXPECT_NEAR(line->getPoint(1).y, 0.0, 1e-9);
    EXPECT_NEAR(line->getPoint(3).y, 0.0, 1e-9);
    EXPECT_NEAR(line->getPoint(3).x, 150.0, 1e-9);
    EXPECT_EQ(model->getCommander().undoName(), QString());

    // A Shift press toggles one vertex: vertex 3 leaves the selection and stays put.
    auto* shift = new G2DGKPolylineDrawerHit(&drawer, GKPoint(150, 0, 0), 4);
    QMouseEvent shiftPress = mouseAt(QEvent::MouseButtonPress, GKPoint(150, 0, 0), Qt::ShiftModifier);
    drawer.mousePressEvent(view.get(), shift, &shiftPress);
    delete shift;
    EXPECT_TRUE(line->isPointSelected(1));
    EXPECT_FALSE(line->isPointSelected(3));
}

TEST_F(G2DGKPolylineDrawerGLTest, RefusedAndEmptyDragsRecordNothing)
{
    GKPolyline* line = polyline({ { 0, 0, 0 }, { 0.2, 0, 0 } });
    line->selected(true);
    G2DGKPolylineDrawer drawer;
    drawer.setModel(line);
    drawer.updateGeometry(updateContext());
    // Dragging the end onto the start would leave less than the minimum length.
    auto* press = new G2DGKPolylineDrawerHit(&drawer, GKPoint(0.2, 0, 0), 2);
    auto kept = drag(drawer, press, GKPoint(0, 0, 0));
    EXPECT_EQ(line->getPoint(1).x, 0.2);
    EXPECT_EQ(static_cast<G2DGKPolylineDrawerHit*>(kept.get())->translation.x, 0.0);
    EXPECT_EQ(model->getCommander().undoName(), QString());

    // A drag on the line itself (part 0) moves nothing.
    auto* body = new G2DGKPolylineDrawerHit(&drawer, GKPoint(0.1, 0, 0), 0);
    drag(drawer, body, GKPoint(5, 5, 0));
    EXPECT_EQ(line->getPoint(0).x, 0.0);
    EXPECT_EQ(model->getCommander().undoName(), QString());
}

TEST_F(G2DGKPolylineDrawerGLTest, ControlDragsRaiseByTheAltitudeStep)
{
    model->getPreferences().setValue(
        QStringLiteral("GGui::View2D::AltitudeIncrement"), QStringLiteral("0.5"));
    GKPolyline* line = polyline({ { 0, 0, 0 }, { 100, 0, 0 } });
    line->selected(true);
    G2DGKPolylineDrawer drawer;
    drawer.setModel(line);
    drawer.updateGeometry(updateContext());
    auto* press = new G2DGKPolylineDrawerHit(&drawer, GKPoint(100, 0, 0), 2);
    auto done = drag(drawer, press, GKPoint(100, 40, 0), Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(line->getPoint(1).z, 0.5);
    EXPECT_EQ(line->getPoint(1).x, 100.0);
    EXPECT_EQ(line->getPoint(1).y, 0.0);
    const GKPoint& translation = static_cast<G2DGKPolylineDrawerHit*>(done.get())->translation;
    EXPECT_EQ(translation.x, 0.0);
    EXPECT_EQ(translation.y, 0.0);
    EXPECT_DOUBLE_EQ(translation.z, 0.5);
    model->getCommander().undoCommand();
    EXPECT_DOUBLE_EQ(line->getPoint(1).z, 0.0);
}

TEST_F(G2DGKPolylineDrawerGLTest, JoinsAreOneUndoEntryThatKeepsEarlierMovesRight)
{
    GKPolyline* a = polyline({ { 0, 0, 0 }, { 10, 0, 0 } });
    GKPolyline* b = polyline({ { -30, 0, 0 }, { -20, 0, 0 } });
    G2DGKPolylineDrawer first;
    G2DGKPolylineDrawer second;
    first.setModel(a);
    second.setModel(b);
    first.updateGeometry(updateContext());
    second.updateGeometry(updateContext());

    // An earlier move of A's vertex 1.
    a->selected(true);
    a->selectedPoint(1, true);
    auto* press = new G2DGKPolylineDrawerHit(&first, GKPoint(10, 0, 0), 2);
    drag(first, press, GKPoint(10, 20, 0));
    const GKPoint moved = a->getPoint(1);
    EXPECT_GT(moved.y, 10.0);

    // A drag from A's first vertex to B's last vertex puts B's points, in B's order, before A.
    EXPECT_FALSE(first.createConnexion(
        view.get(), GKPoint(5, 0, 0), nullptr, GKPoint(-20, 0, 0), nullptr, &second, true));
    ASSERT_TRUE(first.createConnexion(
        view.get(), GKPoint(0, 0, 0), nullptr, GKPoint(-20, 0, 0), nullptr, &second, true));
    ASSERT_EQ(a->nbPoints(), 4u);
    EXPECT_EQ(a->getPoint(0).x, -30.0);
    EXPECT_EQ(a->getPoint(1).x, -20.0);
    EXPECT_EQ(a->getPoint(2).x, 0.0);
    EXPECT_EQ(b->nbPoints(), 2u);

    // Undo takes the join back first, so the move's undo finds its vertex where it was.
    model->getCommander().undoCommand();
    ASSERT_EQ(a->nbPoints(), 2u);
    EXPECT_EQ(a->getPoint(1).y, moved.y);
    model->getCommander().undoCommand();
    EXPECT_NEAR(a->getPoint(1).y, 0.0, 1e-9);
    EXPECT_NEAR(a->getPoint(1).x, 10.0, 1e-9);
    EXPECT_EQ(a->getPoint(0).x, 0.0);
}

TEST_F(G2DGKPolylineDrawerGLTest, TranslateVertexCommandsMergeOnlyTheSameVertices)
{
    GKPolyline* a = polyline({ { 0, 0, 0 }, { 10, 0, 0 }, { 20, 0, 0 } });
    GKPolyline* b = polyline({ { 0, 0, 0 }, { 10, 0, 0 } });
    auto command = [](GKPolyline* line, QVector<int> indexes, GKPoint offset) {
        auto made = std::make_unique<GKPolylineTranslateVertexCmd>();
        made->setData(line, indexes, offset);
        return made;
    };
    auto base = command(a, { 0, 2 }, GKPoint(1, 2, 3));
    EXPECT_TRUE(base->isEqual(command(a, { 0, 2 }, GKPoint()).get()));
    EXPECT_FALSE(base->isEqual(command(a, { 2, 0 }, GKPoint()).get()));
    EXPECT_FALSE(base->isEqual(command(b, { 0, 2 }, GKPoint()).get()));
    EXPECT_TRUE(command(a, {}, GKPoint())->isEqual(command(a, {}, GKPoint(1, 1, 1)).get()));
    auto more = command(a, { 0, 2 }, GKPoint(1, 1, 1));
    base->merge(more.get());
    base->doit();
    EXPECT_EQ(a->getPoint(2).x, 22.0);
    EXPECT_EQ(a->getPoint(2).y, 3.0);
    EXPECT_EQ(a->getPoint(2).z, 4.0);
    EXPECT_EQ(a->getPoint(1).x, 10.0);
    base->undoit();
    EXPECT_EQ(a->getPoint(2).x, 20.0);
    EXPECT_EQ(a->getPoint(2).z, 0.0);
}

TEST_F(G2DGKPolylineDrawerGLTest, PolygonsAreHitInsideAndTakeTexturesFromSoundPayloads)
{
    auto* polygon = add<GKPolygon>("GKPolygon");
    polygon->setPoints(line({ { 0, 0, 0 }, { 100, 0, 0 }, { 100, 100, 0 }, { 0, 100, 0 } }));
    G2DGKPolygonDrawer drawer;
    drawer.setModel(polygon);
    drawer.updateGeometry(updateContext());
    G2DDrawContext context = drawContext();
    GKPoint inside(50, 50, 0);
    std::unique_ptr<GDrawerHit> body(drawer.hit(context, inside));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->part, 0);
    EXPECT_NE(dynamic_cast<G2DGKPolylineDrawerHit*>(body.get()), nullptr);
    GKPoint outside(150, 50, 0);
    EXPECT_EQ(drawer.hit(context, outside), nullptr);
    polygon->selected(true);
    GKPoint corner(100.5, 99.5, 0);
    std::unique_ptr<GDrawerHit> vertex(drawer.hit(context, corner));
    ASSERT_NE(vertex, nullptr);
    EXPECT_EQ(vertex->part, 3);

    QMimeData data;
    data.setData(
        QStringLiteral("application/vemora-rx texture"), texturePayload(QStringLiteral("/t/grass.png")));
    EXPECT_EQ(G2DGKPolygonDrawer::texturePath(&data), QStringLiteral("/t/grass.png"));
    // A damaged payload: a length far beyond the bytes that follow gives nothing.
    QByteArray damaged = texturePayload(QStringLiteral("/t/grass.png"));
    damaged[0] = char(0x7F);
    data.setData(QStringLiteral("application/vemora-rx texture"), damaged);
    EXPECT_TRUE(G2DGKPolygonDrawer::texturePath(&data).isEmpty());
    data.setData(QStringLiteral("application/vemora-rx texture"), QByteArray("\\x00\\x00", 2));
    EXPECT_TRUE(G2DGKPolygonDrawer::texturePath(&data).isEmpty());
}

TEST_F(G2DGKPolylineDrawerGLTest, CurvesOfStraightSegmentsDrawTheirControlPoints)
{
    auto* curve = add<GKBezierCurve>("GKBezierCurve");
    curve->setFromPoints(line({ { 0, 0, 0 }, { 10, 0, 0 }, { 20, 10, 0 } }), GKBezierCurve::eSegment);
    G2DGKBezierCurveDrawer drawer;
    drawer.setModel(curve);
    drawer.updateGeometry(updateContext());
    EXPECT_EQ(drawer.getPoints().size(), 3);
}
