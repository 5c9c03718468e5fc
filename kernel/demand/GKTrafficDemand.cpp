#include "kernel/demand/GKTrafficDemand.h"

GKTrafficDemand::GKTrafficDemand() : problemNet(nullptr) {}

GKTrafficDemand::~GKTrafficDemand() = default;
