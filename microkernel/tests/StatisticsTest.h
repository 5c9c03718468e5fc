#pragma once
// What the statistics tests share: a fresh model, the road they gather on and a clock whose
// warm-up is over or not.

#include "KernelTestSupport.h"
#include "NetworkBuilder.h"

#include "microkernel/model/SimulationState.h"

/// A clock whose warm-up is over or not, as the test says.
class StatisticsClock : public SimulationState
{
public:
    explicit StatisticsClock(bool over, double statisticsStart = 0.0)
        : SimulationState(statisticsStart, 2)
        , over(over)
    {
    }
    bool CheckFinalSimulation() override { return false; }
    bool CheckFinalTransitory() override { return over; }
    bool over;
};

class StatisticsTest : public KernelTest
{
protected:
    /// Entrance 1 → 2 → exit 3, one lane each.
    static void buildRoad(NetworkBuilder& net)
    {
        net.section(1, 0, 0, 200, 0, 1, 50, 0, 10);
        net.section(2, 210, 0, 410, 0, 1, 50, 10, 20);
        net.section(3, 420, 0, 620, 0, 1, 50, 20, 0);
        net.turning(10, 1, 2, 1, 1, 1, 1);
        net.turning(20, 2, 3, 1, 1, 1, 1);
        net.node(10);
        net.node(20);
    }
};
