#pragma once
// A route from an origin centroid to a destination centroid of one centroid configuration; O/D matrices give
// it a share of a pair's trips.

#include "kernel/network/GKRoute.h"
#include "kernel/vrxkernel_export.h"

class GKCentroid;
class GKCentroidConfiguration;
class GKModel;
class NSPForest;
class NSPTree;

class VRXKERNEL_EXPORT GKODRoute : public GKRoute
{
public:
    GKODRoute();
    GKODRoute(const GKODRoute& other);
    /// Follows the tree from the first section until it ends or leaves the model's sections.
    GKODRoute(GKCentroid* origin, GKSection* first, GKCentroid* destination, const NSPForest& forest,
        const NSPTree& tree);
    /// As above with the three objects looked up by id; stays empty when one of them is missing.
    GKODRoute(GKModel* model, unsigned int originId, unsigned int firstSectionId, unsigned int destinationId,
        const NSPForest& forest, const NSPTree& tree);
    GKODRoute& operator=(const GKODRoute& other);
    ~GKODRoute() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    bool checkForValidity(GKDataStream& stream) override;
    void postRestore(GKDataStream& stream) override;
    GKObjectDelCmd* getDelCmd() override;
    /// Besides the route check, the end centroids must reach the end sections (or their end nodes);
    /// kind is 0 for a bad origin, 1 for a bad destination.
    bool isCorrect(int* objectId, int* kind, int* unused) const override;
    /// Same sections and same end centroids; the configuration is not compared.
    bool operator==(const GKRoute& other) const override;

    /// Takes the first centroid connected to the last (destination) or first (origin) section.
    bool autoFixCentroids(bool destination);

    const GKCentroidConfiguration* getCentroidConfiguration() const { return configuration; }
    void setCentroidConfiguration(const GKCentroidConfiguration* value) { configuration = value; }
    GKCentroid* getOriginCentroid() const { return origin; }
    GKCentroid* getDestinationCentroid() const { return destination; }
    void setCentroids(GKCentroid* originCentroid, GKCentroid* destinationCentroid);

private:
    void follow(GKSection* first, const NSPForest& forest, const NSPTree& tree, GKModel* model);

    const GKCentroidConfiguration* configuration;
    GKCentroid* origin;
    GKCentroid* destination;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKODRouteFactory(GKModel* model, GKType* type);
