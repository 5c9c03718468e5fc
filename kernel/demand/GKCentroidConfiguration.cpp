#include "kernel/demand/GKCentroidConfiguration.h"

#include "kernel/core/GKModel.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/network/GKCentroid.h"

VRX_DECLARE_TYPE(GKCentroidConfiguration)

GKCentroidConfiguration::GKCentroidConfiguration()
    : active(false)
    , problemNet(nullptr)
{
}

GKCentroidConfiguration::~GKCentroidConfiguration() = default;

void GKCentroidConfiguration::activate()
{
    active = true;
    if (getModel())
        getModel()->setActiveCentroidConfiguration(this);
}

void GKCentroidConfiguration::addCentroid(GKCentroid* centroid)
{
    if (!centroid || centroids.contains(centroid))
        return;
    centroids.append(centroid);
    centroid->setCentroidConfiguration(this);
}

void GKCentroidConfiguration::removeCentroid(GKCentroid* centroid)
{
    centroids.removeAll(centroid);
}

bool GKCentroidConfiguration::contains(const GKCentroid* centroid) const
{
    return centroid && centroid->getCentroidConfiguration() == this;
}

GKObject* GKCentroidConfigurationFactory(GKModel*, GKType*)
{
    return new GKCentroidConfiguration();
}
