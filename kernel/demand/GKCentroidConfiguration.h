#pragma once
// A set of centroids with the folders of the O/D matrices and routes over them; at most one per model is
// active.

#include "kernel/core/GKObject.h"
#include "kernel/vrxkernel_export.h"

#include <QPair>
#include <QVector>

class GKCentroid;
class GKGeoObject;
class GKODMatrix;
class GKODRoute;
class GKProblemNet;
class GKSection;

class VRXKERNEL_EXPORT GKCentroidConfiguration : public GKObject
{
public:
    GKCentroidConfiguration();
    GKCentroidConfiguration(const GKCentroidConfiguration& other);
    GKCentroidConfiguration& operator=(const GKCentroidConfiguration& other);
    ~GKCentroidConfiguration() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    bool checkForValidity(GKDataStream& stream) override;
    void postRestore(GKDataStream& stream) override;
    bool canDecode(const QMimeData* data) const override;
    int getDataValueInt(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    GKObjectDelCmd* getDelCmd() override;
    void storeXML(GKTextStream& stream) override;
    void restoreXML(GKTextStream& stream, QDomNode& node) override;

    virtual void addODMatrix(GKODMatrix* matrix);
    /// Files the route in the routes folder (made when missing) and makes this its configuration.
    virtual void addRoute(GKODRoute* route);
    /// Makes this the active configuration of its model; its centroids go on the map.
    virtual void activate();
    virtual void desactivate();

    /// The sub-network this belongs to, or null.
    GKProblemNet* getProblemNet() const { return problemNet; }
    void setProblemNet(GKProblemNet* value) { problemNet = value; }
    bool isActive() const { return active; }

    /// Appends a centroid not yet listed (or puts it at the list position given), makes this its
    /// configuration and tells the matrices, which append it.
    void addCentroid(GKCentroid* centroid, int position = -1);
    /// Takes the centroid out of the list and tells the matrices; its own configuration pointer is left as it
    /// is.
    void removeCentroid(GKCentroid* centroid);
    /// True when the centroid names this as its configuration.
    bool contains(const GKCentroid* centroid) const;
    const QVector<GKCentroid*>& getCentroids() const { return centroids; }
    /// Sorts the list by id and returns it.
    QVector<GKCentroid*>& getCentroidsInOrder();
    void orderCentroids();
    QVector<GKCentroid*> getOriginCentroids() const;
    QVector<GKCentroid*> getDestinationCentroids() const;
    /// The centroids acting as origins for the object, and those acting as destinations.
    QPair<QVector<GKCentroid*>, QVector<GKCentroid*>> getCentroidsConnectedTo(
        const GKGeoObject* object) const;
    GKCentroid* getCentroidByName(const QString& name, bool asOrigin) const;
    GKCentroid* getCentroidByExternalId(const QString& externalId, bool asOrigin) const;

    void removeODMatrix(GKODMatrix* matrix);
    /// The matrices folder, or null before the first matrix.
    const GKFolder* getODMatrices() const;
    /// The routes folder, or null before the first route.
    const GKFolder* getRoutes() const;
    void removeRoute(GKODRoute* route);
    /// The first route with the same sections that starts at the origin or ends at the destination.
    GKODRoute* findRoute(
        const GKCentroid* origin, const GKCentroid* destination, const QVector<GKSection*>& sections) const;

    /// The model's active configuration, made and filed when asked to create one.
    static GKCentroidConfiguration* getActualCentroidConfiguration(GKModel* model, bool create);

    static GKColumn* subnetworkAtt;

private:
    GKFolder* createFolder(const QString& name);

    bool active;
    GKProblemNet* problemNet;
    QVector<GKCentroid*> centroids;
};

extern "C" VRXKERNEL_EXPORT void GKCentroidConfigurationInitType(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT GKObject* GKCentroidConfigurationFactory(GKModel* model, GKType* type);
