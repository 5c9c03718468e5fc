#include "pathforest/NSPManager.h"

#include "pathforest/NSPHeap.h"
#include "pathforest/NSPMTree.h"

#include <algorithm>

namespace {
// Asks for the arc record of the entry now on top while the current star is relaxed: on large
// networks the records are spread over memory, and the next search step usually takes that one.
inline void prefetchTopArc(const NSPHeapData* entries, int count, const NSPNetArc* arcData)
{
#if defined(__GNUC__)
    if (count > 0)
        __builtin_prefetch(arcData + entries[1].arc);
#endif
}
} // namespace

NSPManager::NSPManager() = default;
NSPManager::~NSPManager() = default;

void NSPManager::AddSection(int id, double cost)
{
    NSPNetwork::AddSection(id, cost);
}

void NSPManager::AddArc(int fromId, int toId, double cost)
{
    NSPNetwork::AddTurning(fromId, toId, cost);
}

void NSPManager::CompleteConstruction()
{
    NSPNetwork::CompleteConstruction();
    heap = std::make_unique<NSPHeap>();
    heap->Init(static_cast<long>(arcs.size()));
}

long NSPManager::InternIndexArc(long id) const
{
    return NSPNetwork::InternIndexArc(id);
}

void NSPManager::prepareSearch(int nbRoots, const int* rootIds)
{
    const size_t n = arcs.size();
    if (marks.size() != n)
        marks.assign(n, 0);
    else
        std::fill(marks.begin(), marks.end(), 0);

    heap->Flush();
    if (!rootIds)
        return;
    for (int r = 0; r < nbRoots; ++r) {
        // A root the network does not hold is skipped: searched, it would end the search at
        // once and leave the arcs of the other roots unreached.
        const long index = InternIndexArc(rootIds[r]);
        if (index >= 0)
            heap->Add(index, arcs[static_cast<size_t>(index)].cost, -2);
    }
}

void NSPManager::Calculate(int nbRoots, int* rootIds, NSPMTree* tree)
{
    const long n = static_cast<long>(arcs.size());
    if (n < 1 || !heap || !tree)
        return;

    // As Init, but items of a tree of the same size are overwritten rather than reallocated.
    tree->nbItems = static_cast<int>(n);
    tree->items.resize(static_cast<size_t>(n));
    NSPMTreeItem* items = tree->items.data();
    const NSPNetArc* arcData = arcs.data();
    for (long i = 0; i < n; ++i) {
        items[i].id = arcData[i].id;
        items[i].cost = 0.0;
        items[i].predecessor = -1;
    }
    prepareSearch(nbRoots, rootIds);

    NSPHeap& queue = *heap;
    unsigned char* settled = marks.data();
    const NSPNetTurning* turningData = turnings.data();
    while (!queue.Empty()) {
        long a;
        double cost;
        long predecessor;
        queue.Top(&a, &cost, &predecessor);
        if (settled[a])
            continue;
        settled[a] = 1;
        items[a].cost = cost;
        items[a].predecessor = static_cast<int>(predecessor);
        prefetchTopArc(queue.items.data(), queue.count, arcData);

        const NSPNetArc& arc = arcData[a];
        const NSPNetTurning* t = turningData + arc.firstTurning;
        const NSPNetTurning* const end = t + arc.nbTurnings;
        for (; t != end; ++t) {
            const int from = t->fromArc;
            // Negative or NaN costs mark forbidden turns.
            if (from < 0 || settled[from] || !(t->cost >= 0.0))
                continue;
            queue.Add(from, t->cost + cost, a);
        }
    }
}

bool NSPManager::IsConnected(int nbRoots, int* rootIds, int targetId)
{
    const long n = static_cast<long>(arcs.size());
    if (n < 1 || !heap)
        return false;
    prepareSearch(nbRoots, rootIds);

    NSPHeap& queue = *heap;
    unsigned char* settled = marks.data();
    const NSPNetArc* arcData = arcs.data();
    const NSPNetTurning* turningData = turnings.data();
    while (!queue.Empty()) {
        long a;
        double cost;
        long predecessor;
        queue.Top(&a, &cost, &predecessor);
        if (settled[a])
            continue;
        settled[a] = 1;
        prefetchTopArc(queue.items.data(), queue.count, arcData);

        const NSPNetArc& arc = arcData[a];
        if (arc.id == targetId)
            return true;
        const NSPNetTurning* t = turningData + arc.firstTurning;
        const NSPNetTurning* const end = t + arc.nbTurnings;
        for (; t != end; ++t) {
            const int from = t->fromArc;
            if (from < 0 || settled[from] || !(t->cost >= 0.0))
                continue;
            queue.Add(from, t->cost + cost, a);
        }
    }
    return false;
}
