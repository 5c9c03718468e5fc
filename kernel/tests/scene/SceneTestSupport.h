#pragma once
// Fixture for styling tests: drawable "Thing" objects (points) with one column of every kind a style reads.

#include "kernel/core/GKColumn.h"
#include "kernel/core/GKSystem.h"
#include "kernel/geometry/GKDPoint.h"
#include "kernel/tests/geometry/LayerTestSupport.h"

class SceneTest : public LayerTest
{
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        thingType = model->registerType("Thing", "GKDPoint");
        thingType->setFactory(GKDPointFactory);
        thingType->setStoreObjectsOnModel(true);
        intAtt = thingType->addColumn("Thing::intAtt", "Count", GKColumn::Int, GKColumn::eExternal);
        doubleAtt = thingType->addColumn("Thing::doubleAtt", "Speed", GKColumn::Double, GKColumn::eExternal);
        boolAtt = thingType->addColumn("Thing::boolAtt", "Open", GKColumn::Bool, GKColumn::eExternal);
        enumAtt = thingType->addColumn("Thing::enumAtt", "Level", GKColumn::Enum, GKColumn::eExternal);
        enumAtt->setEnumString(0, "low");
        enumAtt->setEnumString(1, "high");
        stringAtt = thingType->addColumn("Thing::stringAtt", "Label", GKColumn::String, GKColumn::eExternal);
        objectAtt = thingType->addColumn("Thing::objectAtt", "Link", GKColumn::Object, GKColumn::eExternal);
        objectAtt->setObjectType(thingType);
        seriesAtt
            = thingType->addColumn("Thing::seriesAtt", "Flow", GKColumn::TimeSerie, GKColumn::eExternal);
        GKObject::clearColumnsCache();
    }

    GKDPoint* thing(const QString& name = QString())
    {
        auto* object = dynamic_cast<GKDPoint*>(GKSystem::newObject("Thing", model, -1, true));
        if (object)
            object->setName(name);
        return object;
    }

    GKType* thingType = nullptr;
    GKColumn* intAtt = nullptr;
    GKColumn* doubleAtt = nullptr;
    GKColumn* boolAtt = nullptr;
    GKColumn* enumAtt = nullptr;
    GKColumn* stringAtt = nullptr;
    GKColumn* objectAtt = nullptr;
    GKColumn* seriesAtt = nullptr;
};
