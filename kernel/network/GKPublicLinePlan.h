#pragma once
// A named selection of public-line timetables: the public transport a scenario runs.

#include "kernel/core/GKObject.h"
#include "kernel/vrxkernel_export.h"

#include <QSet>
#include <QVector>

class GKCommand;
class GKPublicLine;
class GKPublicLineTimeTable;
class GKVehicle;

class VRXKERNEL_EXPORT GKPublicLinePlan : public GKObject
{
public:
    GKPublicLinePlan();
    ~GKPublicLinePlan() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    /// Drops timetables the read invalidated; the plan stays valid.
    bool checkForValidity(GKDataStream& stream) override;
    GKObjectDelCmd* getDelCmd() override;

    const QVector<const GKPublicLineTimeTable*>& getTimeTables() const { return timetables; }
    bool isEmpty() const { return timetables.isEmpty(); }
    void addTimeTable(const GKPublicLineTimeTable* timetable);
    void removeTimeTable(const GKPublicLineTimeTable* timetable);
    /// Nothing is deleted: the timetables belong to their lines.
    void removeTimeTables() { timetables.clear(); }
    bool uses(GKPublicLine* line) const;
    /// Distinct lines among the timetables; a timetable without line counts as one more.
    int getNbPTLines() const;
    QSet<GKVehicle*> getUsedVehicles() const;
    /// Puts back a list saved before a deletion took timetables out.
    void setTimeTables(const QVector<const GKPublicLineTimeTable*>& value) { timetables = value; }

private:
    QVector<const GKPublicLineTimeTable*> timetables;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKPublicLinePlanFactory(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT GKCommand* GKPublicLinePlanNewCmdFactory(GKModel* model, GKType* type);
