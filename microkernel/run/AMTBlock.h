#pragma once
// The parallel vehicle update: the network cut into blocks (a node with the sections entering
// it, or a stretch of sections ending at no node), blocks that touch put into different layers,
// and each pass run layer by layer with the blocks of a layer shared out among the threads.

#include "microkernel/demand/NextTurnings.h"
#include "microkernel/run/KernelThreads.h"
#include "microkernel/yxkernel_export.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class VehiclesTemps;
class YXKModel;
struct enti;

enum AMTObjectType : int { eAMTSection = 0, eAMTNode = 1 };

struct AMTBlockEntry
{
    AMTObjectType type;
    int id;
};

class YXKERNEL_EXPORT AMTBlock
{
public:
    explicit AMTBlock(int id)
        : id(id)
    {
    }

    int Id() const { return id; }
    void AddTD(AMTObjectType type, int objectId) { entries.push_back({ type, objectId }); }
    void AddTDOut(AMTObjectType type, int objectId) { depends.push_back({ type, objectId }); }
    bool HaveDependencies() const { return !depends.empty(); }
    const std::vector<AMTBlockEntry>& IterTD() const { return entries; }
    const std::vector<AMTBlockEntry>& IterDepend() const { return depends; }
    /// Junction entities and lane entities go to their own arrays.
    void AddEntity(enti* entity);
    /// Fixes the sweep: both start indexes 0, direction +1.
    void Asign();
    bool IsAssigned() const { return assigned; }
    const std::vector<enti*>& JunctionEntities() const { return junctions; }
    const std::vector<enti*>& SectionEntities() const { return sections; }

    /// One phase over the block's junction entities, then its lane entities; the leaving phase
    /// flips the sweep afterwards.
    bool Run(YXKModel& model, VehiclesTemps* temps, int phase);
    /// Next turnings drawn by the block's vehicles, drawn after the layer in block order.
    std::vector<DeferredTurning>& Deferred() { return deferred; }

private:
    int id;
    bool assigned = false;
    std::vector<AMTBlockEntry> entries;
    std::vector<AMTBlockEntry> depends;
    std::vector<enti*> junctions;
    std::vector<enti*> sections;
    int junctionStart = 0;
    int sectionStart = 0;
    int direction = 1;
    std::vector<DeferredTurning> deferred;
};

class YXKERNEL_EXPORT AMTSuperBlock
{
public:
    enum Phase : int { eUpdateEntities = 0, eDeactivateConflicts = 1, eActivateConflicts = 2, eLeaving = 3 };

    /// Starts threads − 1 workers, kept until destruction.
    AMTSuperBlock(YXKModel& model, int threads, int blocksAtOnce);
    AMTSuperBlock(const AMTSuperBlock&) = delete;
    AMTSuperBlock& operator=(const AMTSuperBlock&) = delete;
    ~AMTSuperBlock();

    void NewBlock();
    void AddEntry(AMTObjectType type, int id);
    void AddDepend(AMTObjectType type, int id);
    AMTBlock* SearchObjectBlock(AMTObjectType type, int id) const;
    /// The blocks of the network: stretches ending at no node, then one per node.
    void AddNodesNG();
    /// The entities into their blocks, the layers, the summary.
    void Process();
    void BuildLayers();
    void ShowInfo() const;
    /// One phase over all layers; true.
    bool Update(int phase);

    const std::vector<std::unique_ptr<AMTBlock>>& Blocks() const { return blocks; }
    const std::vector<std::vector<AMTBlock*>>& Layers() const { return layers; }
    int ThreadCount() const { return threads; }

private:
    struct Worker
    {
        AMTSuperBlock* owner = nullptr;
        int index = 0;
        VehiclesTemps* temps = nullptr;
    };

    void runBatches(Worker& worker);
    static void workerLoop(void* argument);

    YXKModel& model;
    int threads;
    int blocksAtOnce;
    std::vector<std::unique_ptr<AMTBlock>> blocks;
    AMTBlock* current = nullptr;
    int nextId = 1;
    std::vector<std::vector<AMTBlock*>> layers;
    std::map<int, AMTBlock*> sectionBlocks;
    std::map<int, AMTBlock*> nodeBlocks;

    // Scheduling of one layer. A layer ends when its last block is done, not when every worker
    // has woken: a worker that wakes late finds nothing left (or joins the next layer).
    std::mutex scheduling;
    std::condition_variable layerDone;
    const std::vector<AMTBlock*>* layer = nullptr;
    size_t nextBlock = 0;
    size_t blocksLeft = 0;
    int phase = 0;
    bool stopping = false;
    /// Workers waiting for a turn, and turns posted to them not yet taken.
    int sleeping = 0;
    int posted = 0;
    KernelSemaphore semWorkers;
    std::vector<Worker> workers;
    std::vector<std::thread> handles;
};

/// Ticks (ns) spent in the parallel phases since the last reset.
extern "C" {
YXKERNEL_EXPORT int AMTResetParallelTicks();
YXKERNEL_EXPORT std::uint64_t AMTGetParallelTicks();
}
