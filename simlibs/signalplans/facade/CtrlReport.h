#pragma once
// How the library's classes report through the facade: a warning is recorded and its code
// returned; a failure is recorded and ends the operation with the integer -1, which every facade
// operation catches.

#include "simlibs/signalplans/facade/CInterface.h"

#include <new>
#include <utility>

/// Records the code and message on the facade's error store (when there is a facade).
SIGNALPLANS_EXPORT void CtrlSetError(int code, const QString& message);
/// Records the code and message, and returns the code.
SIGNALPLANS_EXPORT int CtrlWarning(int code, const QString& message);
/// Records the code and message, then throws -1.
[[noreturn]] SIGNALPLANS_EXPORT void CtrlFailure(int code, const QString& message);
/// Records "ERROR - allocating Dynamic Memory" (-1002), then throws -1.
[[noreturn]] SIGNALPLANS_EXPORT void CtrlAllocationFailure();

/// new T(args…), turning an allocation failure into the library's failure signal.
template <class T, class... Args> T* CtrlNew(Args&&... args)
{
    try {
        return new T(std::forward<Args>(args)...);
    } catch (const std::bad_alloc&) {
        CtrlAllocationFailure();
    }
}

// Messages of the library, filled with identifiers by QString::arg.
namespace CtrlMessages {
extern SIGNALPLANS_EXPORT const char* const allocation; // -1002
extern SIGNALPLANS_EXPORT const char* const noNetwork; // -1005
extern SIGNALPLANS_EXPORT const char* const invalidNode; // -1005
extern SIGNALPLANS_EXPORT const char* const noControlLoaded; // -1012
extern SIGNALPLANS_EXPORT const char* const noControlInfo; // -1014
extern SIGNALPLANS_EXPORT const char* const unknownSignalGroup; // -2002 (%1 group, %2 junction)
extern SIGNALPLANS_EXPORT const char* const junctionStateRange; // -2003
extern SIGNALPLANS_EXPORT const char* const eventsEnabled; // -2004 (%1 junction)
extern SIGNALPLANS_EXPORT const char* const unknownPhase; // -2005 (%1 phase, %2 junction)
extern SIGNALPLANS_EXPORT const char* const unknownPhaseEvent; // -2006 (%1 phase, %2 junction)
extern SIGNALPLANS_EXPORT const char* const unknownJunction; // -2007 (%1 junction)
extern SIGNALPLANS_EXPORT const char* const unknownMetering; // -2008 (%1 metering)
extern SIGNALPLANS_EXPORT const char* const uncontrolledOrFixed; // -2010 (%1 junction)
extern SIGNALPLANS_EXPORT const char* const notExternal; // -2012
extern SIGNALPLANS_EXPORT const char* const removingCurrent; // -2014
extern SIGNALPLANS_EXPORT const char* const turningInTwoGroups; // -2016 (%1 from, %2 to, %3 junction)
extern SIGNALPLANS_EXPORT const char* const zeroCycleJunction; // -2018 (%1 junction)
extern SIGNALPLANS_EXPORT const char* const meteringStateGreen; // -2003, green-time metering
extern SIGNALPLANS_EXPORT const char* const meteringStateRedGreen; // -2003, flow, or green without yellow
extern SIGNALPLANS_EXPORT const char* const meteringStateDelay; // -2003, delay metering
extern SIGNALPLANS_EXPORT const char* const meteringWrongType; // -2009
extern SIGNALPLANS_EXPORT const char* const meteringUncontrolledOrFixed; // -2011 (%1 metering)
extern SIGNALPLANS_EXPORT const char* const zeroCycleMetering; // -2017 (%1 metering)
extern SIGNALPLANS_EXPORT const char* const zeroIntervalMetering; // -2019 (%1 metering)
extern SIGNALPLANS_EXPORT const char* const twoDwellPhases; // -2020 (%1 ring, %2 junction)
extern SIGNALPLANS_EXPORT const char* const beyondLimits; // -2024 (%1 junction, %2 what)
} // namespace CtrlMessages
