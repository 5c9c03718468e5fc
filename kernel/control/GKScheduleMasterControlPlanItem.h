#pragma once
// One row of a master control plan's schedule: which control plan is in force from when and for how long.

#include "kernel/scenario/GKTimeDuration.h"
#include "kernel/vrxkernel_export.h"

#include <QString>

class GKControlPlan;

class VRXKERNEL_EXPORT GKScheduleMasterControlPlanItem
{
public:
    GKScheduleMasterControlPlanItem();

    /// Start, in seconds after midnight.
    unsigned int getFrom() const { return from; }
    void setFrom(unsigned int value) { from = value; }
    /// Length in whole seconds.
    unsigned int getDuration() const;
    void setDuration(unsigned int seconds);
    GKControlPlan* getControlPlan() const { return controlPlan; }
    void setControlPlan(GKControlPlan* value) { controlPlan = value; }
    /// The schedule row, from 1; a zone above 2000 is ignored.
    unsigned int getZone() const { return zone; }
    void setZone(unsigned int value);
    /// The start as "hh:mm:ss" on a 24-hour clock.
    QString fromString() const;

    /// Same plan, start and duration; the zone is not compared.
    bool operator==(const GKScheduleMasterControlPlanItem& other) const;

private:
    // Reads and writes the duration in its stream form, milliseconds included.
    friend class GKMasterControlPlan;

    unsigned int from;
    GKTimeDuration duration;
    GKControlPlan* controlPlan;
    unsigned int zone;
};
