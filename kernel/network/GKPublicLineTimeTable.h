#pragma once
// A public line's timetable: its schedules, each a time slice with departures and stop times.

#include "kernel/core/GKObject.h"
#include "kernel/vrxkernel_export.h"

#include <QSet>
#include <QVector>

class GKPublicLine;
class GKPublicLineTimeTableSchedule;
class GKVehicle;

class VRXKERNEL_EXPORT GKPublicLineTimeTable : public GKObject
{
    Q_DECLARE_TR_FUNCTIONS(GKPublicLineTimeTable)
public:
    GKPublicLineTimeTable();
    /// Deletes the schedules.
    ~GKPublicLineTimeTable() override;

    /// The schedules inline; the line is not written (its own record links it back).
    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    QString testRestore(GKDataStream& stream) override;
    /// Invalid when its line was invalidated during the read (or no line listed it).
    bool checkForValidity(GKDataStream& stream) override;
    /// Schedules in start-time order.
    void postRestore(GKDataStream& stream) override;
    int getDataValueInt(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    GKObjectDelCmd* getDelCmd() override;

    const GKPublicLine* getPublicLine() const { return line; }
    void setPublicLine(const GKPublicLine* value) { line = value; }

    /// A schedule with the default values, not added.
    GKPublicLineTimeTableSchedule* createNewSchedule() const;
    void addSchedule(GKPublicLineTimeTableSchedule* schedule);
    /// Takes the schedule out without deleting it.
    void removeSchedule(GKPublicLineTimeTableSchedule* schedule);
    /// Deletes every schedule.
    void removeSchedules();
    QVector<GKPublicLineTimeTableSchedule*> getSchedules() const { return schedules; }
    /// Earliest start first; null schedules last, a null start time before every valid one.
    void sortSchedules();
    QSet<GKVehicle*> getUsedVehicles() const;

    static GKColumn* lineAtt;

private:
    const GKPublicLine* line;
    QVector<GKPublicLineTimeTableSchedule*> schedules;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKPublicLineTimeTableFactory(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT void GKPublicLineTimeTableInitType(GKModel* model, GKType* type);
