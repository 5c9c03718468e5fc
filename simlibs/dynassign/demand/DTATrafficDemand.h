#pragma once
// The O/D trips of a run per origin, destination, vehicle type and demand item.

#include "simlibs/dynassign/dynassign_export.h"

#include <QMap>
#include <QPair>

#include <vector>

class DTACentroid;
class DTANetwork;
class GKODMatrix;

/// One demand slice: a matrix of trips by (origin id, destination id) over a time span.
class DYNASSIGN_EXPORT DTATrafficDemandItem
{
public:
    using ODTrips = QMap<QPair<unsigned int, unsigned int>, double>;

    const ODTrips* getODMatrix() const { return matrix; }
    void setODMatrix(const ODTrips* value) { matrix = value; }
    /// The model's matrix of the item, when there is one: its O/D routes; not owned.
    GKODMatrix* getGKODMatrix() const { return gkMatrix; }
    void setGKODMatrix(GKODMatrix* value) { gkMatrix = value; }
    unsigned int getFrom() const { return from; }
    void setFrom(unsigned int value) { from = value; }
    unsigned int getDuration() const { return duration; }
    void setDuration(unsigned int value) { duration = value; }
    double getFactor() const { return factor; }
    void setFactor(double value) { factor = value; }
    /// Share of the item inside [start, end); 0 for an item of no duration.
    double getTimeProportion(unsigned int start, unsigned int end) const;

private:
    const ODTrips* matrix = nullptr;
    GKODMatrix* gkMatrix = nullptr;
    unsigned int from = 0;
    unsigned int duration = 0;
    double factor = 1.0;
};

class DYNASSIGN_EXPORT DTATrafficDemand
{
public:
    DTATrafficDemand() = default;
    // The demand owns its items and arrays: copies would free them twice.
    DTATrafficDemand(const DTATrafficDemand&) = delete;
    DTATrafficDemand& operator=(const DTATrafficDemand&) = delete;
    ~DTATrafficDemand();

    void setTimes(unsigned int initialTime, unsigned int warmUp);
    void setFactor(double value) { factor = value; }
    double getFactor() const { return factor; }
    unsigned int getInitialTime() const { return initialTime; }
    void setMatrixDimensions(int nbOrigins, int nbDestinations, int nbVehicleTypes);
    void addDemandItem(int vehicleType, DTATrafficDemandItem* item, DTANetwork* network);
    void sortDemandItems();
    void adjustTrips(int* seed);
    /// type 0 is every vehicle type, k is vehicle type k − 1.
    double getAllTrips(int type, const DTACentroid* origin, const DTACentroid* destination) const;
    double getTripsByRCSlice(
        unsigned int slice, int type, const DTACentroid* origin, const DTACentroid* destination) const;
    unsigned int getSlicePosition(int vehicleType, double time, bool stationary) const;
    double getTimeTrips(double time, bool stationary, int vehicleType, const DTACentroid* origin,
        const DTACentroid* destination) const;
    double getSliceTrips(unsigned int position, int vehicleType, const DTACentroid* origin,
        const DTACentroid* destination) const;
    double getSliceDuration(double time, bool stationary, int vehicleType) const;
    unsigned int getDuration() const;
    const std::vector<std::vector<DTATrafficDemandItem*>*>& getVehicleDemands() const
    {
        return vehicleDemands;
    }
    void clear();

private:
    const std::vector<float>* tripsOf(int o, int d, int v) const;
    double sumTrips(
        int v, int o, int d, double (*weight)(const DTATrafficDemandItem&, void*), void* data) const;
    /// type 0 sums every vehicle type; centroids without an origin or destination index give 0.
    double sumTripsOfType(int type, const DTACentroid* origin, const DTACentroid* destination,
        double (*weight)(const DTATrafficDemandItem&, void*), void* data) const;

    std::vector<std::vector<DTATrafficDemandItem*>*> vehicleDemands;
    unsigned int initialTime = 0;
    unsigned int warmUp = 0;
    double factor = 1.0;
    std::vector<std::vector<float>> trips;
    int nbOrigins = 0;
    int nbDestinations = 0;
};
