#pragma once
// The past costs a one-shot run may read: per turning and exit section, one cost and one output cost
// per route-choice interval and vehicle-type column, read from the result columns of an earlier
// replication. Until costs are read, every query answers 0 and every write −12004.

#include "simlibs/dynassign/dynassign_export.h"

#include <QString>

#include <map>
#include <vector>

class GKColumn;
class GKObject;
class GKReplication;
class SSManager;

/// The past costs of one turning (or of an exit section, destination −1).
class DYNASSIGN_EXPORT DTAArcHistoricalCost
{
public:
    /// Every value starts as notRead.
    static constexpr double notRead = -2.0;

    DTAArcHistoricalCost(int nbIntervals, int nbColumns);
    DTAArcHistoricalCost(const DTAArcHistoricalCost&) = delete;
    DTAArcHistoricalCost& operator=(const DTAArcHistoricalCost&) = delete;

    int GetIdArcDesti() const { return destinationId; }
    void SetIdArcDesti(int value) { destinationId = value; }
    unsigned short getNbIntervals() const { return nbIntervals; }

    /// Cells outside the tables are left alone.
    void SetCost(int interval, int column, double cost, double outputCost);
    /// notRead outside the tables.
    double GetCost(int interval, int column) const;
    double GetOutputCost(int interval, int column) const;
    /// Mean of the valid values (≥ 0) among columns 0 … n − 1; 0 when none is valid.
    double GetCostAvg(int interval, int n) const;
    double GetOutputCostAvg(int interval, int n) const;
    /// False when one of the first n columns of any interval of either table is still not read.
    bool AllReaded(int n) const;
    /// Fills each unread value with the last read value of its column before it, 0 when none.
    void ExtendLastReaded(int n);

private:
    static double average(const std::vector<std::vector<double>>& table, int interval, int n);
    bool inside(int interval, int column) const;

    int destinationId = -1;
    std::vector<std::vector<double>> costs;
    std::vector<std::vector<double>> outputCosts;
    unsigned short nbIntervals = 0;
};

class DYNASSIGN_EXPORT DTAHistoricalCostManager
{
public:
    /// Codes of the writes.
    enum {
        NoSuchTurning = -12001,
        NotPerVehicleType = -12002,
        NoVehicleType = -12003,
        NotAvailable = -12004
    };

    DTAHistoricalCostManager(bool perVehicleType, int nbVehicleTypes);
    DTAHistoricalCostManager(const DTAHistoricalCostManager&) = delete;
    DTAHistoricalCostManager& operator=(const DTAHistoricalCostManager&) = delete;
    ~DTAHistoricalCostManager();

    /// Binds the past-cost replication; none leaves the manager without costs.
    void Init(GKReplication* replication);
    void Init4Simul(bool usedByCostFunctions, SSManager* gatherer = nullptr);
    void ReadDB(SSManager* gatherer);
    void CheckAllHistoricalCostReaded();
    void Reset();
    void WriteHistoricalCost();

    int GetIndexInterval(double time, int offset) const;
    int GetIndexInterval(int interval, int offset) const;
    int SetArcHistoricalCost(
        int originId, int destinationId, double time, int offset, int column, double cost, double outputCost);
    double GetArcHistoricalCost(int originId, int destinationId, int interval, int offset, int column) const;
    double GetArcHistoricalOutputCost(
        int originId, int destinationId, double time, int offset, int column) const;
    double GetSectionHistoricalCost(int sectionId, double time, int offset, int column) const;
    double GetSectionHistoricalOutputCost(int sectionId, double time, int offset, int column) const;
    /// The section's past cost by route-choice interval, as the arcs are read.
    double GetSectionHistoricalCostOfInterval(int sectionId, int interval, int offset, int column) const;

    SSManager* getDataBaseManager() const { return gatherer; }
    void setDataBaseManager(SSManager* value) { gatherer = value; }
    bool GetStoreHistoricalCost() const { return storeHistoricalCost; }
    void SetStoreHistoricalCost(bool value) { storeHistoricalCost = value; }
    GKReplication* getReplication() const { return replication; }
    bool isRead() const { return read; }
    int GetNumberIntervals() const { return numberIntervals; }
    double getStartTime() const { return startTime; }
    unsigned short getNbColumns() const { return columns; }
    /// The entry of (origin, destination): the first of the origin's entries with that destination.
    DTAArcHistoricalCost* find(int originId, int destinationId) const;

private:
    DTAArcHistoricalCost* findOrCreate(int originId, int destinationId);
    enum SeriesOutcome { SeriesMissing, SeriesCopied, SeriesInvalid };
    /// Copies the two series of an object's columns into one column of the entry (origin, destination).
    SeriesOutcome readSeries(const GKObject* object, const GKColumn* costColumn, const GKColumn* outputColumn,
        int originId, int destinationId, int column);
    double sectionMean(int sectionId, int k, int column, bool output) const;
    void logWarning(const QString& text) const;
    void logError(const QString& text) const;

    SSManager* gatherer = nullptr;
    bool storeHistoricalCost = false;
    bool perVehicleType;
    unsigned short columns;
    std::multimap<int, DTAArcHistoricalCost*> costs;
    bool read = false;
    GKReplication* replication = nullptr;
    int numberIntervals = 0;
    double startTime = 0.0;
    /// The route-choice cycle in whole seconds.
    int cycle = 0;
};
