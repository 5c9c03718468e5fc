#include "kernel/scenario/GKGenericScenario.h"

GKGenericScenario::GKGenericScenario() : problemNet(nullptr) {}

GKGenericScenario::~GKGenericScenario() = default;
