#pragma once
// The shortest-path engine: a compact turn-aware graph of the assignment network and a backward
// label-setting search per destination, on one thread or on a pool of workers.

#include "simlibs/dynassign/dynassign_export.h"

#include "simlibs/dynassign/manager/DTAWorkerPool.h"

#include <QMutex>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class DTACentroid;
class DTAHeapTypes;
class DTAManager;
class DTASPManagerThread;
class DTASection;
class DTATurning;

struct DTASPNetTurning
{
    int from = 0;
    int to = 0;
    DTATurning* turning = nullptr;
};

struct DTASPNetArc
{
    DTASection* section = nullptr;
    int firstIncoming = 0;
    int nbIncoming = 0;
};

class DYNASSIGN_EXPORT DTASPNetwork
{
public:
    explicit DTASPNetwork(DTAManager* manager)
        : dtaManager(manager)
    {
    }
    void init(int n);
    void addTurning(int fromId, int toId, DTATurning* turning);
    int addArc(DTASection* section);
    void completeConstruction(int nbSections);
    int internIndexArc(unsigned int id) const;
    unsigned int getIdArc(int k) const;
    DTASection* getSection(int k) const;
    DTASPNetArc* getSPNetArcs(int k)
    {
        return k >= 0 && k < nbArcs ? &arcs[static_cast<size_t>(k)] : nullptr;
    }
    DTASPNetTurning* getSPNetTurning(int k) { return &turnings[static_cast<size_t>(k)]; }
    int getSPNetNbTurning() const { return nbTurningsAdded; }
    int getNbArcs() const { return nbArcs; }

private:
    int nbTurnings = 0;
    std::vector<DTASPNetTurning> turnings;
    int nbTurningsAdded = 0;
    int nbArcs = 0;
    std::vector<DTASPNetArc> arcs;
    int nextArc = 0;
    int nbIndexedArcs = 0;
    DTAManager* dtaManager = nullptr;
};

/// Binary min-heap from slot 1 with single-precision keys; entries may repeat (no decrease-key).
class DYNASSIGN_EXPORT DTASPHeap
{
public:
    void init(int n);
    void add(int arc, double key, int pred);
    void top(int& arc, double& key, int& pred);
    bool empty() const { return count == 0; }
    void flush() { count = 0; }
    void cleanup()
    {
        items.clear();
        capacity = 0;
        count = 0;
    }

private:
    struct Entry
    {
        int arc = 0;
        float key = 0.0f;
        int pred = -1;
    };
    int capacity = 0;
    std::vector<Entry> items;
    int count = 0;
};

class DYNASSIGN_EXPORT DTASPManager
{
public:
    DTASPManager(DTAManager* manager, bool costPerVehicleType, int nbVehicleTypes, int compressionMode);
    DTASPManager(const DTASPManager&) = delete;
    DTASPManager& operator=(const DTASPManager&) = delete;
    ~DTASPManager();

    void init(int nbThreads);
    void calculateSP(bool spFlag, bool keepOldPaths, int kIndex);
    /// Runs `workers` workers, each configured first, over the destination centroids on the
    /// persistent pool; the nanoseconds the pass took.
    std::uint64_t runWorkers(int workers, const std::function<void(DTASPManagerThread*)>& configure);

    double getCostCnxa(int arc, int turningIndex, int type) const;
    double getCostDestinationArc(int arc, int type) const;
    double getTravelTimeCnxa(int arc, int turningIndex, int type) const;
    double getTravelTimeDestinationArc(int arc, int type) const;
    int getNextInternalIdSection(int arc, int turningIndex) const;
    DTASection* getArc(int arc) const { return network.getSection(arc); }
    bool* getCalculated(int thread);
    std::uint64_t getParallelTicks() const { return parallelTicks; }
    int getNumberSecionsCompressed() const { return nbSectionsCompressed; }
    DTASPNetwork& getNetwork() { return network; }

    // The work of one destination, as a worker does it.
    void deleteOldSPs(DTACentroid* centroid);
    void updateCost4OldSPs(DTACentroid* centroid, int thread);
    void calculateSPbyDestination(
        DTACentroid* centroid, unsigned int interval, int kIndex, DTASPHeap* heap, bool* settled);
    DTASPHeap* getHeap(int thread) { return &heaps[static_cast<size_t>(std::max(thread, 0))]; }

private:
    void calculate(const std::vector<int>& destArcs, DTAHeapTypes& types, DTASPHeap* heap, bool* settled,
        int type, int destinationId);
    void calculateSP(
        DTACentroid* centroid, unsigned int interval, int kIndex, DTASPHeap* heap, bool* settled);
    void calculateSPPerConnector(
        DTACentroid* centroid, unsigned int interval, int kIndex, DTASPHeap* heap, bool* settled);
    void computeTree(DTACentroid* centroid, int connector, const std::vector<int>& destArcs,
        unsigned int interval, int kIndex, DTASPHeap* heap, bool* settled);

    DTAManager* dtaManager;
    bool costPerVehicleType;
    int nbVehicleTypes;
    DTASPNetwork network;
    std::vector<std::unique_ptr<bool[]>> calculated;
    std::vector<DTASPHeap> heaps;
    int nbThreads = 1;
    QMutex mutex;
    std::vector<std::unique_ptr<DTASPManagerThread>> workerStates;
    DTAWorkerPool pool;
    std::uint64_t parallelTicks = 0;
    int nbSectionsCompressed = 0;
    int compressionMode;
};
