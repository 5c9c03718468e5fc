#pragma once
// The trips between the centroids of one configuration for one vehicle type and time slice.

#include "kernel/demand/GKTrafficDemandItem.h"
#include "kernel/vrxkernel_export.h"

#include <QMap>
#include <QString>

#include <memory>

class GKCentroid;
class GKCentroidConfiguration;
class GKODMatrixValues;
class GKODRoute;

class VRXKERNEL_EXPORT GKODMatrix : public GKTrafficDemandItem
{
public:
    enum GKODMatrixStoreType : qint32 { eInternal = 0, eASCII = 1, eODBC = 2, eOracle = 3 };
    enum GKODMatrixStoreId : qint32 { eId = 0, eName = 1, eExternalId = 2 };
    typedef QMap<const GKODRoute*, float> RoutePercentages;
    typedef QMap<const GKCentroid*, QMap<const GKCentroid*, float>> ICSPPercentages;

    GKODMatrix();
    ~GKODMatrix() override;
    GKODMatrix& operator=(const GKODMatrix& other);

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    bool checkForValidity(GKDataStream& stream) override;
    void postRestore(GKDataStream& stream) override;
    GKObject* clone() const override;
    GKObjectDelCmd* getDelCmd() override;
    void init() override;

    double getTrips(GKCentroid* origin, GKCentroid* destination) const;
    double getTrips(unsigned int origin, unsigned int destination) const;
    /// Ignored for a centroid outside the index.
    void setTrips(GKCentroid* origin, GKCentroid* destination, double trips);
    double getTripsByOrigin(GKCentroid* origin) const;
    double getTripsByDestination(GKCentroid* destination) const;
    /// Sum of the positive cells.
    double getTotalTrips() const;
    int indexOfCentroid(GKCentroid* centroid) const { return index.value(centroid, -1); }
    void removeTrips();
    /// Copies the trips of another configuration's matrix centroid by centroid.
    void setTripsFromMatrix(GKODMatrix* other);
    /// (1 - x) · a + x · b, cell by cell; negative cells count as 0.
    void lerp(GKODMatrix* a, GKODMatrix* b, double x);
    /// Scales every cell that is not negative.
    void multiply(double x);
    void compress();
    void descompress();
    /// The trip storage, or null.
    const GKODMatrixValues* getValues() const { return values.get(); }

    GKCentroidConfiguration* getCentroidConfiguration() const { return configuration; }
    void setCentroidConfiguration(GKCentroidConfiguration* value);
    void centroidAdded(GKCentroid* centroid);
    void centroidRemoved(GKCentroid* centroid);
    /// Gives the centroid that index position, the others keeping their order, with their trips; what undo
    /// of a removal needs to give back the former storage.
    void moveCentroid(GKCentroid* centroid, int position);

    const RoutePercentages& getRoutes() const { return routes; }
    float getRoutePercentage(const GKODRoute* route) const { return routes.value(route, 0.0f); }
    void setRoutePercentage(const GKODRoute* route, float value);
    void clearRoutesPercentages() { routes.clear(); }
    float getICSPPercentage(const GKCentroid* origin, const GKCentroid* destination) const;
    void setICSPPercentage(const GKCentroid* origin, const GKCentroid* destination, float value);
    void clearICSPPercentage() { icsp.clear(); }
    const ICSPPercentages& getICSPPercentages() const { return icsp; }

    GKODMatrixStoreType getStoreType() const { return storeType; }
    void setStoreType(GKODMatrixStoreType value) { storeType = value; }
    GKODMatrixStoreId getStoreId() const { return storeId; }
    void setStoreId(GKODMatrixStoreId value) { storeId = value; }
    bool getEnableStore() const { return enableStore; }
    void setEnableStore(bool value) { enableStore = value; }
    const QString& getLocation() const { return location; }
    void setLocation(const QString& value) { location = value; }
    const QString& getExtraLocationData() const { return extraLocationData; }
    void setExtraLocationData(const QString& value) { extraLocationData = value; }

    /// Reads the trips from the external store.
    void restoreExternalMatrix();
    /// Hands the trips to the external store.
    void storeExternalMatrix();

    static GKColumn* originalTSAtt;
    static GKColumn* timeIntervalAtt;

protected:
    void removeRoute(const GKODRoute* route) { routes.remove(route); }
    void removeICSP(const GKCentroid* origin, const GKCentroid* destination);

private:
    GKODMatrix(const GKODMatrix&) = delete;
    void setLocationDataFromOldFile();
    void rebuildIndex();
    int centroidCount() const;
    /// The storage when its size is the configuration's; a storage of another size counts as missing.
    GKODMatrixValues* usableValues() const;
    /// The usable storage, made all zero when missing and there is a configuration.
    GKODMatrixValues* valuesToWrite();
    bool restoreOldTrips(GKDataStream& stream, unsigned int version);
    void restorePercentages(GKDataStream& stream);

    GKCentroidConfiguration* configuration;
    QMap<GKCentroid*, int> index;
    RoutePercentages routes;
    ICSPPercentages icsp;
    GKODMatrixStoreType storeType;
    GKODMatrixStoreId storeId;
    bool enableStore;
    QString location;
    QString extraLocationData;
    std::unique_ptr<GKODMatrixValues> values;
};

extern "C" VRXKERNEL_EXPORT void GKODMatrixInitType(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT GKObject* GKODMatrixFactory(GKModel* model, GKType* type);
