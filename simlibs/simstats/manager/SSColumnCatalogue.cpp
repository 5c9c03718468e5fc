#include "simlibs/simstats/manager/SSColumnCatalogue.h"

#include <QtGlobal>

namespace SSColumnCatalogue {
namespace {

#define TR(text) QT_TRANSLATE_NOOP("SSManager", text)
constexpr bool R = true;
constexpr bool N = true;
constexpr bool o = false;

const Column sections[] = {
    { "density", "section density", TR("Density"), 6, "", "section density", TR("Density"), R, 0, 200, o, 0,
        nullptr },
    { "speed", "section speed", TR("Speed"), 2, "", "section speed", TR("Speed"), R, 0, 40, N, -1, nullptr },
    { "spdh", "section harmonic speed", TR("Harmonic Speed"), 2, "", "section harmonic speed", TR("Speed"), R,
        0, 40, N, -1, nullptr },
    { "flow", "section flow", TR("Flow"), 0, TR("veh/h"), "section flow", TR("Flow"), R, 0, 40, N, -1,
        nullptr },
    { "count", "section count", TR("Counts"), 0, TR("vehs"), "section counts", TR("Counts"), o, 0, 0, N, -1,
        nullptr },
    { "ttime1", "section travel time", TR("Travel Time"), 0, TR("secs"), "section travel time",
        TR("Travel Time"), o, 0, 0, N, -1, nullptr },
    { "flow_capacity", "section flow capacity", TR("Flow/Capacity"), 0, TR("%"), "section occupancy",
        TR("Flow/Capacity"), o, 0, 0, N, -1, nullptr },
    { "qmean", "section mean queue", TR("Mean Queue Length"), 0, TR("vehs"), "section mean queue",
        TR("Mean Queue Length"), o, 0, 0, N, -1, nullptr },
    { "dtime1", "section delay time", TR("Delay Time"), 0, TR("secs"), "section delay time", TR("Delay Time"),
        o, 0, 0, N, -1, nullptr },
    { "qvmean", "section mean virtual queue", TR("Mean Virtual Queue Length"), 0, TR("vehs"), nullptr,
        nullptr, o, 0, 0, o, 0, "qmean" },
    { "qvmax", "section max virtual queue", TR("Max Virtual Queue Length"), 0, TR("vehs"), nullptr, nullptr,
        o, 0, 0, o, 0, "qmean" },
};

const Column turns[] = {
    { "flow", "turning flow", TR("Flow"), 0, TR("veh/h"), "turning flow", TR("Flow"), R, 0, 40, N, -1,
        nullptr },
};

const Column system[] = {
    { "density", "replication density", TR("Density"), 6, "", "replication density", TR("Density"), R, 0, 40,
        N, -1, nullptr },
    { "speed", "replication speed", TR("Speed"), 2, "", "replication speed", TR("Speed"), R, 0, 40, N, -1,
        nullptr },
    { "spdh", "replication harmonic speed", TR("Harmonic Speed"), 2, "", "replication harmonic speed",
        TR("Speed"), R, 0, 40, N, -1, nullptr },
    { "flow", "replication flow", TR("Flow"), 0, TR("veh/h"), "replication flow", TR("Flow"), R, 0, 40, N, -1,
        nullptr },
    { "ttime1", "replication travel time", TR("Travel Time"), 9, "", "replication travel time sec/km",
        TR("Travel Time"), o, 0, 0, N, -1, nullptr },
    { "qmean", "replication mean queue", TR("Mean Queue Length"), 0, TR("vehs"), "replication mean queue",
        TR("Mean Queue Length"), o, 0, 0, N, -1, nullptr },
    { "dtime1", "replication delay time", TR("Delay Time"), 9, "", "replication delay time sec/km",
        TR("Delay Time"), o, 0, 0, N, -1, nullptr },
    { "qvmean", "replication mean virtual queue", TR("Mean Virtual Queue Length"), 0, TR("vehs"),
        "replication mean virtual queue", TR("Mean Queue Length"), o, 0, 0, N, -1, nullptr },
    { "qvmax", "replication max virtual queue", TR("Max Virtual Queue Length"), 0, TR("vehs"),
        "replication max virtual queue", TR("Mean Queue Length"), o, 0, 0, N, -1, nullptr },
    { "vIn", "replication vehicles in", TR("Vehicles In"), 0, TR("vehs"), "replication vehs in",
        TR("Vehicles"), o, 0, 0, N, -1, nullptr },
    { "vOut", "replication vehicles out", TR("Vehicles Out"), 0, TR("vehs"), "replication vehs out",
        TR("Vehicles"), o, 0, 0, N, -1, nullptr },
    { "vWait", "replication vehicles waiting out", TR("Vehicles Waiting Out"), 0, TR("vehs"),
        "replication vehs waiting", TR("Vehicles"), o, 0, 0, N, -1, nullptr },
};

const Column odPairs[] = {
    { "nbveh", "odpsta nbveh", TR("nbveh"), 0, "", "odPair nbvehs", TR("Number of vehicles"), R, 0, 40, N, -1,
        nullptr },
    { "spd1", "odpsta speed", TR("Speed"), 2, "", "odPair speed", TR("Speed"), R, 0, 40, N, -1, nullptr },
    { "spdh", "odpsta harmonic speed", TR("Harmonic Speed"), 2, "", "odPair harmonic speed", TR("Speed"), R,
        0, 40, N, -1, nullptr },
    { "ttime", "odpsta ttime", TR("Travel time"), 0, TR("seconds"), "odPair travel time", TR("Travel time"),
        R, 0, 40, N, -1, nullptr },
    { "dtime", "odpsta dtime", TR("Delay time"), 0, TR("seconds"), "odPair delay time", TR("Delay time"), o,
        0, 0, N, -1, nullptr },
    { "travel", "odpsta travel", TR("Total Distance Travelled"), 8, "", "odPair distance",
        TR("Total travel distance"), o, 0, 0, N, -1, nullptr },
    { "traveltime", "odpsta traveltime", TR("Total travel time"), 0, TR("seconds"),
        "odPair total travel time", TR("Total travel time"), o, 0, 0, N, -1, nullptr },
};

const Column centroids[] = {
    { "nbveh", "%1 nbveh", TR("Vehicles %1"), 0, TR("vehs"), "centroid vehs", TR("Vehicles"), o, 0, 0, N, -1,
        nullptr },
    { "dtime", "%1 mean delay time", TR("Mean Delay Time %1"), 9, "", "centroid delay time",
        TR("Time/Distance"), o, 0, 0, N, -1, nullptr },
    { "ttime", "%1 mean travel time", TR("Mean Travel Time %1"), 9, "", "centroid travel time",
        TR("Time/Distance"), o, 0, 0, N, -1, nullptr },
    { "spd1", "%1 speed", TR("Speed %1"), 2, "", "centroid speed", TR("Speed"), R, 0, 40, N, -1, nullptr },
    { "spdh", "%1 harmonic speed", TR("Harmonic Speed %1"), 2, "", "centroid harmonic speed", TR("Speed"), R,
        0, 40, N, -1, nullptr },
    { "traveltime", "%1 travel time", TR("Travel Time %1"), 0, TR("secs"), "centroid total travel time",
        TR("Time"), o, 0, 0, N, -1, nullptr },
    { "travel", "%1 travel", TR("Total Distance Travelled %1"), 8, "", "centroid distance", TR("Distance"), o,
        0, 0, N, -1, nullptr },
};

const Column ptLines[] = {
    { "nbveh", "public line nbveh", TR("Vehicles"), 0, TR("vehs"), "public line nbvehs", TR("Vehicles"), o, 0,
        0, N, -1, nullptr },
    { "dtime", "public line mean delay time", TR("Delay Time"), 0, TR("secs"), "public line delay time",
        TR("Time"), o, 0, 0, N, -1, nullptr },
    { "ttime", "public line mean travel time", TR("Travel Time"), 0, TR("secs"), "public line travel time",
        TR("Time"), o, 0, 0, N, -1, nullptr },
    { "speed", "public line speed", TR("Speed"), 2, "", "public line speed", TR("Speed"), R, 0, 40, N, -1,
        nullptr },
    { "spdh", "public line harmonic speed", TR("Harmonic Speed"), 2, "", "public line harmonic speed",
        TR("Speed"), R, 0, 40, N, -1, nullptr },
    { "traveltime", "public line travel time", TR("Total Travel Time"), 0, TR("secs"),
        "public line total travel time", TR("Time"), o, 0, 0, N, -1, nullptr },
    { "travel", "public line travel", TR("Total Distance Travelled"), 8, "", "public line distance",
        TR("Distance"), o, 0, 0, N, -1, nullptr },
};

const Column streams[] = {
    { "flow", "stream flow", TR("Flow"), 0, TR("veh/h"), "stream flow", TR("Flow"), o, 0, 0, N, -1, nullptr },
    { "dtime", "stream mean delay time", TR("Delay Time"), 0, TR("secs"), "stream delay time", TR("Time"), o,
        0, 0, N, -1, nullptr },
    { "ttime", "stream mean travel time", TR("Travel Time"), 0, TR("secs"), "stream travel time", TR("Time"),
        o, 0, 0, N, -1, nullptr },
    { "speed", "stream speed", TR("Speed"), 2, "", "stream speed", TR("Speed"), R, 0, 40, N, -1, nullptr },
    { "spdh", "stream harmonic speed", TR("Harmonic Speed"), 2, "", "stream harmonic speed", TR("Speed"), R,
        0, 40, N, -1, nullptr },
    { "traveltime", "stream travel time", TR("Total Travel Time"), 0, TR("secs"), "stream total travel time",
        TR("Time"), o, 0, 0, N, -1, nullptr },
    { "travel", "stream travel", TR("Total Distance Travelled"), 8, "", "stream distance", TR("Distance"), o,
        0, 0, N, -1, nullptr },
};

const Column lanes[] = {
    { "lane", "section lane number", TR("Lane Number"), 0, TR("lane"), "section lane number", TR("Lane"), o,
        0, 0, o, 0, nullptr },
    { "flow", "section lane flow", TR("Flow by Lane"), 0, TR("veh/h"), "section lane flow", TR("Flow"), R, 0,
        40, o, 0, nullptr },
    { "density", "section lane density", TR("Density by Lane"), 6, "", "section lane density", TR("Density"),
        R, 0, 200, o, 0, nullptr },
    { "qmean", "section lane mean queue", TR("Mean Queue Length by Lane"), 0, TR("vehs"),
        "section lane mean queue", TR("Mean Queue Length"), o, 0, 0, N, -1, nullptr },
    { "qmax", "section lane max queue", TR("Max Queue Length by Lane"), 0, TR("vehs"),
        "section lane max queue", TR("Max Queue Length"), o, 0, 0, N, -1, nullptr },
};

const Column detectors[] = {
    { "density", "detector density", TR("Density"), 6, "", "detector density", TR("Density"), R, 0, 200, o, 0,
        nullptr },
    { "speed", "detector speed", TR("Speed"), 2, "", "detector speed", TR("Speed"), R, 0, 40, N, -1,
        nullptr },
    { "count", "detector count", TR("Counts"), 0, TR("vehs"), "detector countveh", TR("Counts"), o, 0, 0, N,
        -1, nullptr },
    { "flow_capacity", "detector flow capacity", TR("Flow/Capacity"), 0, TR("%"), "detector occupancy",
        TR("Flow/Capacity"), o, 0, 0, N, -1, nullptr },
};

#undef TR

template <std::size_t Size> constexpr std::size_t sizeOf(const Column (&)[Size])
{
    return Size;
}

const KindEntry kinds[eKindCount] = {
    { "GKSection", sections, sizeOf(sections), 3, 0, false },
    { "GKTurning", turns, sizeOf(turns), 1, 0, false },
    { nullptr, system, sizeOf(system), 3, 0, false },
    { "GKTrafficDemand", odPairs, sizeOf(odPairs), 3, 2, true },
    { "GKCentroid", centroids, sizeOf(centroids), 3, 0, false },
    { "GKCentroid", centroids, sizeOf(centroids), 3, 0, false },
    { "GKPublicLine", ptLines, sizeOf(ptLines), 3, 0, false },
    { "GKStatStream", streams, sizeOf(streams), 3, 0, false },
    { "GKSection", lanes, sizeOf(lanes), 1, 1, false },
    { "GKDetector", detectors, sizeOf(detectors), 3, 0, false },
};

} // namespace

const KindEntry& kind(Kind which)
{
    return kinds[which];
}
} // namespace SSColumnCatalogue
