#pragma once
// The five classification columns (week day, season, weather, event, methodology) that demand items and
// scenarios declare under their own names.

#include "kernel/vrxkernel_export.h"

#include <QString>

class GKColumn;
class GKType;

struct GKClassificationColumns
{
    GKColumn** weekday;
    GKColumn** season;
    GKColumn** weather;
    GKColumn** event;
    GKColumn** methodology;
};

/// Adds "<prefix>::weekdayAtt" … "<prefix>::methodologyAtt" (enumerations kept in the object's attributes)
/// and records them; the last methodology value reads lastMethodology ("Assigned", "Assignment").
VRXKERNEL_EXPORT void addClassificationColumns(
    GKType* type, const QString& prefix, const GKClassificationColumns& columns, const char* lastMethodology);
