#include "simlibs/signalplans/network/CtrlSignalGroup.h"

#include "simlibs/basecontainers/GITHashTable.h"
#include "simlibs/signalplans/facade/CInterface.h"
#include "simlibs/signalplans/input/CtrlInput.h"
#include "simlibs/signalplans/network/NetMetering.h"

#include <algorithm>

ControlBaseObject::~ControlBaseObject() = default;

CtrlTurningArcs::CtrlTurningArcs(const CInterface& ci, const CtrlTurningInput& turning)
    : origin(ci.getSimulatorId(turning.origin, ci.getSectionNbParts(turning.origin) - 1))
    , destination(ci.getSimulatorId(turning.destination, 0))
    // The kernel's "to" lane is the simulator's first origin lane.
    , firstLane(ci.getSectionLaneSimulatorId(turning.origin, static_cast<int>(turning.originToLane)))
    , lastLane(ci.getSectionLaneSimulatorId(turning.origin, static_cast<int>(turning.originFromLane)))
{
}

void CtrlCnxa::SetCnxa(
    int origin, int destination, unsigned char firstLane, unsigned char lastLane, void* turning)
{
    idArcOrig = origin;
    idArcDesti = destination;
    firstLaneOrig = firstLane;
    lastLaneOrig = lastLane;
    simulatedTurning = turning;
    const CInterface* ci = CInterface::getCInterface();
    angleGir = ci ? ci->getAnguloGiro(origin, destination) : 0;
}

int CtrlSignalGroup::SetCnxas(const CtrlNodeInput& node, const CtrlSignalInput& signal, QString* beyondLimits)
{
    connections.clear();
    arcIds.clear();
    arcHandles.clear();
    lanes.clear();
    shared.clear();
    const CInterface* ci = CInterface::getCInterface();
    if (!ci)
        return 0;
    // The connection count is held in 8 bits and the entity keys assume lanes 0 to 99.
    if (signal.turnings.size() > 255) {
        if (beyondLimits)
            *beyondLimits
                = QStringLiteral("signal %1 has %2 turnings").arg(signal.id).arg(signal.turnings.size());
        return -2024;
    }
    connections.resize(static_cast<size_t>(signal.turnings.size()));
    std::vector<bool> real(connections.size(), false);
    for (int i = 0; i < signal.turnings.size(); ++i) {
        const CtrlTurningInput& turning = signal.turnings[i];
        if (!turning.exists)
            continue; // a null turning leaves its slot all zero
        const CtrlTurningArcs arcs(*ci, turning);
        if (arcs.firstLane < 0 || arcs.firstLane > 99 || arcs.lastLane < 0 || arcs.lastLane > 99) {
            if (beyondLimits)
                *beyondLimits = QStringLiteral("lanes %1 to %2 of arc %3")
                                    .arg(arcs.firstLane)
                                    .arg(arcs.lastLane)
                                    .arg(arcs.origin);
            connections.clear();
            return -2024;
        }
        connections[static_cast<size_t>(i)].SetCnxa(arcs.origin, arcs.destination,
            static_cast<unsigned char>(arcs.firstLane), static_cast<unsigned char>(arcs.lastLane),
            ci->getSimulationTurning(turning.nodeId, turning.originId, turning.destinationId));
        real[static_cast<size_t>(i)] = true;
    }

    // One entity per distinct (arc, lane); the table's order (bucket, then newest) is the entity order.
    GITHashTable table(13);
    for (size_t i = 0; i < connections.size(); ++i) {
        if (!real[i])
            continue; // the empty slot of a null turning stops no lane
        const CtrlCnxa& cnxa = connections[i];
        for (int lane = cnxa.GetIdFirstLaneOrig(); lane <= cnxa.GetIdLastLaneOrig(); ++lane) {
            const double key = cnxa.GetIdArcOrig() * 100.0 + lane;
            if (!table.Get(key))
                table.Add(key, new EntitatsAfectadesTemp(lane, cnxa.GetIdArcOrig(), -1, -1));
        }
    }
    if (table.Size() > 255) {
        // A head holds its entity count in 8 bits.
        if (beyondLimits)
            *beyondLimits = QStringLiteral("signal %1 stops %2 lanes").arg(signal.id).arg(table.Size());
        table.DeepClear();
        connections.clear();
        return -2024;
    }
    GITHashIter iter(&table);
    while (RAZeziObject* object = iter.Next()) {
        const auto* entity = static_cast<EntitatsAfectadesTemp*>(object);
        arcIds.push_back(entity->arc);
        arcHandles.push_back(ci->getArc(entity->arc));
        lanes.push_back(static_cast<unsigned char>(entity->lane));
        shared.push_back(false);
    }
    table.DeepClear();
    return 0;
}

int CtrlSignalGroup::GetNbCnxa(int arcId) const
{
    return static_cast<int>(std::count_if(connections.begin(), connections.end(),
        [arcId](const CtrlCnxa& cnxa) { return cnxa.GetIdArcOrig() == arcId; }));
}

const CtrlCnxa* CtrlSignalGroup::GetCnxa(int index) const
{
    if (index < 0 || index >= GetNbCnxa())
        return nullptr;
    return &connections[static_cast<size_t>(index)];
}

const CtrlCnxa* CtrlSignalGroup::GetCnxa(int arcId, int k) const
{
    for (const CtrlCnxa& cnxa : connections) {
        if (cnxa.GetIdArcOrig() != arcId)
            continue;
        if (k == 0)
            return &cnxa;
        --k;
    }
    return nullptr;
}

int CtrlSignalGroup::GetFromToofCnxasofSignalGroup(int index, int* origin, int* destination) const
{
    const CtrlCnxa* cnxa = GetCnxa(index);
    if (!cnxa)
        return -2022;
    if (origin)
        *origin = cnxa->GetIdArcOrig();
    if (destination)
        *destination = cnxa->GetIdArcDesti();
    return 0;
}

int CtrlSignalGroup::GetMinimAngleGirCnxas(int arcId) const
{
    int smallest = 99999999;
    for (const CtrlCnxa& cnxa : connections) {
        if (cnxa.GetIdArcOrig() == arcId && cnxa.GetAngleGir() < smallest)
            smallest = cnxa.GetAngleGir();
    }
    return smallest;
}

int CtrlSignalGroup::DeleteEntity(int entity)
{
    if (entity < 0 || entity >= GetNbEntities())
        return 0;
    arcIds.erase(arcIds.begin() + entity);
    arcHandles.erase(arcHandles.begin() + entity);
    lanes.erase(lanes.begin() + entity);
    shared.erase(shared.begin() + entity);
    return 0;
}
