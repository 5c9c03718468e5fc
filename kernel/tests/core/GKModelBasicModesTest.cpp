#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKFolder.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/scene/GKColorRamp.h"
#include "kernel/scene/GKViewMode.h"
#include "kernel/scene/GKViewModeStyle.h"
#include "kernel/scene/GKViewModeStyleRange.h"
#include "kernel/tests/geometry/LayerTestSupport.h"

// The marking mode and style are made by a new document (and refreshed by every later preparation).
class GKModelBasicModesTest : public LayerTest
{
protected:
    int countNamed(const QString& typeName) const
    {
        int count = 0;
        for (const GKCatalog::ObjectMap* map : model->getCatalog().getUsedSubTypesFromType(model->getType(typeName))) {
            for (GKObject* object : *map) {
                auto* mode = dynamic_cast<GKViewMode*>(object);
                auto* style = dynamic_cast<GKViewModeStyle*>(object);
                if ((mode && mode->getInternalName() == "GKGeoObject::markAtt") ||
                    (style && style->getInternalName() == "GKGeoObject::markAtt"))
                    ++count;
            }
        }
        return count;
    }
};

TEST_F(GKModelBasicModesTest, TwoRunsLeaveOneModeAndOneStyleWithSixColours)
{
    model->initNewModel();
    model->initNewModel();
    EXPECT_EQ(countNamed("GKViewMode"), 1);
    EXPECT_EQ(countNamed("GKViewModeStyle"), 1);
    GKViewMode* mode = geo().findMode("GKGeoObject::markAtt");
    GKViewModeStyle* style = geo().findStyle("GKGeoObject::markAtt");
    ASSERT_TRUE(mode && style);
    EXPECT_TRUE(mode->isHidden());
    EXPECT_EQ(mode->getName(), GKModel::tr("Marked objects"));
    EXPECT_TRUE(mode->getStyles().isEmpty());
    EXPECT_TRUE(style->isHidden());
    EXPECT_EQ(style->getColumn(), model->getColumn("GKGeoObject::markAtt"));
    EXPECT_EQ(style->getTypeOwner(), model->getType("GKGeoObject"));
    EXPECT_EQ(geo().getMarkStyle(), style);
    ASSERT_EQ(style->getRanges().size(), 6);
    EXPECT_EQ(style->getRange(2, 0)->getColor(), QColor(255, 153, 0));
    EXPECT_EQ(style->getRange(6, 0)->getColor(), QColor(0, 0, 255));
    // Hidden: neither sits in a project folder.
    GKFolder* root = model->getRootFolder();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->findFolder("GKModel::viewStyles"), nullptr);
}

TEST_F(GKModelBasicModesTest, StylesAProjectAttachedToTheModeAreDropped)
{
    model->initNewModel();
    GKViewMode* mode = geo().findMode("GKGeoObject::markAtt");
    auto* own = create<GKViewModeStyle>("GKViewModeStyle");
    own->setInternalName("project's own");
    geo().addStyle(own);
    mode->addStyle(own);
    const unsigned int ownId = own->getId();
    model->initNewModel();
    EXPECT_TRUE(mode->getStyles().isEmpty());
    EXPECT_EQ(model->getCatalog().find(ownId), nullptr);
    EXPECT_EQ(geo().findStyle("project's own"), nullptr);
}

TEST_F(GKModelBasicModesTest, ARampGivesTheColoursAndNoMore)
{
    GKColorRamp ramp;
    ramp.setName("MARK_COLORS");
    ramp.addColor(QColor(1, 2, 3));
    ramp.addColor(QColor(4, 5, 6));
    ramp.addColor(QColor(7, 8, 9));
    GKColorRamp::ramps.append(&ramp);
    model->initNewModel();
    GKColorRamp::ramps.removeAll(&ramp);
    GKViewModeStyle* style = geo().findStyle("GKGeoObject::markAtt");
    ASSERT_NE(style, nullptr);
    ASSERT_EQ(style->getRanges().size(), 3);
    EXPECT_EQ(style->getRange(1, 0)->getColor(), QColor(1, 2, 3));
    EXPECT_EQ(style->getRange(3, 0)->getColor(), QColor(7, 8, 9));
    EXPECT_EQ(style->getRange(4, 0), nullptr);
}
