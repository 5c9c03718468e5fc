#pragma once
// Column checks shared by the attribute code of the geo objects.

#include "kernel/core/GKColumn.h"
#include "kernel/vrxkernel_export.h"

#include <QLatin1String>

class GKObject;

/// The column value type of colours.
const GKColumn::Type GKColorColumnType = GKColumn::Type(10);

/// The static columns belong to the model whose type was set up last; with several models open, a
/// column of another model is recognised by its internal name.
inline bool GKIsColumn(const GKColumn* column, const GKColumn* staticColumn, const char* internalName)
{
    return column == staticColumn || column->getName() == QLatin1String(internalName);
}

/// A column answered by the object's own members.
inline bool GKIsInternalColumn(const GKColumn* column)
{
    return column && column->getStoreType() == GKColumn::eInternal;
}

/// The column of that internal name in the object's model; the static column for an object without model.
VRXKERNEL_EXPORT GKColumn* GKModelColumn(const GKObject* object, GKColumn* staticColumn, const char* internalName);
