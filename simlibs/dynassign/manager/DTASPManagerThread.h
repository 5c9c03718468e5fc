#pragma once
// One worker of a destination pass: takes destination centroids one at a time from a shared
// position guarded by the pass's mutex and does its mode's work on each. The pass runs the
// workers on the shortest-path engine's persistent pool (the calling thread is worker 0).

#include "simlibs/dynassign/dynassign_export.h"

#include <map>
#include <vector>

class DTACentroid;
class DTASPManager;
class QMutex;

class DYNASSIGN_EXPORT DTASPManagerThread
{
public:
    using Iterator = std::map<unsigned int, DTACentroid*>::const_iterator;
    enum Mode { ShortestPaths = 0, UpdatePathCosts = 1, StartSlice = 2, RelativeGap = 3 };

    DTASPManagerThread(int index, DTASPManager* spManager, QMutex* mutex);

    /// The pass's cursor over the destinations and the position (0, 1, …) of the next one.
    void setShared(Iterator* current, Iterator* end, int* position)
    {
        this->current = current;
        this->end = end;
        this->position = position;
    }
    void setShortestPaths(unsigned int slice, bool checkEnabled, bool keepOldPaths, int treesArgument);
    void setUpdatePathCosts() { mode = UpdatePathCosts; }
    void setStartSlice(int iteration, int maxPaths, unsigned int slice, bool perVehicleType);
    /// Sums go to each destination's own slot (by position), so the total does not depend on
    /// which worker took which destination.
    void setRelativeGap(unsigned int slice, std::vector<double>* numerators,
        std::vector<double>* denominators, std::vector<char>* computed);
    int getIndex() const { return index; }

    /// Works through the destinations until the cursor reaches the end.
    void work();

private:
    DTACentroid* next(int& slot);

    Iterator* current = nullptr;
    Iterator* end = nullptr;
    int* position = nullptr;
    QMutex* mutex;
    int index;
    bool checkEnabled = false;
    bool keepOldPaths = false;
    DTASPManager* spManager;
    unsigned int slice = 0;
    int treesArgument = 0;
    int mode = ShortestPaths;
    int iteration = 0;
    int maxPaths = 0;
    bool perVehicleType = false;
    std::vector<double>* numerators = nullptr;
    std::vector<double>* denominators = nullptr;
    std::vector<char>* computed = nullptr;
};
