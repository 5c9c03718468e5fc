#pragma once
// An arc with its lane entities (the meterings build one each).

#include "simlibs/signalplans/network/ControlBaseObject.h"
#include "simlibs/signalplans/network/CtrlCnxa.h"

#include <vector>

class SIGNALPLANS_EXPORT CtrlEntitat
{
public:
    CtrlEntitat() = default;

    void SetIdEntitat(unsigned char value) { lane = value; }
    unsigned char GetIdLane() const { return lane; }
    /// 1 first lane range only, 2 second only, 3 both.
    void SetTypeEntitat(unsigned char value) { type = value; }
    unsigned char GetType() const { return type; }
    void SetXIniEntitat(double value) { xIni = value; }
    double GetXIniEntitat() const { return xIni; }
    void SetXFinEntitat(double value) { xFin = value; }
    double GetXFinEntitat() const { return xFin; }

private:
    unsigned char lane = 0;
    unsigned char type = 0;
    double xIni = 0;
    double xFin = 0;
};

class SIGNALPLANS_EXPORT CtrlArc : public ControlBaseObject
{
public:
    CtrlArc() = default;
    ~CtrlArc() override;

    void SetId(int value) { id = value; }
    int GetId() const { return id; }
    /// Builds one entity per lane of the arc's two lane ranges. Returns 0; -2024 when the simulator
    /// gives no ranges or more than 255 lanes (the arc keeps no entity then).
    int SetEntities();
    int GetNbEntities() const { return static_cast<int>(entities.size()); }
    const CtrlEntitat* GetEntity(int index) const;
    int GetNbCnxa() const { return static_cast<int>(connections.size()); }
    const CtrlCnxa* GetCnxa(int index) const;
    unsigned char GetFirstLaneSecondRange() const { return firstLane2; }
    unsigned char GetLastLaneSecondRange() const { return lastLane2; }

private:
    int id = 0;
    std::vector<CtrlCnxa> connections;
    std::vector<CtrlEntitat> entities;
    unsigned char firstLane2 = 0;
    unsigned char lastLane2 = 0;
};
