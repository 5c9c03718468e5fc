// A drawer's state per view and its layer's visibility at the view's zoom.
#include "gui/tests/support/VemoraGuiTest.h"
#include "gui/tests/views/ViewTestSupport.h"
#include "kernel/core/GKSystem.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/geometry/GKPolyline.h"

class GDrawerGLTest : public VemoraGuiTest
{
};

TEST_F(GDrawerGLTest, StatesPerViewAndTheLayersVisibility)
{
    PickedView first;
    PickedView second;
    PickedView third;
    RecordingDrawer drawer;
    EXPECT_EQ(drawer.hasBeenDrawed(&first), GDrawer::eDraw);
    EXPECT_FALSE(drawer.isHided(&first));

    drawer.hide(&first, true);
    EXPECT_TRUE(drawer.isHided(&first));
    EXPECT_EQ(drawer.hasBeenDrawed(&first), GDrawer::eDraw);
    // Another view hidden before it was ever drawn starts out hidden.
    drawer.hide(&second, true);
    EXPECT_EQ(drawer.hasBeenDrawed(&second), GDrawer::eHidden);
    drawer.markAsDrawed(&third, GDrawer::eOutOfView);
    EXPECT_FALSE(drawer.isHided(&third));
    EXPECT_EQ(drawer.hasBeenDrawed(&third), GDrawer::eOutOfView);
    drawer.markAsDrawed(&first, GDrawer::eDraw);
    EXPECT_TRUE(drawer.isHided(&first));

    // A layer that is never drawn puts its objects out of view whatever was marked.
    GKLayer* layer = model->getGeoModel().getActiveLayer(true);
    auto* line
        = dynamic_cast<GKPolyline*>(GKSystem::newObject(QStringLiteral("GKPolyline"), model, -1, true));
    model->getGeoModel().add(layer, line);
    drawer.setModel(line);
    EXPECT_EQ(drawer.hasBeenDrawed(&first), GDrawer::eDraw);
    layer->setDrawMode(GKLayer::eNeverDraw);
    EXPECT_EQ(drawer.hasBeenDrawed(&first), GDrawer::eOutOfView);
}
