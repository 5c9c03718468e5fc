#pragma once
// Test object types whose attributes cover every kind of value the attribute table tells apart.

#include <QString>

class GKColumn;
class GKModel;
class GKObject;
class GKType;

/// Makes a plain object; the factory of the test types.
extern "C" GKObject* GuiTestItemFactory(GKModel* model, GKType* type);

class GuiTestItems
{
public:
    /// Registers "GuiTestItem" with its attributes, "GuiTestTarget" (what the reference attribute
    /// refers to) and "GuiTestOutsider" in the model.
    explicit GuiTestItems(GKModel* model);

    /// New catalogued objects of the three types.
    GKObject* newItem();
    GKObject* newTarget();
    GKObject* newOutsider();

    GKModel* model;
    GKType* item;
    GKType* target;
    GKType* outsider;
    // Attributes of the item type, shown in this many rows of a table.
    GKColumn* length;
    GKColumn* lanes;
    GKColumn* label;
    GKColumn* kind;
    GKColumn* active;
    GKColumn* other;
    GKColumn* fixed;
    GKColumn* day;
    GKColumn* series;
    GKColumn* names;
    int shownAttributes = 8;
};
