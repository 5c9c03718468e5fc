#include "kernel/scenario/GKScenarioChange.h"

GKScenarioChange::GKScenarioChange() = default;
GKScenarioChange::~GKScenarioChange() = default;
