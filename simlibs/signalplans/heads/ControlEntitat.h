#pragma once
// One controlled lane (arc, lane) of a plan with the heads that act on it, in the order their stop
// vehicles are placed.

#include "simlibs/signalplans/network/ControlBaseObject.h"

#include <vector>

class Semafor;

class SIGNALPLANS_EXPORT ControlEntitat : public ControlBaseObject
{
public:
    ControlEntitat(int arcId, int lane);
    ControlEntitat(const ControlEntitat&) = delete;
    ControlEntitat& operator=(const ControlEntitat&) = delete;
    /// The heads are not the entity's.
    ~ControlEntitat() override;

    void AddNewSem(Semafor* head) { heads.push_back(head); }
    int GetNbSemafors() const { return static_cast<int>(heads.size()); }
    /// Null when the index is out of range.
    Semafor* GetSemafor(int index) const;
    int GetIdArc() const { return arcId; }
    int GetIdLane() const { return lane; }
    /// Metering heads of types 1 and 2 first, then signal group heads (larger smallest turn angle
    /// from this arc first), delay metering heads last.
    void SortSemafor();

    /// The plan's key of a lane.
    static int Key(int arcId, int lane) { return arcId * 100 + lane; }

private:
    int arcId;
    unsigned char lane;
    std::vector<Semafor*> heads;
};
