#pragma once
// The run of one microscopic simulation: initialisation, single steps with their end-of-step
// hooks, the end or cancellation, and the state queries. All are called from one thread.

#include "microkernel/yxkernel_export.h"

class YXKModel;

/// The paths of the API extensions of a scenario.
struct QKIExtensionsScenario
{
    int count = 0;
    const char* const* paths = nullptr;
};

extern "C" {
YXKERNEL_EXPORT int QKIIniSimulation();
/// Restarts a run: call it before a new `QKIIniSimulation`, never between it and the steps.
YXKERNEL_EXPORT void QKIBeginSimulation();
YXKERNEL_EXPORT int QKISingleStepSimulation();
YXKERNEL_EXPORT int QKIStepSimulation();
YXKERNEL_EXPORT void QKIEndStepSimulation();
YXKERNEL_EXPORT void QKIEndSimulation();
YXKERNEL_EXPORT int QKICancelSimulation();
YXKERNEL_EXPORT double QKISimStateGetTime();
YXKERNEL_EXPORT double QKIGetTimeSta();
YXKERNEL_EXPORT int QKICheckEndSimulation();
YXKERNEL_EXPORT int QKICheckEndTransitory();
YXKERNEL_EXPORT int QKICheckIsStationary();
YXKERNEL_EXPORT int QKILoadExtensionsScenario(const QKIExtensionsScenario* extensions);
YXKERNEL_EXPORT int QKIUnloadScenarioFromRX();
YXKERNEL_EXPORT int QKITextSetText(int kind, const char* text);
}

YXKERNEL_EXPORT int QKIIniStepSimulation(YXKModel& model);
YXKERNEL_EXPORT void QKIStepTransitory(YXKModel& model);
YXKERNEL_EXPORT int QKIEndTransitory(YXKModel& model);
YXKERNEL_EXPORT int QKIStepStationary(YXKModel& model);

/// The order in which a step visits the entities of each group: the sweep alternates direction
/// every step, so that no part of the network is always updated first.
class YXKERNEL_EXPORT YXKTraversal
{
public:
    void Reset()
    {
        direction = 1;
        junctionStart = 0;
        sectionStart = 0;
    }
    /// Visits indexes first … first + count − 1 from the start, wrapping at both ends.
    template <typename Visit> void Walk(int first, int count, int start, Visit visit) const
    {
        for (int k = 0, i = start; k < count; ++k, i += direction) {
            if (i >= count)
                i = 0;
            else if (i < 0)
                i = count - 1;
            visit(first + i);
        }
    }
    void Flip(int junctions, int sections)
    {
        direction = -direction;
        junctionStart = junctionStart == 0 ? (junctions > 0 ? junctions - 1 : 0) : 0;
        sectionStart = sectionStart == 0 ? (sections > 0 ? sections - 1 : 0) : 0;
    }

    int direction = 1;
    int junctionStart = 0;
    int sectionStart = 0;
};

/// Past states kept per vehicle: the longest reaction time of the types in steps plus the
/// largest section variation; at least 1.
YXKERNEL_EXPORT int HistoryLength(const YXKModel& model);
/// The traversal state of the run (reset by initialisation).
YXKERNEL_EXPORT YXKTraversal& RunTraversal();
/// Removes every vehicle and rebuilds the run's dynamic state (the body of a restart).
YXKERNEL_EXPORT void RemoveAllVehicles(YXKModel& model);
