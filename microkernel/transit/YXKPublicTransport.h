#pragma once
// Public transport of the run: its plan name, lines and stops. Lines, stops and timetables come
// with the public-transport subsystem; until then its per-step services do nothing.

#include "microkernel/yxkernel_export.h"

#include <QString>

#include <vector>

class YXKPTLine;
class YXKPTStop;

class YXKERNEL_EXPORT YXKPublicTransport
{
public:
    QString GetName() const { return name; }
    std::vector<YXKPTLine*>& GetPTLines() { return lines; }
    std::vector<YXKPTStop*>& GetPTStops() { return stops; }
    void SetNumStops(int n) { stopCount = n; }

    void Init4Simulation() { }
    void Begin() { }
    void UpdateStopEntities() { }
    void PublicTransportArrivals() { }

private:
    QString name;
    std::vector<YXKPTLine*> lines;
    std::vector<YXKPTStop*> stops;
    int stopCount = 0;
};
