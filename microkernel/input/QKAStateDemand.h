#pragma once
// Traffic-state tables of one section: per entrance and vehicle type a flow (veh/h) and the
// shares of the turnings that leave the section.

#include "microkernel/input/QKADemand.h"
#include "microkernel/yxkernel_export.h"

#include <map>

#include <QString>

#include <vector>

class YXKERNEL_EXPORT QKAStateTurning
{
public:
    double unused[3] = { 0, 0, 0 };
    /// Fraction of 1.
    double share = 0.0;
};

class YXKERNEL_EXPORT QKAStateVehMod
{
public:
    virtual ~QKAStateVehMod();

    double flow = 0.0;
    std::vector<QKAStateTurning> turnings;
};

class YXKERNEL_EXPORT QKAStateEntrance
{
public:
    virtual ~QKAStateEntrance();

    std::vector<QKAStateVehMod> vehicleTypes;
};

class YXKERNEL_EXPORT QKAStateSection
{
public:
    /// entrances × vehicle types × exits rows, all zero.
    QKAStateSection(int entrances, int vehicleTypes, int exits);
    virtual ~QKAStateSection();

    /// Nothing for entrance −1; an exit other than −1 takes percentage / 100 as its share; then
    /// the flow of (entrance, vehicle type). Indexes outside the table change nothing.
    void setData(int entrance, int vehicleType, int exit, double flow, double percentage);

    int sectionId = 0;
    int nbVehicleTypes = 0;
    int nbEntrances = 0;
    int nbExits = 0;
    std::vector<QKAStateEntrance> entrances;
};

/// A traffic-state demand: entrance flows and turning shares per section and slice.
class YXKERNEL_EXPORT QKAStateDemand : public QKADemand
{
public:
    /// The number of slices and their tables; 0, or 1002 when they cannot be allocated.
    int iniStatesStructure(int slices);
    /// The slice's start time of day (s); a slice outside the table changes nothing.
    void setIniSliceTime(double start, int slice);
    /// Copies the tables of the slice into the sections; a table naming no section, or whose
    /// rows do not match the section's turnings, is reported and left out.
    void setTrafficState(const std::map<int, QKAStateSection*>& tables, int slice);
    void setResultName(const QString& name);
};
