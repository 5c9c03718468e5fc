#pragma once
// Fixture with a "Thing" type whose external columns cover the kinds of value the object tests use.

#include "kernel/core/GKColumn.h"
#include "kernel/core/GKType.h"
#include "kernel/tests/support/VemoraModelTest.h"

class ThingModelTest : public VemoraModelTest
{
protected:
    /// Registers "Thing", made by factory, with a flag, a text, a real, an object and a time-series column.
    void addThing(GKType::Factory factory)
    {
        thing = type("Thing");
        thing->setFactory(factory);
        flag = thing->addColumn("Thing::flagAtt", "Flag", GKColumn::Bool, GKColumn::eExternal);
        text = thing->addColumn("Thing::textAtt", "Text", GKColumn::String, GKColumn::eExternal);
        real = thing->addColumn("Thing::realAtt", "Real", GKColumn::Double, GKColumn::eExternal);
        other = thing->addColumn("Thing::otherAtt", "Other", GKColumn::Object, GKColumn::eExternal);
        series = thing->addColumn("Thing::seriesAtt", "Series", GKColumn::TimeSerie, GKColumn::eExternal);
    }

    GKType* thing = nullptr;
    GKColumn* flag = nullptr;
    GKColumn* text = nullptr;
    GKColumn* real = nullptr;
    GKColumn* other = nullptr;
    GKColumn* series = nullptr;
};
