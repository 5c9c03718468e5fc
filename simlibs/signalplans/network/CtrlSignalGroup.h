#pragma once
// A signal group of a junction: its connections and the lane entities (arc, lane) it stops.

#include "simlibs/signalplans/network/CtrlCnxa.h"

#include <QString>

#include <vector>

struct CtrlNodeInput;
struct CtrlSignalInput;

class SIGNALPLANS_EXPORT CtrlSignalGroup
{
public:
    CtrlSignalGroup() = default;

    void SetId(int value) { id = value; }
    int GetId() const { return id; }
    void SetName(const QString& value) { name = value; }
    const QString& GetName() const { return name; }
    void SetMode(short value) { mode = value; }
    short GetMode() const { return mode; }

    /// Builds the connections and lane entities of the signal. Returns 0, or -2024 with the reason
    /// when the signal exceeds what the records hold (more than 255 turnings, or an origin lane
    /// outside 0 to 99); nothing is built then.
    int SetCnxas(const CtrlNodeInput& node, const CtrlSignalInput& signal, QString* beyondLimits = nullptr);

    int GetNbCnxa() const { return static_cast<int>(connections.size()); }
    /// Connections leaving that arc.
    int GetNbCnxa(int arcId) const;
    /// Null when the index is out of range.
    const CtrlCnxa* GetCnxa(int index) const;
    /// The k-th connection (from 0) leaving that arc, or null.
    const CtrlCnxa* GetCnxa(int arcId, int k) const;
    /// -2022 when the index is out of range; 0 otherwise.
    int GetFromToofCnxasofSignalGroup(int index, int* origin, int* destination) const;
    /// The smallest turn angle of the connections leaving that arc; 99999999 when none.
    int GetMinimAngleGirCnxas(int arcId) const;

    int GetNbEntities() const { return static_cast<int>(arcIds.size()); }
    // Entity accessors are unchecked, as the heads only pass their own indexes.
    int GetIdArc(int entity) const { return arcIds[entity]; }
    void* GetpArc(int entity) const { return arcHandles[entity]; }
    unsigned char GetIdEntity(int entity) const { return lanes[entity]; }
    bool GetEntityShared(int entity) const { return shared[entity]; }
    void SetEntityShared(int entity) { shared[entity] = true; }
    /// Removes the entity, moving the later ones forward; returns 0.
    int DeleteEntity(int entity);

private:
    int id = -1;
    QString name;
    std::vector<CtrlCnxa> connections;
    std::vector<int> arcIds;
    std::vector<void*> arcHandles;
    std::vector<unsigned char> lanes;
    std::vector<bool> shared;
    short mode = -1;
};
