// The drawer framework's helpers and the styling of drawers by view modes and layer styles.
#include "gui/drawers2d/G2DGKPolygonDrawer.h"
#include "gui/drawers2d/G2DObjectVisibility.h"
#include "gui/drawers2d/G2DTessellation.h"
#include "gui/tests/drawers2d/DrawerTestSupport.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKDrawStyle.h"
#include "kernel/geometry/GKPolygon.h"
#include "kernel/scene/GKViewMode.h"
#include "kernel/scene/GKViewModeStyle.h"
#include "kernel/scene/GKViewModeStyleRange.h"

#include <QPen>

namespace {
// Exposes the drawer's styling helpers and counts delegate calls.
class StyledDrawer : public G2DGKPolygonDrawer
{
public:
    using G2DDrawer::spotTextOf;
};

void countCalls(void* data, G2DDrawer*, G2DDrawContext&)
{
    ++*static_cast<int*>(data);
}
} // namespace

class G2DDrawerStylingGLTest : public DrawerGLTest
{
protected:
    void SetUp() override
    {
        DrawerGLTest::SetUp();
        polygonType = model->getType(QStringLiteral("GKPolygon"));
        count = polygonType->addColumn(QStringLiteral("GKPolygon::countAtt"), QStringLiteral("Count"),
            GKColumn::Int, GKColumn::eExternal);
        ASSERT_NE(count, nullptr);
        polygon = add<GKPolygon>("GKPolygon");
        ASSERT_NE(polygon, nullptr);
        polygon->setPoints(line({ { 0, 0, 0 }, { 10, 0, 0 }, { 10, 10, 0 }, { 0, 10, 0 } }));
        drawer.setModel(polygon);
        polygon->setDataValue(count, 1234567);
    }

    /// A mode with one style of the type whose single range applies to every polygon.
    GKViewModeStyleRange* modeRange(int styleType)
    {
        if (!mode) {
            mode = dynamic_cast<GKViewMode*>(
                GKSystem::newObject(QStringLiteral("GKViewMode"), model, -1, true));
            view->setGui(nullptr, model, nullptr);
            view->setMode(mode);
        }
        auto* style = dynamic_cast<GKViewModeStyle*>(
            GKSystem::newObject(QStringLiteral("GKViewModeStyle"), model, -1, true));
        style->setStyleType(GKViewModeStyle::GKViewModeStyleType(styleType));
        style->setColumn(polygonType, count);
        // The default range answers for any value.
        auto* range = new GKViewModeStyleRange();
        style->setDefaultRange(range);
        mode->addStyle(style);
        return range;
    }

    GKType* polygonType = nullptr;
    GKColumn* count = nullptr;
    GKPolygon* polygon = nullptr;
    GKViewMode* mode = nullptr;
    StyledDrawer drawer;
};

TEST_F(G2DDrawerStylingGLTest, RoundingAndVisibilityRecords)
{
    const struct
    {
        double value;
        int rounded;
    } cases[] = { { 2.5, 3 }, { -2.5, -3 }, { 0.49, 0 }, { -0.5, -1 }, { 0.5, 1 }, { -0.49, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(G2DRoundToInt(c.value), c.rounded) << c.value;

    G2DObjectVisibility record;
    EXPECT_EQ(record.getVisibilityMode(), G2DObjectVisibility::eAlwaysVisible);
    record.setDrawScale(500, 100);
    EXPECT_EQ(record.getFromScale(), 100);
    EXPECT_EQ(record.getToScale(), 500);

    GKType* type = model->getType(QStringLiteral("GKPolygon"));
    EXPECT_TRUE(gui()->willBeVisible(view.get(), type));
    record.setVisibilityMode(G2DObjectVisibility::eVisibleByScale);
    gui()->setObjectVisibility(type, record);
    EXPECT_FALSE(gui()->willBeVisible(view.get(), type)); // zoom 1000 is beyond 500
    view->zoom(300, false);
    EXPECT_TRUE(gui()->willBeVisible(view.get(), type));
    gui()->setObjectVisibility(type, G2DObjectVisibility(G2DObjectVisibility::eNeverVisible, -1, -1));
    EXPECT_FALSE(gui()->willBeVisible(view.get(), type));
    gui()->setObjectVisibility(type, G2DObjectVisibility());
}

TEST_F(G2DDrawerStylingGLTest, ModeRangesRestyleThePenAndTheBrush)
{
    G2DDrawContext context = drawContext();
    drawer.setPenInPainter(context, Qt::blue, 5, Qt::SolidLine);
    EXPECT_EQ(view->getPen().color(), QColor(Qt::blue));
    EXPECT_EQ(view->getPen().capStyle(), Qt::SquareCap);
    EXPECT_EQ(view->getPen().joinStyle(), Qt::BevelJoin);
    EXPECT_GT(view->getPen().widthF(), 0.0);

    // A width range of size 0 gives a cosmetic pen whatever the caller asked for.
    modeRange(G2DDrawer::eStylePenWidth)->setSize(0);
    G2DDrawContext styled = drawContext();
    drawer.setPenInPainter(styled, Qt::blue, 5, Qt::SolidLine);
    EXPECT_EQ(view->getPen().widthF(), 0.0);

    // A colour range over a layer style without brush fills solidly in the range's colour.
    GKDrawStyle layerStyle;
    layerStyle.setBrush(QBrush(Qt::yellow, Qt::NoBrush));
    activeLayer()->setStyle(layerStyle);
    activeLayer()->setUseStyle(true);
    drawer.setBrushInPainter(styled, Qt::green, Qt::SolidPattern);
    EXPECT_EQ(view->getBrush().color(), QColor(Qt::yellow));
    EXPECT_EQ(view->getBrush().style(), Qt::NoBrush);
    modeRange(G2DDrawer::eStyleColor)->setColor(QColor(200, 10, 10));
    drawer.setBrushInPainter(styled, Qt::green, Qt::SolidPattern);
    EXPECT_EQ(view->getBrush().color(), QColor(200, 10, 10));
    EXPECT_EQ(view->getBrush().style(), Qt::SolidPattern);

    // An opacity range of 0.5 halves the alpha of whatever colour was chosen.
    modeRange(G2DDrawer::eStyleOpacity)->setOpacity(0.5f);
    drawer.setBrushInPainter(styled, Qt::green, Qt::SolidPattern);
    EXPECT_NEAR(view->getBrush().color().alphaF(), 0.5, 0.01);
    drawer.setPenInPainterUsingBrush(styled, Qt::green);
    EXPECT_EQ(view->getPen().color().rgb(), QColor(200, 10, 10).rgb());
    EXPECT_NEAR(view->getPen().color().alphaF(), 0.5, 0.01);
}

TEST_F(G2DDrawerStylingGLTest, SpotTextsAndTheDelegate)
{
    GKViewModeStyleRange* spot = modeRange(G2DDrawer::eStyleSpot);
    GKColumn* column = count;
    spot->setSpotKind(G2DDrawer::eSpotAttribute);
    spot->setSpotColumn(column);
    G2DDrawContext context = drawContext();
    // Integers show in the general format with 6 significant digits.
    EXPECT_EQ(StyledDrawer::spotTextOf(context, *spot, *column, *polygon), QStringLiteral("1.23457e+06"));

    // The delegate runs at the end of every spot, even for an object without spot, label or labels.
    int calls = 0;
    drawer.setDrawingDelegate(&countCalls, &calls);
    view->setMode(nullptr);
    G2DDrawContext plain = drawContext();
    EXPECT_FALSE(drawer.drawSpot(plain, true));
    EXPECT_EQ(calls, 1);
    drawer.setDrawingDelegate(nullptr, &calls);
    drawer.drawSpot(plain, true);
    EXPECT_EQ(calls, 1);
}
