#pragma once
// One value of a row: the column and the slot that holds the value or owns it.

#include "kernel/vrxkernel_export.h"

class GKColumn;
class GKSegmentedAttribute;
class GKTimeSerie;
class QVariant;

struct VRXKERNEL_EXPORT GKRowEntry
{
    /// Which member is in use follows the value type of the entry's column.
    union Slot {
        int value;                      // Integer, Unsigned Integer, Boolean, Object id, Enum key
        double* doubleValue;            // Double
        GKSegmentedAttribute* segmented; // Segmented Attribute
        GKTimeSerie* series;            // Time Series
        QVariant* variant;              // every other value type
    };

    GKRowEntry() : column(nullptr) { slot.variant = nullptr; }
    explicit GKRowEntry(const GKColumn* c) : column(c) { slot.variant = nullptr; }

    const GKColumn* column;
    Slot slot;
};
