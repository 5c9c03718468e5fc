#pragma once
// Traffic-state tables of one section: per entrance and vehicle type a flow (veh/h) and the
// shares of the turnings that leave the section.

#include "microkernel/yxkernel_export.h"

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
