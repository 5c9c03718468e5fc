#pragma once
// An O/D matrix demand: the slices, the centroids with their connections to the network, and the
// trips of every origin, destination, slice and vehicle type.

#include "microkernel/input/QKADemand.h"

#include <QString>

#include <map>
#include <vector>

class YXKModel;
struct centroide;

/// One connection between a centroid and the network.
class YXKERNEL_EXPORT QKACenConnection : public QKABase
{
public:
    enum ObjectKind : int { eSection = 0, eNode = 1 };

    /// 0 into the network (origin), 1 out of it (destination).
    int direction = 0;
    double position = 0.0;
    double percentage = 0.0;
    int objectKind = eSection;
    /// A section's kernel id (its first part for an origin, its last part for a destination) or a
    /// node id.
    int object = 0;

    bool operator<(const QKACenConnection& other) const { return object < other.object; }
    bool operator<=(const QKACenConnection& other) const { return object <= other.object; }
    bool operator>(const QKACenConnection& other) const { return object > other.object; }
    bool operator>=(const QKACenConnection& other) const { return object >= other.object; }
};

class YXKERNEL_EXPORT QKAODDemand : public QKADemand
{
public:
    void setNbTimeSlices(int n) { sliceCount = n; }
    /// The slice start times, all 0; 0, or 1002.
    int iniTimeSlices();
    /// Slice 0 starts at the value, slice i at the start of slice i − 1 plus the value.
    void setITimeSlice(int i, double value);
    /// The model takes the centroid; 1002 for none.
    int addCentroid(centroide* centroid);
    /// Origin (`destination` 0) or destination connections of the centroid; a node stands for its
    /// exit (entrance) sections that the centroid does not reach directly, sharing its percentage.
    void addCenConnections(
        centroide* centroid, const std::vector<QKACenConnection>& connections, int destination);
    /// Numbers the centroids in id order, gives each an empty destination table and a seed.
    void finishAddingCentroids();
    void setDestination(centroide* origin, int index, centroide* destination);
    /// Empty trip rows for the slices unless the entry has them; 0, or 1.
    int iniTrips(centroide* origin, int index, int slices);
    /// Trips of one vehicle-type column (from 1), added to the slice's total in column 0.
    void setTrips(centroide* origin, int index, int slice, int column, double trips);
    /// Every connected pair without demand gets its destination; the model's matrix name.
    void completeData(const QString& matrixName);

private:
    int reserved = 0;
    int centroidCount = 0;
    int sliceCount = 0;
    std::map<int, std::vector<int>> expanded;
};

/// The random seeds of the centroids: the model's seed with the constant-seed setting, else a
/// draw from 1 to 99999 from a copy of the model's generator.
YXKERNEL_EXPORT void InitCentroidSeeds(YXKModel& model);
