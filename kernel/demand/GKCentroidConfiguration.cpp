#include "kernel/demand/GKCentroidConfiguration.h"

#include "kernel/core/GKModel.h"

GKCentroidConfiguration::GKCentroidConfiguration() : problemNet(nullptr) {}

GKCentroidConfiguration::~GKCentroidConfiguration() = default;

void GKCentroidConfiguration::activate()
{
    if (getModel())
        getModel()->setActiveCentroidConfiguration(this);
}
