#pragma once
// The result columns the gatherer makes, per kind of object: quantity and display names, units and the
// time-series description of every statistic, in the order the columns are made.

#include <cstddef>

namespace SSColumnCatalogue {
enum Kind {
    eSections,
    eTurns,
    eSystem,
    eODPairs,
    eOrigins,
    eDestinations,
    ePTLines,
    eStreams,
    eLanes,
    eDetectors,
    eKindCount
};

struct Column
{
    const char* attribute;
    /// A template with %1 for the centroid kinds.
    const char* quantity;
    /// Translated; a template with %1 for the centroid kinds.
    const char* display;
    int conversion;
    /// Unit text for conversion 0, empty otherwise.
    const char* unit;
    /// Null: the column takes the description of that attribute instead of one of its own.
    const char* description;
    const char* typeName;
    bool hasRange;
    double minimum;
    double maximum;
    bool hasNull;
    double nullValue;
    const char* sharesDescriptionOf;
};

struct KindEntry
{
    /// Kernel type of the columns; null for the replication's own type.
    const char* objectType;
    const Column* columns;
    std::size_t count;
    /// Aggregation kind of the descriptions.
    int aggregation;
    /// Objects per series: 0 leaves the description's count alone.
    int objects;
    bool modelObjects;
};

const KindEntry& kind(Kind which);
} // namespace SSColumnCatalogue
