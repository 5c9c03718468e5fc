#pragma once
// Fixture for layer, group and geo-model tests: the geo-object fixture plus the map's own types.

#include "kernel/geometry/GKDPoint.h"
#include "kernel/geometry/GKExternalLayer.h"
#include "kernel/tests/geometry/GeoObjectTestSupport.h"

class LayerTest : public GeoObjectTest
{
protected:
    void SetUp() override
    {
        GeoObjectTest::SetUp();
        ensure("GKExternalLayer", "GKLayer", 1001);
        ensure("GKLight", "GKGeoObject", 1000);
        ensure("GKViewMode", "GKObject", 1002);
        ensure("GKViewModeStyle", "GKObject", 1008);
        ensure("GKViewBookmark", "GKObject", 1004);
        ensure("GKViewBookmarkStatic", "GKViewBookmark", 1004);
        ensure("GKViewBookmarkDynamic", "GKViewBookmark", 1004);
        ensure("GKLayer", "GKGeoObject", 1004);
        ensure("GKModel", "GKObject", 1009);
        keepObjectsOnModel();
    }

    GKDPoint* newPoint(double x = 0, double y = 0, double z = 0)
    {
        auto* point = create<GKDPoint>("GKDPoint");
        point->setPosition(GKPoint(x, y, z));
        return point;
    }

    /// A layer that is in no list of the geo model.
    GKLayer* looseLayer() { return create<GKLayer>("GKLayer"); }

    GKExternalLayer* newExternalLayer()
    {
        // Not instanciable through the type: external layers come from plug-ins.
        auto* layer = new GKExternalLayer();
        layer->setModel(model);
        layer->setType(model->getType("GKExternalLayer"));
        layer->setId(model->getNewId(), model);
        model->getCatalog().add(layer);
        return layer;
    }

    GKGeoModel& geo() { return model->getGeoModel(); }
};
