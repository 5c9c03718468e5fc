#pragma once
// A vehicle that exists only as a promise while it waits in a virtual entrance queue, with its
// O/D, public-transport and fleet kinds. References are not owned.

#include "microkernel/yxkernel_export.h"

#include <cstdint>

class DTACentroid;
class DTAPath;
class FlFleetVehAssign;
class YXKPTLine;

class YXKERNEL_EXPORT VehQueued
{
public:
    VehQueued(int vehicleType, int vehicleId)
        : type(static_cast<std::int16_t>(vehicleType))
        , id(vehicleId)
    {
    }
    virtual ~VehQueued();

    virtual bool IsPT() const { return false; }
    virtual bool IsOD() const { return false; }
    virtual bool IsFleetVeh() const { return false; }
    virtual YXKPTLine* GetPTLine() const { return nullptr; }
    virtual double GetExpectedEntranceTime() const { return 0.0; }
    virtual FlFleetVehAssign* GetFleetAssignment() const { return nullptr; }
    virtual DTACentroid* GetOrigin() const { return nullptr; }
    virtual DTACentroid* GetDest() const { return nullptr; }
    virtual DTAPath* GetPath() const { return nullptr; }
    virtual int GetIndexCon() const { return 0; }
    virtual int GetRouteType() const { return 0; }
    virtual int* GetSeed() const { return nullptr; }

    std::int16_t GetVehType() const { return type; }
    int GetIdVeh() const { return id; }

private:
    std::int16_t type;
    int id;
};

class YXKERNEL_EXPORT VehQueuedOD : public VehQueued
{
public:
    VehQueuedOD(int vehicleType, int vehicleId, DTACentroid* originCentroid, DTACentroid* destinationCentroid,
        DTAPath* vehiclePath, int connection, int kindOfRoute, int* vehicleSeed)
        : VehQueued(vehicleType, vehicleId)
        , origin(originCentroid)
        , destination(destinationCentroid)
        , path(vehiclePath)
        , indexCon(connection)
        , routeType(kindOfRoute)
        , seed(vehicleSeed)
    {
    }

    bool IsOD() const override { return true; }
    DTACentroid* GetOrigin() const override { return origin; }
    DTACentroid* GetDest() const override { return destination; }
    DTAPath* GetPath() const override { return path; }
    int GetIndexCon() const override { return indexCon; }
    int GetRouteType() const override { return routeType; }
    int* GetSeed() const override { return seed; }

private:
    DTACentroid* origin;
    DTACentroid* destination;
    DTAPath* path;
    int indexCon;
    int routeType;
    int* seed;
};

class YXKERNEL_EXPORT VehQueuedPT : public VehQueued
{
public:
    VehQueuedPT(int vehicleType, int vehicleId, YXKPTLine* ptLine, double expected)
        : VehQueued(vehicleType, vehicleId)
        , line(ptLine)
        , expectedTime(expected)
    {
    }

    bool IsPT() const override { return true; }
    YXKPTLine* GetPTLine() const override { return line; }
    double GetExpectedEntranceTime() const override { return expectedTime; }

private:
    YXKPTLine* line;
    double expectedTime;
};

class YXKERNEL_EXPORT VehQueuedFleet : public VehQueued
{
public:
    VehQueuedFleet(int vehicleType, int vehicleId, FlFleetVehAssign* fleetAssignment)
        : VehQueued(vehicleType, vehicleId)
        , assignment(fleetAssignment)
    {
    }

    bool IsFleetVeh() const override { return true; }
    FlFleetVehAssign* GetFleetAssignment() const override { return assignment; }

private:
    FlFleetVehAssign* assignment;
};
