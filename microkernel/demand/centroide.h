#pragma once
// A centroid of an O/D demand: where trips start and end, its connections to sections and, as an
// origin, its trip table per destination, demand slice and vehicle type.

#include "microkernel/yxkernel_export.h"

#include <QString>

#include <cstdint>
#include <vector>

class DTACentroid;
class YXKSection;
struct centroide;

struct YXKERNEL_EXPORT CentroidConnection
{
    std::uint8_t kind = 0;
    YXKSection* section = nullptr;
    double percentage = 0.0;
};

/// One entry of an origin's destination table.
struct YXKERNEL_EXPORT Destination
{
    /// Null when the pair has no demand.
    centroide* destination = nullptr;
    /// Per slice: the slice's total at index 0, the trips of vehicle type i at index i.
    std::vector<std::vector<double>> trips;
};

struct YXKERNEL_EXPORT centroide
{
    int id = 0;
    /// Index in every origin's destination table.
    int position = 0;
    QString name;
    std::uint8_t destinationPercentages = 0;
    std::uint8_t originPercentages = 0;
    std::uint8_t bestEntrance = 0;
    std::vector<CentroidConnection> entrances;
    std::vector<CentroidConnection> exits;
    std::vector<Destination> destinations;
    DTACentroid* assignmentCentroid = nullptr;
    /// Drives the origin's headways, its vehicles' parameters and the assignment's choices.
    int seed = 0;
    std::uint8_t arrivalType = 0;
    QString externalId;
};

/// One origin, destination and vehicle type that vehicles are generated from.
struct YXKERNEL_EXPORT source
{
    centroide* origin = nullptr;
    centroide* destination = nullptr;
    /// Seconds; the largest finite double when nothing is due.
    double nextTime = 0.0;
    std::int32_t pendingASAP = 0;
    double lastASAPTime = 0.0;
    /// From 1.
    std::int16_t vehicleType = 1;
    /// Set once a missing lane or path has been reported for it.
    std::uint8_t reported = 0;
};
