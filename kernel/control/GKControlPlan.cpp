#include "kernel/control/GKControlPlan.h"

GKControlPlan::GKControlPlan() = default;
GKControlPlan::~GKControlPlan() = default;
