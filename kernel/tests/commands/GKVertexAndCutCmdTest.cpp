#include "kernel/commands/shapes/GKBezierCurveNewVertexCmd.h"
#include "kernel/commands/shapes/GKBezierCurveTranslateVertexCmd.h"
#include "kernel/commands/shapes/GKCutMultipleCmd.h"
#include "kernel/commands/shapes/GKGeoObjectCutCmd.h"
#include "kernel/commands/shapes/GKPolygonCutCmd.h"
#include "kernel/commands/shapes/GKPolylineDeleteVertexCmd.h"
#include "kernel/commands/shapes/GKPolylineNewVertexCmd.h"
#include "kernel/geometry/GKPolygon.h"
#include "kernel/tests/commands/CommandTestSupport.h"

class GKVertexAndCutCmdTest : public CommandModelTest
{
protected:
    GKPolyline* sixPoints()
    {
        auto* shape = placed<GKPolyline>("GKPolyline");
        GKPoints points;
        for (int i = 0; i < 6; ++i)
            points.append(GKPoint(10.0 * i, i % 2, 0));
        shape->setPoints(points);
        return shape;
    }

    GKBezierCurve* curve()
    {
        auto* shape = placed<GKBezierCurve>("GKBezierCurve");
        shape->setFromPoints(
            polyline({ GKPoint(0, 0, 0), GKPoint(10, 0, 0), GKPoint(20, 10, 0), GKPoint(30, 10, 0) }),
            GKBezierCurve::eCubic);
        return shape;
    }
};

TEST_F(GKVertexAndCutCmdTest, SelectedVerticesGoUnlessTooFewWouldRemain)
{
    // k selected of n: a vertex deletion while 0 < k < n - 1, else the whole object.
    struct Case
    {
        QVector<int> selected;
        bool wholeObject;
    };
    const Case cases[] = { { { 1, 3 }, false }, { { 0, 1, 2, 3 }, false }, { { 0, 1, 2, 3, 4 }, true },
        { { 0, 1, 2, 3, 4, 5 }, true } };
    for (const Case& c : cases) {
        GKPolyline* shape = sixPoints();
        const GKPoints original = shape->getPoints();
        expectUndoRedo([&] {
            // Selecting the object clears its point selection: the points are picked afterwards.
            GKSelection& selection = model->getGeoModel().getSelection();
            selection.select(shape);
            for (int index : c.selected)
                shape->selectedPoint(unsigned(index), true);
            selection.remove();
        });
        EXPECT_EQ(alive(shape), !c.wholeObject) << c.selected.size();
        if (!c.wholeObject)
            EXPECT_EQ(int(shape->nbPoints()), 6 - c.selected.size());
        model->getCommander().undoCommand();
        EXPECT_EQ(shape->getPoints(), original);
        for (GKBezierCurve* curveShape : { curve() }) {
            // The same rule holds for curves: all but one selected deletes the curve.
            for (unsigned int i = 0; i + 1 < curveShape->nbPoints(); ++i)
                curveShape->selectedPoint(i, true);
            std::unique_ptr<GKObjectDelCmd> deletion(curveShape->getDelCmd());
            EXPECT_EQ(typeid(*deletion), typeid(GKObjectDelCmd));
        }
    }
}

TEST_F(GKVertexAndCutCmdTest, NewVerticesAndCurvePointsAreUndone)
{
    GKPolyline* shape = sixPoints();
    expectUndoRedo([&] {
        auto* command = new GKPolylineNewVertexCmd();
        command->setPol(shape, GKPoint(15, 3, 0), 2);
        run(command);
    });
    EXPECT_EQ(shape->getPoint(2), GKPoint(15, 3, 0));

    GKBezierCurve* bent = curve();
    GKBezierCurve* other = curve();
    expectUndoRedo([&] {
        auto* command = new GKBezierCurveNewVertexCmd();
        command->addPol(bent, GKPoint(15, 5, 0), 2, true);
        command->addPol(bent, GKPoint(1, 0, 0), 1, false);
        command->addPol(other, GKPoint(25, 10, 0), 3, false);
        run(command);
    });
}

TEST_F(GKVertexAndCutCmdTest, SuccessiveDragsOfTheSameVerticesMergeIntoOneStep)
{
    GKBezierCurve* bent = curve();
    const GKPoints original = bent->getPoints();
    GKBezierCurveTranslateVertexCmd* first = nullptr;
    for (int i = 0; i < 3; ++i) {
        auto* command = new GKBezierCurveTranslateVertexCmd();
        command->setData(bent, { 1, 2 }, GKPoint(1, 0, 0));
        if (!first)
            first = command;
        run(command);
    }
    EXPECT_EQ(first->getOffset(), GKPoint(3, 0, 0));
    EXPECT_DOUBLE_EQ(bent->getPoint(1).x, original.at(1).x + 3);
    const GKPoints moved = bent->getPoints();
    // Other vertices, or the same in another order, make a step of their own.
    auto* reordered = new GKBezierCurveTranslateVertexCmd();
    reordered->setData(bent, { 2, 1 }, GKPoint(0, 1, 0));
    run(reordered);
    model->getCommander().undoCommand();
    EXPECT_EQ(bent->getPoints(), moved);
    // One undo takes back all three drags.
    model->getCommander().undoCommand();
    EXPECT_EQ(bent->getPoints(), original);
}

TEST_F(GKVertexAndCutCmdTest, CutSelectionCutsEveryCrossedShapeAsOneStep)
{
    auto* shape = placed<GKPolyline>("GKPolyline");
    shape->setPoints(polyline({ GKPoint(0, 0, 0), GKPoint(10, 0, 0), GKPoint(20, 0, 0) }));
    auto* square = placed<GKPolygon>("GKPolygon");
    square->setPoints(
        polyline({ GKPoint(0, -5, 0), GKPoint(30, -5, 0), GKPoint(30, 5, 0), GKPoint(0, 5, 0) }));
    const GKPoint p1(15, -10, 0);
    const GKPoint p2(15, 10, 0);
    expectUndoRedo([&] {
        auto* command = new GKCutMultipleCmd();
        command->add(shape->getCutCmd(p1, p2, true));
        command->add(square->getCutCmd(p1, p2, true));
        command->add(nullptr);
        EXPECT_EQ(command->size(), 2);
        run(command);
    });
    EXPECT_EQ(shape->getPoints(), polyline({ GKPoint(0, 0, 0), GKPoint(10, 0, 0), GKPoint(15, 0, 0) }));
    EXPECT_EQ(layer->getObjects().size(), 4);
}

TEST_F(GKVertexAndCutCmdTest, ALineCrossingAnOutlineFourTimesSwitchesSidesAtEachCrossing)
{
    // A U open to the top, cut across both arms; each crossing takes the height of its edge's first vertex.
    auto* shape = placed<GKPolygon>("GKPolygon");
    const GKPoint v[] = { GKPoint(0, 0, 1), GKPoint(30, 0, 2), GKPoint(30, 20, 3), GKPoint(20, 20, 4),
        GKPoint(20, 10, 5), GKPoint(10, 10, 6), GKPoint(10, 20, 7), GKPoint(0, 20, 8) };
    shape->setPoints(polyline({ v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7] }));
    const GKPoint x1(30, 15, 2), x2(20, 15, 4), x3(10, 15, 6), x4(0, 15, 8);
    GKGeoObjectCutCmd* cut = shape->getCutCmd(GKPoint(-5, 15, 0), GKPoint(35, 15, 0), true);
    auto* polygonCut = dynamic_cast<GKPolygonCutCmd*>(cut);
    ASSERT_NE(polygonCut, nullptr);
    expectUndoRedo([&] {
        auto* command = new GKCutMultipleCmd();
        command->add(cut);
        run(command);
    });
    EXPECT_EQ(shape->getPoints(), polyline({ v[0], v[1], x1, x2, v[4], v[5], x3, x4 }));
    ASSERT_NE(polygonCut->getNewPolygon(), nullptr);
    EXPECT_EQ(polygonCut->getNewPolygon()->getPoints(), polyline({ x1, v[2], v[3], x2, x3, v[6], v[7], x4 }));
}
