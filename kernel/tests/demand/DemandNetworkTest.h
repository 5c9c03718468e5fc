#pragma once
// Fixture of the demand tests that need centroids: a centroid configuration over centroids of chosen kinds.

#include "kernel/demand/GKCentroidConfiguration.h"
#include "kernel/network/GKCenConnection.h"
#include "kernel/network/GKCentroid.h"
#include "kernel/tests/demand/DemandTestSupport.h"
#include "kernel/tests/network/NetworkTestSupport.h"

class DemandNetworkTest : public NetworkModelTest
{
protected:
    void SetUp() override
    {
        NetworkModelTest::SetUp();
        section = straightSection(100, 2);
        configuration = create<GKCentroidConfiguration>("GKCentroidConfiguration");
    }

    /// A centroid connected to the section as an origin ("to" connection), a destination ("from") or both.
    GKCentroid* newCentroid(const char* name, bool origin, bool destination)
    {
        auto* centroid = create<GKCentroid>("GKCentroid");
        centroid->setName(QLatin1String(name));
        if (origin)
            connect(centroid, GKObjectConnection::eTo);
        if (destination)
            connect(centroid, GKObjectConnection::eFrom);
        return centroid;
    }

    void connect(GKCentroid* centroid, GKObjectConnection::GKObjectConnectionType type)
    {
        auto* connection = create<GKCenConnection>("GKCenConnection");
        connection->setConnectionObject(section);
        connection->setConnectionType(type);
        centroid->addConnection(connection);
    }

    GKSection* section = nullptr;
    GKCentroidConfiguration* configuration = nullptr;
};
