#pragma once
// The extra information of a signal-stop vehicle: the stop's kind (the control library's), its
// distance to the end of its section or turning, and the connections it holds back.

#include "microkernel/behaviour/veh.h"
#include "microkernel/yxkernel_export.h"

#include <algorithm>
#include <vector>

class YXKCnxa;

class YXKERNEL_EXPORT VehSemafor : public VehExtraInf
{
public:
    VehSemafor(int stopKind, double stopDistance)
        : kind(stopKind)
        , distance(stopDistance)
    {
    }

    int GetExtraInfType() const override { return eSignal; }
    int GetType() const { return kind; }
    double GetDistance() const { return distance; }
    bool IsSameSem(int otherKind, double otherDistance) const
    {
        return kind == otherKind && distance == otherDistance;
    }
    void AddCnxaAffected(YXKCnxa* connection)
    {
        if (connection)
            connections.push_back(connection);
    }
    void RemoveCnxaAffected(const YXKCnxa* connection)
    {
        const auto found = std::find(connections.begin(), connections.end(), connection);
        if (found != connections.end())
            connections.erase(found);
    }
    int GetNbCnxasAffected() const { return static_cast<int>(connections.size()); }
    /// A stop without connections holds back every vehicle.
    bool IsAffected(const YXKCnxa* connection) const
    {
        return connections.empty()
            || std::find(connections.begin(), connections.end(), connection) != connections.end();
    }

private:
    int kind;
    double distance;
    std::vector<YXKCnxa*> connections;
};
