#pragma once
// Reader and writer of a control plan's junction timings kept outside the project.

#include "kernel/control/GKControlPlan.h"
#include "kernel/vrxkernel_export.h"

#include <QString>

class VRXKERNEL_EXPORT GKControlPlanReaderExternal
{
public:
    GKControlPlanReaderExternal();
    virtual ~GKControlPlanReaderExternal();

    /// Fills the plan's fixed junctions from outside; false when nothing could be reached.
    virtual bool read(GKControlPlan* plan) = 0;
    /// Puts the plan's fixed junctions outside; false when they could not be written.
    virtual bool write(GKControlPlan* plan) = 0;

    /// 0 keys rows by internal ids, any other value by external ids.
    void setMode(GKControlPlan::GKControlPlanStoreId value) { mode = value; }
    GKControlPlan::GKControlPlanStoreId getMode() const { return mode; }

    /// Splits "driver://user:password@database"; an empty location gives the driver "INTERNAL" and leaves
    /// the other outputs as they are. Only splits: nothing is logged.
    void getLocationData(
        const QString& location, QString& driver, QString& user, QString& password, QString& database) const;

private:
    GKControlPlan::GKControlPlanStoreId mode;
};
