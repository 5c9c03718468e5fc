#pragma once
// A scheduled departure of a public-transport vehicle, possibly waiting for a vehicle of a
// linked line.

#include "microkernel/yxkernel_export.h"
#include "simlibs/basecontainers/RAZeziObject.h"

class YXKPTLine;

class YXKERNEL_EXPORT YXKPTArrival : public RAZeziObject
{
public:
    YXKPTArrival(YXKPTLine* ptLine, double departure, double expected, unsigned short vehicleType,
        bool isLinked, int linkedLine, double linkTime, double linkDelay)
        : line(ptLine)
        , time(departure)
        , expectedTime(expected)
        , linked(isLinked)
        , linkLine(linkedLine)
        , linkAt(linkTime)
        , delay(linkDelay)
        , type(vehicleType)
    {
    }
    ~YXKPTArrival() override;

    YXKPTLine* GetLine() const { return line; }
    double GetTime() const { return time; }
    double GetExpectedTime() const { return expectedTime; }
    void SetTime(double departure, double expected)
    {
        time = departure;
        expectedTime = expected;
    }
    bool IsLinked() const { return linked; }
    int GetLinkLine() const { return linkLine; }
    void SetLinked(bool isLinked, int linkedLine, double linkTime, double linkDelay)
    {
        linked = isLinked;
        linkLine = linkedLine;
        linkAt = linkTime;
        delay = linkDelay;
    }
    double GetLinkTime() const { return linkAt; }
    double GetLinkDelay() const { return delay; }
    bool IsWaitingForLink() const { return waitingForLink; }
    void SetWaitingForLink(bool waiting) { waitingForLink = waiting; }
    unsigned short GetVehType() const { return type; }
    void SetVehicleType(unsigned short vehicleType) { type = vehicleType; }

private:
    YXKPTLine* line;
    double time;
    double expectedTime;
    bool linked;
    int linkLine;
    double linkAt;
    double delay;
    bool waitingForLink = false;
    unsigned short type;
};
