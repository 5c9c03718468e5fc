// Headways of traffic-state arrivals: constant, uniform, a flow that gives no finite headway,
// and a type without flow.
#include "KernelTestSupport.h"
#include "NetworkBuilder.h"

#include "microkernel/demand/VehicleGeneration.h"
#include "microkernel/network/YXKSection.h"

#include <limits>

TEST_F(KernelTest, HeadwaysOfSectionArrivals)
{
    NetworkBuilder net;
    net.section(1, 0, 0, 200, 0, 1, 50, 0, 0);
    ASSERT_EQ(net.build(), 0);
    YXKSection* section = model().GetSection(1);
    section->SetSemilla(12345);
    section->trafficStates.resize(1);
    const double never = std::numeric_limits<double>::max();
    struct Case
    {
        int arrivals;
        double flow;
        bool first;
        double low;
        double high;
    };
    const Case cases[] = {
        { 3, 720.0, true, 2.5, 2.5 },
        { 3, 720.0, false, 5.0, 5.0 },
        { 1, 720.0, true, 0.0, 5.0 },
        { 1, 720.0, false, 2.5, 7.5 },
        // A headway below 0.01 s is raised to it.
        { 3, 1e9, false, 0.01, 0.01 },
        // No finite headway: nothing is due, instead of arrivals without end.
        { 3, std::numeric_limits<double>::infinity(), false, never, never },
        { 5, 720.0, false, never, never },
    };
    for (const Case& c : cases) {
        section->arrivalType = static_cast<std::uint8_t>(c.arrivals);
        section->trafficStates[0].flows = { c.flow };
        SectionArrival record { 1, section, 0.0, false };
        for (int draw = 0; draw < 20; ++draw) {
            const double h = NextArrivalHeadway(model(), record, c.first);
            EXPECT_GE(h, c.low) << c.arrivals << " " << c.flow;
            EXPECT_LE(h, c.high) << c.arrivals << " " << c.flow;
        }
    }
    // A type that has no flow in any slice is dropped.
    section->trafficStates[0].flows = { 0.0 };
    SectionArrival none { 1, section, 0.0, false };
    EXPECT_EQ(NextArrivalHeadway(model(), none, true), -1.0);
}
