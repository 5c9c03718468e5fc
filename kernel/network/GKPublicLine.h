#pragma once
// A public-transport line: a route with the stops it serves, kept in the order the route reaches them, and
// the timetables it owns.

#include "kernel/network/GKRoute.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

class GKBusStop;
class GKCommand;
class GKPublicLineTimeTable;

class VRXKERNEL_EXPORT GKPublicLine : public GKRoute
{
public:
    GKPublicLine();
    /// Frees only its lists: the timetables are catalog objects of their own. The model stops telling it
    /// about its stops.
    ~GKPublicLine() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    /// Drops stops and timetables the read invalidated; answers the route's result.
    bool checkForValidity(GKDataStream& stream) override;
    /// Orders the stops (registering them) and drops stop times of stops the line no longer lists.
    void postRestore(GKDataStream& stream) override;
    GKObjectDelCmd* getDelCmd() override;
    GKObjectConnectionDelCmd* getDelConnectionCmd(GKObject* other) override;
    /// Empties sections and stops; the timetables stay.
    void clear() override;

    const QVector<GKPublicLineTimeTable*>& getTimeTables() const { return timetables; }
    /// Sets the timetable's line; a timetable already listed is left alone.
    void addTimeTable(GKPublicLineTimeTable* timetable);
    /// Neither deletes nor detaches it.
    void removeTimeTable(GKPublicLineTimeTable* timetable);
    /// Deletes every timetable.
    void removeTimeTables();

    const QVector<GKBusStop*>& getStops() const { return stops; }
    /// Registers the interest and re-orders the stops along the route: a stop whose section the route does
    /// not use is dropped.
    void addStop(GKBusStop* stop);
    /// Every occurrence.
    void removeStop(GKBusStop* stop);
    /// Every stop lying on the section.
    void removeStops(GKSection* section);
    bool isStopUsed(const GKBusStop* stop) const;
    /// Puts back a stop list saved before a deletion took a stop out, registering every stop.
    void setStops(const QVector<GKBusStop*>& value);

private:
    void sortStops();
    void fixTimeTableSchedules();
    void registerStop(GKBusStop* stop);
    void unregisterStop(GKBusStop* stop);

    QVector<GKPublicLineTimeTable*> timetables;
    QVector<GKBusStop*> stops;
    // Stops the model tells this line about, those an ordering dropped included.
    QVector<GKBusStop*> watchedStops;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKPublicLineFactory(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT GKCommand* GKPublicLineNewCmdFactory(GKModel* model, GKType* type);
