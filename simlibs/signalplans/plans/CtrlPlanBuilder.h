#pragma once
// Builds one control plan of a run from its schedule item, for every simulator alike: a junction
// control per controlled junction of the network, its heads merged into the plan's controlled
// lanes, and the plan added to the plan set in start order.

#include "simlibs/signalplans/signalplans_export.h"

class PlaControl;
class SetControlPlan;
struct CtrlPlanInput;

/// The plan added to the set. Null when the set already holds a plan starting then (a refused start:
/// nothing added, nothing recorded) or when building failed: then an error code (-1999 to -1001)
/// and its message are on the facade's store, which tells the two apart. Fixed, external and
/// actuated junctions and the plan's meterings are built alike for every simulator.
SIGNALPLANS_EXPORT PlaControl* BuildControlPlan(SetControlPlan* set, const CtrlPlanInput& plan);
