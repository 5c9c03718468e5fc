#pragma once
// A time slice of a public line's timetable: when it starts, how its vehicles depart and how long they stop
// at each stop. Schedules and departures live inside their timetable's record, not in the catalog.

#include "kernel/core/GKObject.h"
#include "kernel/scenario/GKTimeDuration.h"
#include "kernel/vrxkernel_export.h"

#include <QMap>
#include <QTime>
#include <QVector>

class GKBusStop;
class GKPublicLine;
class GKVehicle;

/// Stop time proper (mean, deviation, offset) and the passenger values of one stop, in seconds.
struct VRXKERNEL_EXPORT GKPublicLineTimeTableScheduleStopTime
{
    float mean = 0.0f;
    float deviation = 0.0f;
    float offset = 0.0f;
    float alightingMean = 0.0f;
    float alightingDeviation = 0.0f;
    float boardingMean = 0.0f;
    float boardingDeviation = 0.0f;
};

class VRXKERNEL_EXPORT GKPublicLineTimeTableDeparture : public GKObject
{
public:
    GKPublicLineTimeTableDeparture();
    GKPublicLineTimeTableDeparture(const GKPublicLineTimeTableDeparture& other);
    GKPublicLineTimeTableDeparture& operator=(const GKPublicLineTimeTableDeparture& other);
    ~GKPublicLineTimeTableDeparture() override;

    /// The departure's own form; the layout read follows the timetable's stored type version.
    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    GKObjectDelCmd* getDelCmd() override { return nullptr; }

    const GKTimeDuration& getMeanTime() const { return meanTime; }
    void setMeanTime(const GKTimeDuration& value) { meanTime = value; }
    const GKTimeDuration& getDeviationTime() const { return deviationTime; }
    void setDeviationTime(const GKTimeDuration& value) { deviationTime = value; }
    GKVehicle* getVehicle() const { return vehicle; }
    void setVehicle(GKVehicle* value) { vehicle = value; }
    const GKPublicLine* getLinkLine() const { return linkLine; }
    void setLinkLine(const GKPublicLine* value) { linkLine = value; }
    const QTime& getLinkDelayTime() const { return linkDelayTime; }
    void setLinkDelayTime(const QTime& value) { linkDelayTime = value; }

private:
    GKTimeDuration meanTime;
    GKTimeDuration deviationTime;
    GKVehicle* vehicle;
    const GKPublicLine* linkLine;
    QTime linkDelayTime;
};

class VRXKERNEL_EXPORT GKPublicLineTimeTableSchedule : public GKObject
{
public:
    enum GKPublicLineTimeTableDepartureType : qint32 { eInterval = 0, eFixed = 1 };
    typedef QMap<GKBusStop*, GKPublicLineTimeTableScheduleStopTime> StopTimes;

    GKPublicLineTimeTableSchedule();
    GKPublicLineTimeTableSchedule(const GKPublicLineTimeTableSchedule& other);
    GKPublicLineTimeTableSchedule& operator=(const GKPublicLineTimeTableSchedule& other);
    ~GKPublicLineTimeTableSchedule() override;

    /// Stop records go out in stop-id order, so one schedule always writes the same bytes.
    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    /// The values a read would take, one a line.
    QString testRestore(GKDataStream& stream) override;
    GKObjectDelCmd* getDelCmd() override { return nullptr; }

    const QTime& getTime() const { return time; }
    void setTime(const QTime& value) { time = value; }
    GKPublicLineTimeTableDepartureType getDepartureType() const { return departureType; }
    void setDepartureType(GKPublicLineTimeTableDepartureType value) { departureType = value; }

    const StopTimes& getStopTimes() const { return stopTimes; }
    /// All zeros for a stop without a record; no record is made.
    const GKPublicLineTimeTableScheduleStopTime& getStopTime(GKBusStop* stop) const;
    /// Resets the stop time proper to zero; passenger values stay.
    void addStop(GKBusStop* stop);
    void setStopTime(GKBusStop* stop, float mean, float deviation, float offset);
    void setStopTime(GKBusStop* stop, const GKPublicLineTimeTableScheduleStopTime& record);
    void setPedestrians(GKBusStop* stop, float alightingMean, float alightingDeviation, float boardingMean,
        float boardingDeviation);
    void setPedestrians(GKBusStop* stop, const GKPublicLineTimeTableScheduleStopTime& record);
    void removeStop(GKBusStop* stop);
    void removeStops() { stopTimes.clear(); }

    const QVector<GKPublicLineTimeTableDeparture>& getDepartureTimes() const { return departures; }
    void addDepartureTime(const GKPublicLineTimeTableDeparture& departure) { departures.append(departure); }
    /// Grows the list up to the index with new departures first.
    void setDepartureTime(int index, const GKPublicLineTimeTableDeparture& departure);
    /// Grows the list up to the index with new departures first.
    GKPublicLineTimeTableDeparture& getDepartureTime(int index);
    void removeDepartureTime(unsigned int index);
    void removeDepartureTimes() { departures.clear(); }
    /// Earliest mean time first.
    void sortDepartureTimes();

private:
    void growTo(int index);

    QTime time;
    StopTimes stopTimes;
    GKPublicLineTimeTableDepartureType departureType;
    QVector<GKPublicLineTimeTableDeparture> departures;
};
