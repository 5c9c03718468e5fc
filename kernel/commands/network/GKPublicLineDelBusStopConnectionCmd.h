#pragma once
// Takes a deleted stop out of a public line and out of its schedules; undo puts the stop back in its place
// with its stop times.

#include "kernel/commands/objects/GKObjectConnectionDelCmd.h"
#include "kernel/network/GKPublicLineTimeTableSchedule.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

class GKBusStop;

class VRXKERNEL_EXPORT GKPublicLineDelBusStopConnectionCmd : public GKObjectConnectionDelCmd
{
public:
    GKPublicLineDelBusStopConnectionCmd();
    ~GKPublicLineDelBusStopConnectionCmd() override;

    void doit() override;
    void undoit() override;

private:
    struct StopTime
    {
        GKPublicLineTimeTableSchedule* schedule;
        GKPublicLineTimeTableScheduleStopTime record;
    };

    QVector<GKBusStop*> stopsBefore;
    QVector<StopTime> stopTimes;
};
