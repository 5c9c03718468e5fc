#include "kernel/commands/network/GKPublicLineDelBusStopConnectionCmd.h"

#include "kernel/network/GKBusStop.h"
#include "kernel/network/GKPublicLine.h"
#include "kernel/network/GKPublicLineTimeTable.h"

GKPublicLineDelBusStopConnectionCmd::GKPublicLineDelBusStopConnectionCmd() = default;
GKPublicLineDelBusStopConnectionCmd::~GKPublicLineDelBusStopConnectionCmd() = default;

void GKPublicLineDelBusStopConnectionCmd::doit()
{
    GKObjectConnectionDelCmd::doit();
    auto* line = dynamic_cast<GKPublicLine*>(getOwner());
    auto* stop = dynamic_cast<GKBusStop*>(getRemoved());
    if (!line || !stop)
        return;
    stopsBefore = line->getStops();
    stopTimes.clear();
    for (GKPublicLineTimeTable* timetable : line->getTimeTables()) {
        for (GKPublicLineTimeTableSchedule* schedule :
            timetable ? timetable->getSchedules() : QVector<GKPublicLineTimeTableSchedule*>()) {
            if (!schedule || !schedule->getStopTimes().contains(stop))
                continue;
            stopTimes.append({ schedule, schedule->getStopTime(stop) });
            schedule->removeStop(stop);
        }
    }
    line->removeStop(stop);
    line->increaseTick();
}

void GKPublicLineDelBusStopConnectionCmd::undoit()
{
    GKObjectConnectionDelCmd::undoit();
    auto* line = dynamic_cast<GKPublicLine*>(getOwner());
    auto* stop = dynamic_cast<GKBusStop*>(getRemoved());
    if (!line || !stop)
        return;
    line->setStops(stopsBefore);
    for (const StopTime& entry : stopTimes) {
        entry.schedule->setStopTime(stop, entry.record);
        entry.schedule->setPedestrians(stop, entry.record);
    }
    line->increaseTick();
}
