#pragma once
// What an assignment network is built from: the model's sections and turnings, and the run's
// centroids, vehicle shares, demand schedule and times as the replication gives them. The
// simulator engine fills it from its replication.

#include <QMap>
#include <QPair>
#include <QString>
#include <QVector>

#include <array>

class GKModel;
class GKODMatrix;
class GKReplication;
class GKVehicle;

/// One centroid of the demand with its connectors (section id, percentage).
struct DTACentroidSource
{
    unsigned int id = 0;
    QString name;
    bool origin = false;
    bool destination = false;
    /// 0 neither side, 1 origin side, 2 destination side, other: both.
    int considerPercentages = 0;
    bool useBestEntrance = false;
    QVector<QPair<unsigned int, double>> entrances;
    QVector<QPair<unsigned int, double>> exits;
    /// Arrival type of an origin: 0 … 5 headway types, 6 the experiment's default.
    int arrivalType = 6;
};

/// One schedule entry of the demand: a vehicle, a time span and its O/D trips by centroid ids.
struct DTADemandItemSource
{
    GKVehicle* vehicle = nullptr;
    unsigned int from = 0;
    unsigned int duration = 0;
    QString factor = QStringLiteral("100");
    QMap<QPair<unsigned int, unsigned int>, double> trips;
    /// The O/D matrix the trips come from, when there is one; its routes are the item's O/D routes.
    GKODMatrix* matrix = nullptr;
};

struct DTANetworkSource
{
    GKModel* model = nullptr;
    bool hasDemand = true;
    /// 0 O/D matrices; anything else is a traffic-state demand.
    int demandType = 0;
    /// Demand start, seconds of the day.
    unsigned int initialTime = 0;
    unsigned int warmUp = 0;
    QString factor = QStringLiteral("100");
    /// Experiment variables a factor text may name.
    QMap<QString, QString> variables;
    unsigned int replicationId = 0;
    /// The replication simulated, when the run has one; its experiment names the past-cost replication.
    GKReplication* replication = nullptr;
    /// The id of the replication whose past costs the run reads, when no replication gives it; 0 none.
    unsigned int pastCostReplicationId = 0;
    int randomSeed = 1;
    int defaultArrivalType = 0;
    QVector<DTACentroidSource> centroids;
    QVector<DTADemandItemSource> schedule;
    /// The experiment's five percentages per vehicle: O/D routes, path-assignment results, en route
    /// for route-choice paths, for O/D routes, for path-assignment results.
    QMap<const GKVehicle*, std::array<double, 5>> vehiclePercentages;
};
