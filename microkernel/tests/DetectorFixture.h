#pragma once
// One straight section of 200 m and two lanes, detectors added to it by hand, and vehicles put
// on its lanes with their front positions at the start and at the end of a 1 s step.

#include "KernelTestSupport.h"
#include "NetworkBuilder.h"

#include "microkernel/behaviour/veh.h"
#include "microkernel/detection/detector.h"
#include "microkernel/input/QKATurning.h"
#include "microkernel/network/KernelList.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"

class DetectorTest : public KernelTest
{
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        net.section(1, 0, 0, 200, 0, 2, 80.0, 0, 0);
        ASSERT_EQ(net.build(), 0);
        model().simulationStep = 1.0;
        model().vehicleTypeCount = 2;
        model().vehicleManager.Init(1, 1, 2);
        lane1 = model().GetSection(1)->GetEntity(1);
        lane2 = model().GetSection(1)->GetEntity(2);
        ASSERT_NE(lane1, nullptr);
        ASSERT_NE(lane2, nullptr);
    }

    /// A detector from 100 m to 102 m (unless given) over lanes [from, to].
    detector* addDetector(int id, int from, int to, int capabilities = 0x7f, bool perType = false,
        double position = 100.0, double length = 2.0)
    {
        QKADetector input;
        input.id = id;
        input.section = 1;
        input.fromLane = from;
        input.toLane = to;
        input.measures = capabilities;
        input.distinguishType = perType;
        input.gatherStatistics = true;
        input.position = position;
        input.length = length;
        if (AddDetector(model(), input) != 0)
            return nullptr;
        UpdateHasDetectors(model());
        return FindDetectorById(id);
    }

    /// A vehicle whose front went from `before` to `after` in the step; vehicles of a lane are
    /// put from the most downstream one upstream. Its speed is the step's mean speed.
    veh* place(enti* lane, int id, int type, double before, double after, double length = 4.0)
    {
        veh* vehicle = model().vehicleManager.GetNewVeh();
        vehicle->idVeh = id;
        vehicle->type = static_cast<std::int16_t>(type);
        vehicle->length = length;
        vehicle->position = after;
        vehicle->positionHistory[0] = before;
        vehicle->speed = after - before;
        vehicle->speedHistory[0] = vehicle->speed;
        vehicle->currentEntity = vehicle->previousEntity = lane;
        InsertLastElem(&lane->vehicles, vehicle);
        return vehicle;
    }

    /// Moves a vehicle on by `distance` in the next step.
    static void advance(veh* vehicle, double distance)
    {
        vehicle->positionHistory[0] = vehicle->position;
        vehicle->position += distance;
        vehicle->speed = distance;
    }

    NetworkBuilder net;
    enti* lane1 = nullptr;
    enti* lane2 = nullptr;
};
