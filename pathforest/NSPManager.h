#pragma once
// Shortest-path engine: least costs from every section to a set of root sections, turn-aware.

#include "pathforest/NSPNetwork.h"
#include "pathforest/pathforest_export.h"

#include <memory>
#include <vector>

class NSPHeap;
class NSPMTree;

// Searches against the direction of travel over the backward stars. A turning whose cost is
// negative (or not a number) is never used: it is a forbidden turn. One search at a time.
class PATHFOREST_EXPORT NSPManager : public NSPNetwork
{
public:
    NSPManager();
    ~NSPManager();

    void AddSection(int id, double cost);
    /// Adds the turning from fromId into toId.
    void AddArc(int fromId, int toId, double cost);
    /// Completes the network and creates the search heap.
    void CompleteConstruction();
    long InternIndexArc(long id) const;

    /// Gives every arc its least cost to the nearest root and the next arc on that path.
    void Calculate(int nbRoots, int* rootIds, NSPMTree* tree);
    /// Returns whether a path leads from the section targetId to one of the roots.
    bool IsConnected(int nbRoots, int* rootIds, int targetId);

private:
    NSPManager(const NSPManager&) = delete;
    NSPManager& operator=(const NSPManager&) = delete;

    /// Clears the marks and fills the heap with the roots the network holds.
    void prepareSearch(int nbRoots, const int* rootIds);

    /// One byte per arc: 1 once settled.
    std::vector<unsigned char> marks;
    std::unique_ptr<NSPHeap> heap;
};
