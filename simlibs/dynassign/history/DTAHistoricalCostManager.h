#pragma once
// The past costs a one-shot run may read: per turning and exit section, one cost per route-choice
// interval and vehicle-type column, read from the result columns of an earlier replication. Until
// costs are read, every query answers 0 and every write −12004.

#include "simlibs/dynassign/dynassign_export.h"

class DYNASSIGN_EXPORT DTAHistoricalCostManager
{
public:
    DTAHistoricalCostManager(bool perVehicleType, int nbVehicleTypes);
    DTAHistoricalCostManager(const DTAHistoricalCostManager&) = delete;
    DTAHistoricalCostManager& operator=(const DTAHistoricalCostManager&) = delete;

    /// Binds the past-cost replication; none leaves the manager without costs.
    void Init(void* replication);
    void Init4Simul(bool usePastCosts);
    void WriteHistoricalCost();
    double GetArcHistoricalCost(
        int originId, int destinationId, unsigned int interval, int offset, int column) const;
    double GetSectionHistoricalCost(int sectionId, unsigned int interval, int offset, int column) const;
    int SetArcHistoricalCost(int originId, int destinationId, unsigned int interval, int column, double cost);
    bool GetStoreHistoricalCost() const { return storeHistoricalCost; }
    void SetStoreHistoricalCost(bool value) { storeHistoricalCost = value; }
    bool isRead() const { return read; }
    int GetNumberIntervals() const { return numberIntervals; }

private:
    bool storeHistoricalCost = false;
    bool perVehicleType;
    unsigned short columns;
    bool read = false;
    void* replication = nullptr;
    int numberIntervals = 0;
};
