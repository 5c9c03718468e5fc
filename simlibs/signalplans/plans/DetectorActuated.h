#pragma once
// A detector of an actuated phase: its calls read from the simulator's detector measures each step,
// delayed and extended when the phase asks for it.

#include "simlibs/signalplans/signalplans_export.h"

#include <deque>

/// One call kept for delay and extension.
struct SIGNALPLANS_EXPORT DetectorMeasure
{
    DetectorMeasure(double at, unsigned char counted, bool present)
        : time(at)
        , count(counted)
        , presence(present)
    {
    }
    double time;
    unsigned char count;
    bool presence;
};

class SIGNALPLANS_EXPORT DetectorActuated
{
public:
    DetectorActuated() = default;

    /// Sets the detector up and registers it with the simulator's detector measures.
    void Init(int id, bool locking, double callDelay, double callExtension, int nbLanes);
    /// Forgets the calls kept.
    void Reset();
    /// Reads this step's count (a locking detector only) and presence.
    void Detection(double time, double step);
    /// A call is present, after its delay and for its extension.
    bool GetPresence(double time) const;
    /// Vehicles counted, after the delay; a kept count is counted again every step it stays.
    int GetCount(double time) const;

    bool IsUsingDelayOrExtension() const { return callDelay > 0 || callExtension > 0; }
    int GetIdDet() const { return idDet; }
    bool GetLocking() const { return locking; }
    double GetcallDelay() const { return callDelay; }
    double GetcallExtension() const { return callExtension; }
    int GetNbLanes() const { return nbLanes; }

private:
    /// Drops the calls whose delay and extension have passed by then.
    void RemoveAllDetection(double time);

    std::deque<DetectorMeasure> measures;
    int idDet = 0;
    bool locking = false;
    double callDelay = 0;
    double callExtension = 0;
    int nbLanes = 1;
    unsigned char count = 0;
    bool presence = false;
};
