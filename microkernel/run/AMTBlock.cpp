#include "microkernel/run/AMTBlock.h"

#include "microkernel/behaviour/EntityUpdate.h"
#include "microkernel/behaviour/VehicleManager.h"
#include "microkernel/demand/NextTurnings.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/YXKCnxa.h"
#include "microkernel/network/YXKJunction.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"
#include "microkernel/run/QKIRun.h"
#include "simlibs/basecontainers/RAZeziObject.h"

#include <QDebug>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>

namespace {

std::atomic<std::uint64_t> parallelTicks { 0 };

std::uint64_t ticksNow()
{
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

/// The run's wrap-around walk over one array; it stops at the first entity that fails.
template <typename Visit> bool sweep(const std::vector<enti*>& items, int start, int direction, Visit visit)
{
    YXKTraversal walk;
    walk.direction = direction;
    bool ok = true;
    walk.Walk(0, static_cast<int>(items.size()), start, [&](int i) {
        if (ok)
            ok = visit(items[static_cast<size_t>(i)]);
    });
    return ok;
}

} // namespace

void AMTBlock::AddEntity(enti* entity)
{
    (entity->kind == enti::eJunction ? junctions : sections).push_back(entity);
}

void AMTBlock::Asign()
{
    assigned = true;
    junctionStart = sectionStart = 0;
    direction = 1;
}

bool AMTBlock::Run(YXKModel& model, VehiclesTemps* temps, int phase)
{
    auto pass = [&](enti* entity) {
        switch (phase) {
        case AMTSuperBlock::eUpdateEntities:
            return UpdateEntityVehicles(model, temps, entity) == 0;
        case AMTSuperBlock::eDeactivateConflicts:
            DeactivateEntityConflicts(model, temps, entity);
            return true;
        case AMTSuperBlock::eActivateConflicts:
            ActivateEntityConflicts(model, temps, entity);
            return true;
        default:
            UpdateVehsLeavingEntity(temps, entity);
            return true;
        }
    };
    SetDeferredTurnings(&deferred);
    bool ok = sweep(junctions, junctionStart, direction, pass);
    if (ok)
        ok = sweep(sections, sectionStart, direction, pass);
    SetDeferredTurnings(nullptr);
    if (phase == AMTSuperBlock::eLeaving) {
        junctionStart = junctionStart == 0 ? std::max(0, static_cast<int>(junctions.size()) - 1) : 0;
        sectionStart = sectionStart == 0 ? std::max(0, static_cast<int>(sections.size()) - 1) : 0;
        direction = -direction;
    }
    return ok;
}

AMTSuperBlock::AMTSuperBlock(YXKModel& owner, int threadCount, int atOnce)
    : model(owner)
    , threads(std::max(threadCount, 1))
    , blocksAtOnce(std::max(atOnce, 1))
{
    CreateKernelSemaphore(semWorkers, "VEMORA_Micro_semWorkers", 0);
    workers.resize(static_cast<size_t>(threads));
    for (int i = 0; i < threads; ++i)
        workers[static_cast<size_t>(i)] = { this, i, nullptr };
    for (int i = 1; i < threads; ++i)
        handles.push_back(StartKernelThread(workerLoop, &workers[static_cast<size_t>(i)]));
    qDebug("Threads : %i, Blocks at once : %i", threads, blocksAtOnce);
    qDebug("Threads Reused.");
}

AMTSuperBlock::~AMTSuperBlock()
{
    {
        std::lock_guard<std::mutex> guard(scheduling);
        stopping = true;
    }
    semWorkers.Post(threads - 1);
    for (std::thread& handle : handles)
        handle.join();
}

void AMTSuperBlock::workerLoop(void* argument)
{
    auto* worker = static_cast<Worker*>(argument);
    AMTSuperBlock& self = *worker->owner;
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(self.scheduling);
            ++self.sleeping;
        }
        self.semWorkers.Wait();
        {
            std::lock_guard<std::mutex> guard(self.scheduling);
            --self.sleeping;
            --self.posted;
            if (self.stopping)
                return;
        }
        self.runBatches(*worker);
    }
}

void AMTSuperBlock::runBatches(Worker& worker)
{
    // The pools are remade by every initialisation: asked for on every turn.
    worker.temps = model.vehicleManager.getPool(worker.index);
    std::vector<AMTBlock*> batch;
    for (;;) {
        batch.clear();
        int running = 0;
        {
            std::lock_guard<std::mutex> guard(scheduling);
            running = phase;
            if (!layer)
                return;
            const size_t remaining = layer->size() - nextBlock;
            const size_t n = std::min(remaining, static_cast<size_t>(blocksAtOnce));
            for (size_t i = 0; i < n; ++i)
                batch.push_back((*layer)[nextBlock + i]);
            nextBlock += n;
        }
        if (batch.empty())
            return;
        for (AMTBlock* block : batch)
            block->Run(model, worker.temps, running);
        std::lock_guard<std::mutex> guard(scheduling);
        blocksLeft -= batch.size();
        if (blocksLeft == 0)
            layerDone.notify_all();
    }
}

void AMTSuperBlock::NewBlock()
{
    blocks.push_back(std::make_unique<AMTBlock>(nextId++));
    current = blocks.back().get();
}

void AMTSuperBlock::AddEntry(AMTObjectType type, int id)
{
    if (!current)
        return;
    current->AddTD(type, id);
    if (type == eAMTSection)
        sectionBlocks[id] = current;
    else if (type == eAMTNode)
        nodeBlocks[id] = current;
}

void AMTSuperBlock::AddDepend(AMTObjectType type, int id)
{
    if (current)
        current->AddTDOut(type, id);
}

AMTBlock* AMTSuperBlock::SearchObjectBlock(AMTObjectType type, int id) const
{
    const std::map<int, AMTBlock*>& map = type == eAMTSection ? sectionBlocks : nodeBlocks;
    auto found = map.find(id);
    return found != map.end() ? found->second : nullptr;
}

void AMTSuperBlock::AddNodesNG()
{
    std::map<int, std::vector<int>> groups;
    for (const auto& entry : model.sections)
        if (const int group = entry.second->GetIdGroup(); group > 0) {
            std::vector<int>& parts = groups[group];
            const size_t at = static_cast<size_t>(std::max(0, entry.second->GetPartIndex()));
            if (parts.size() <= at)
                parts.resize(at + 1, 0);
            parts[at] = entry.first;
        }
    auto addSection = [&](const YXKSection* section) {
        if (section->GetIdGroup() > 0) {
            for (int id : groups[section->GetIdGroup()])
                if (id)
                    AddEntry(eAMTSection, id);
        } else {
            AddEntry(eAMTSection, section->id);
        }
    };
    for (const auto& entry : model.sections) {
        const YXKSection* section = entry.second;
        if (section->destinationNode > 0)
            continue;
        if (section->GetIdGroup() <= 0) {
            NewBlock();
            addSection(section);
        } else if (static_cast<size_t>(section->GetPartIndex()) + 1 == groups[section->GetIdGroup()].size()) {
            NewBlock();
            addSection(section);
        }
    }
    for (const auto& entry : model.GetNodes()) {
        const nodo& junction = *entry.second;
        NewBlock();
        for (const YXKSection* section : junction.incoming)
            addSection(section);
        AddEntry(eAMTNode, junction.id);
        for (const YXKSection* section : junction.outgoing)
            AddDepend(eAMTSection, section->id);
    }
}

void AMTSuperBlock::Process()
{
    for (int i = model.junctionEntityCount; i < static_cast<int>(model.entities.size()); ++i) {
        enti* entity = model.entities[static_cast<size_t>(i)];
        const int id = static_cast<const YXKSection*>(entity->section)->id;
        if (AMTBlock* block = SearchObjectBlock(eAMTSection, id))
            block->AddEntity(entity);
        else
            giprint("ERROR : Search_AMTBlock return nothing for: Section %i\n", id);
    }
    for (int i = 0; i < model.junctionEntityCount; ++i) {
        enti* entity = model.entities[static_cast<size_t>(i)];
        const int id = static_cast<const nodo*>(entity->section)->id;
        if (AMTBlock* block = SearchObjectBlock(eAMTNode, id))
            block->AddEntity(entity);
        else
            giprint("ERROR : Search_AMTBlock return nothing for: Node %i\n", id);
    }
    BuildLayers();
    ShowInfo();
}

void AMTSuperBlock::BuildLayers()
{
    std::map<AMTBlock*, std::set<AMTBlock*>> edges;
    for (const auto& block : blocks)
        for (const AMTBlockEntry& depend : block->IterDepend()) {
            AMTBlock* other = SearchObjectBlock(depend.type, depend.id);
            if (!other) {
                qDebug("SearchObjectBlock returns NULL for %i", depend.id);
                continue;
            }
            edges[block.get()].insert(other);
            edges[other].insert(block.get());
        }
    // Greedy colouring in identifier order: blocks that touch never share a layer.
    std::vector<AMTBlock*> byId;
    for (const auto& block : blocks)
        byId.push_back(block.get());
    std::sort(
        byId.begin(), byId.end(), [](const AMTBlock* a, const AMTBlock* b) { return a->Id() < b->Id(); });
    std::map<AMTBlock*, int> colour;
    int highest = 0;
    for (AMTBlock* block : byId) {
        std::set<int> taken;
        for (AMTBlock* neighbour : edges[block]) {
            auto found = colour.find(neighbour);
            if (found != colour.end())
                taken.insert(found->second);
        }
        int c = 1;
        while (taken.count(c))
            ++c;
        colour[block] = c;
        highest = std::max(highest, c);
    }
    layers.assign(static_cast<size_t>(highest), {});
    for (AMTBlock* block : byId) {
        std::vector<AMTBlock*>& list = layers[static_cast<size_t>(colour[block] - 1)];
        list.insert(list.begin(), block);
        block->Asign();
    }
}

void AMTSuperBlock::ShowInfo() const
{
    qDebug("AMTSuperBlock Info");
    qDebug("# of Blocks : %i", static_cast<int>(blocks.size()));
    qDebug("# of Layers : %i", static_cast<int>(layers.size()));
    size_t inLayers = 0;
    for (const auto& list : layers) {
        qDebug("\t# of Blocks in Layer : %i", static_cast<int>(list.size()));
        inLayers += list.size();
    }
    qDebug("Verify : #Blocks %i, #Blocks in Layers:%i", static_cast<int>(blocks.size()),
        static_cast<int>(inLayers));
    qDebug(" ");
}

bool AMTSuperBlock::Update(int which)
{
    const std::uint64_t before = ticksNow();
    for (const std::vector<AMTBlock*>& list : layers) {
        if (list.empty())
            continue;
        int wake = 0;
        {
            std::lock_guard<std::mutex> guard(scheduling);
            layer = &list;
            nextBlock = 0;
            blocksLeft = list.size();
            phase = which;
            wake = std::max(0, std::min(sleeping - posted, static_cast<int>(list.size()) - 1));
            posted += wake;
        }
        if (wake > 0)
            semWorkers.Post(wake);
        runBatches(workers[0]);
        {
            std::unique_lock<std::mutex> lock(scheduling);
            layerDone.wait(lock, [this] { return blocksLeft == 0; });
            layer = nullptr;
        }
        // Next turnings queued by the layer's blocks are drawn in block order.
        for (AMTBlock* block : list)
            ApplyDeferredTurnings(model, block->Deferred());
    }
    parallelTicks += ticksNow() - before;
    return true;
}

int AMTResetParallelTicks()
{
    parallelTicks = 0;
    return 0;
}

std::uint64_t AMTGetParallelTicks()
{
    return parallelTicks.load();
}
