#pragma once
// A generated grid of priority junctions: n × n nodes, roads of two lanes each way, turnings
// from every lane (lane k to lane k) but no U-turns, junction conflicts from the movements'
// geometry. The east-west roads have priority: their straight and right-turning movements give
// way to nobody; every other turning stops at a give-way line 0.5 m into its movements and gives
// way to the conflicting turnings of higher rank (major straight and right, then major left,
// minor right, minor straight, minor left). Every boundary node has an entry and an exit.

#include "NetworkBuilder.h"

#include <vector>

struct PriorityGrid
{
    /// Node centres `spacing` m apart; a road's lanes end `box` m before a node centre.
    void build(NetworkBuilder& net, int n, double spacing, double box = 12.0);

    std::vector<int> entries;
    std::vector<int> exits;
};
