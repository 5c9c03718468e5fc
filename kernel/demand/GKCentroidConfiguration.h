#pragma once
// A set of centroids with their matrices and routes, and the sub-network it belongs to.

#include "kernel/core/GKObject.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

class GKCentroid;
class GKProblemNet;

class VRXKERNEL_EXPORT GKCentroidConfiguration : public GKObject
{
public:
    GKCentroidConfiguration();
    ~GKCentroidConfiguration() override;

    /// Makes this the active configuration of its model.
    virtual void activate();

    /// The sub-network this belongs to, or null.
    GKProblemNet* getProblemNet() const { return problemNet; }
    void setProblemNet(GKProblemNet* value) { problemNet = value; }

    bool isActive() const { return active; }

    /// Appends a centroid not yet listed and makes this its configuration.
    void addCentroid(GKCentroid* centroid);
    /// Takes the centroid out of the list; its own configuration pointer is left as it is.
    void removeCentroid(GKCentroid* centroid);
    /// True when the centroid names this as its configuration.
    bool contains(const GKCentroid* centroid) const;
    const QVector<GKCentroid*>& getCentroids() const { return centroids; }

private:
    bool active;
    GKProblemNet* problemNet;
    QVector<GKCentroid*> centroids;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKCentroidConfigurationFactory(GKModel* model, GKType* type);
