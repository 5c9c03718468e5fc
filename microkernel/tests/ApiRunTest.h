#pragma once
// A running network for the API's tests: the test describes the network in `net`, then
// `startRun` builds it, feeds section 1 and steps the run.

#include "KernelTestSupport.h"
#include "TrafficRun.h"

#include <memory>
#include <vector>

class ApiRunTest : public KernelTest
{
protected:
    /// Feeds section 1 with `flow` veh/h (turning shares as given) and runs `steps` steps of 1 s.
    void startRun(double flow, int steps, const std::vector<double>& shares = {})
    {
        run = std::make_unique<TrafficRun>(net);
        run->flow(1, flow);
        if (!shares.empty())
            run->shares(1, shares);
        ASSERT_EQ(run->start(VehicleParameters(), 1.0, 600.0, 5), 0);
        for (int i = 0; i < steps; ++i)
            ASSERT_TRUE(run->step());
    }

    NetworkBuilder net;
    std::unique_ptr<TrafficRun> run;
};
