#pragma once
// The three process-wide event lists of signal control and the functions that schedule, find and
// run their events. They are used from the simulation thread only.

#include "simlibs/signalplans/events/CanviEstat.h"
#include "simlibs/signalplans/events/Controlevent.h"
#include "simlibs/signalplans/events/CtrlEventList.h"

class CtrlPhase;
class Semafor;

/// Phase ends and metering changes (`Controlevent`).
SIGNALPLANS_EXPORT CtrlEventList& ControlEventList();
/// Pending yellow-to-red changes of heads (`CanviEstat`).
SIGNALPLANS_EXPORT CtrlEventList& StateChangeEventList();
/// Pending greens and reds on their way to the simulator (`CtrlReaccio`).
SIGNALPLANS_EXPORT CtrlEventList& ReactionEventList();

/// A new control event for the target: a phase end (type 3) at the phase's start plus its duration,
/// a metering change at the metering's next change time. A delay metering's event (type 4) keeps
/// the flag, the lane it releases (0 to 255). Returns 0.
SIGNALPLANS_EXPORT int CreateControlEvent(void* target, int type, int flag);
/// A phase end at the phase's start plus the given duration. Returns 0.
SIGNALPLANS_EXPORT int CreatePhaseEndEvent(CtrlPhase* phase, double duration);
SIGNALPLANS_EXPORT void AddControlEvent(Controlevent* event);
/// The earliest phase end of the phase, or null.
SIGNALPLANS_EXPORT void FindPhaseEndEvent(Controlevent*& found, CtrlPhase* phase);
/// The earliest metering event of the metering (of that flag for type 4), or null.
SIGNALPLANS_EXPORT void FindMeteringEvent(Controlevent*& found, void* metering, unsigned char flag);
/// Runs a due event; returns 0.
SIGNALPLANS_EXPORT int ExecuteControlEvent(
    Controlevent* event, void* target, int type, double time, double step);
/// A new state change of the head, made its pending change.
SIGNALPLANS_EXPORT void CreateStateChangeEvent(double time, Semafor* head, unsigned char state);
SIGNALPLANS_EXPORT void DeleteAllControlEvents();
SIGNALPLANS_EXPORT void DeleteAllStateChangeEvents();

/// The end of a control step: control events due by time + step / 2, then reactions due by time,
/// then state changes due by time.
SIGNALPLANS_EXPORT void RunDueControlEvents(double time, double step);
/// The earliest time among the first events of the three lists; the largest finite double when none.
SIGNALPLANS_EXPORT double NextControlEventTime();
