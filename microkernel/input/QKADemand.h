#pragma once
// What every demand hands the model: vehicle-type counts and table, the start time and the
// demand slices.

#include "microkernel/input/QKABase.h"

#include <QList>

#include <cstddef>
#include <vector>

class QKAVehicle;
struct YXKPollutant;
class QKAPollutant;

class YXKERNEL_EXPORT QKADemand : public QKABase
{
public:
    void setNbVehicles(int n);
    void setNbVehiclesNOPT(int n);
    int getNbVehicles() const;
    int getNbVehiclesNOPT() const;
    /// Writes "hh:mm:ss" of the seconds of the day into the buffer (at most `capacity` characters
    /// with the terminator) and makes it the model's start time.
    void setIniTimeFromSeconds(char* buffer, std::size_t capacity, double seconds);
    /// The run's start and end from the demand (warning 2001 once when either changes) and the
    /// slice start times; 0.
    int setSlices(double start, double end, const std::vector<double>& durations);
    /// Builds the model's vehicle-type table from the records; 0.
    int setVehicles(const QList<QKAVehicle*>& vehicles);
    /// Converts a record's pollutants into table form: cruise rates in order, slope factors by
    /// ascending slope and speed.
    static std::vector<YXKPollutant> setPollutant(const QKAVehicle& vehicle);
};
