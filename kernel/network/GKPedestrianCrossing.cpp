#include "kernel/network/GKPedestrianCrossing.h"

GKPedestrianCrossing::GKPedestrianCrossing() = default;
GKPedestrianCrossing::~GKPedestrianCrossing() = default;
