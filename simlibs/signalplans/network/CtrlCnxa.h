#pragma once
// One connection of a signal group: a turning between two simulator arcs and the origin lanes it uses.

#include "simlibs/signalplans/signalplans_export.h"

class CInterface;
struct CtrlTurningInput;

/// A turning in the simulator's numbering: origin arc (the last part of the origin section),
/// destination arc (the first part of the destination section) and the first and last origin lanes.
struct SIGNALPLANS_EXPORT CtrlTurningArcs
{
    CtrlTurningArcs(const CInterface& ci, const CtrlTurningInput& turning);
    int origin;
    int destination;
    int firstLane;
    int lastLane;
};

class SIGNALPLANS_EXPORT CtrlCnxa
{
public:
    CtrlCnxa() = default;

    /// Stores the values and asks the simulator for the turn angle.
    void SetCnxa(
        int origin, int destination, unsigned char firstLane, unsigned char lastLane, void* simulatedTurning);

    int GetIdArcOrig() const { return idArcOrig; }
    int GetIdArcDesti() const { return idArcDesti; }
    unsigned char GetIdFirstLaneOrig() const { return firstLaneOrig; }
    unsigned char GetIdLastLaneOrig() const { return lastLaneOrig; }
    int GetAngleGir() const { return angleGir; }
    void* getSimulatedTurning() const { return simulatedTurning; }

private:
    int idArcDesti = 0;
    int idArcOrig = 0;
    unsigned char firstLaneOrig = 0;
    unsigned char lastLaneOrig = 0;
    int angleGir = 0;
    void* simulatedTurning = nullptr;
};
