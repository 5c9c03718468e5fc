#pragma once
// Builds one control plan of a run from its schedule item, for every simulator alike: a junction
// control per controlled junction of the network, its heads merged into the plan's controlled
// lanes, and the plan added to the plan set in start order.

#include "simlibs/signalplans/signalplans_export.h"

class PlaControl;
class SetControlPlan;
struct CtrlPlanInput;

/// The plan added to the set; null when the set already holds a plan starting then (skipped,
/// nothing reported) or when building failed (the code and message are on the facade's store).
SIGNALPLANS_EXPORT PlaControl* BuildControlPlan(SetControlPlan* set, const CtrlPlanInput& plan);
