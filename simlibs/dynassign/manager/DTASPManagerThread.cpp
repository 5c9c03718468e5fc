#include "simlibs/dynassign/manager/DTASPManagerThread.h"

#include "simlibs/dynassign/centroids/DTACentroid.h"
#include "simlibs/dynassign/shortestpath/DTASPManager.h"

#include <QMutexLocker>

DTASPManagerThread::DTASPManagerThread(int index, DTASPManager* spManager, QMutex* mutex)
    : mutex(mutex)
    , index(index)
    , spManager(spManager)
{
}

void DTASPManagerThread::setShortestPaths(unsigned int s, bool check, bool keep, int trees)
{
    mode = ShortestPaths;
    slice = s;
    checkEnabled = check;
    keepOldPaths = keep;
    treesArgument = trees;
}

void DTASPManagerThread::setStartSlice(int it, int paths, unsigned int s, bool perType)
{
    mode = StartSlice;
    iteration = it;
    maxPaths = paths;
    slice = s;
    perVehicleType = perType;
}

void DTASPManagerThread::setRelativeGap(
    unsigned int s, std::vector<double>* nums, std::vector<double>* dens, std::vector<char>* flags)
{
    mode = RelativeGap;
    slice = s;
    numerators = nums;
    denominators = dens;
    computed = flags;
}

DTACentroid* DTASPManagerThread::next(int& slot)
{
    QMutexLocker lock(mutex);
    if (*current == *end)
        return nullptr;
    DTACentroid* centroid = (*current)->second;
    ++*current;
    slot = (*position)++;
    return centroid;
}

void DTASPManagerThread::work()
{
    int slot = 0;
    while (DTACentroid* centroid = next(slot)) {
        switch (mode) {
        case ShortestPaths:
            if (centroid->checkEnabledCalculationSP(checkEnabled)) {
                if (!keepOldPaths)
                    spManager->deleteOldSPs(centroid);
                spManager->updateCost4OldSPs(centroid, index);
                spManager->calculateSPbyDestination(centroid, slice, treesArgument, spManager->getHeap(index),
                    spManager->getCalculated(index));
            }
            break;
        case UpdatePathCosts:
            centroid->updateCost(index, spManager->getCalculated(index), spManager);
            break;
        case StartSlice:
            centroid->startSlice(iteration, maxPaths, slice, perVehicleType);
            break;
        case RelativeGap: {
            const size_t at = static_cast<size_t>(slot);
            bool flag = (*computed)[at] != 0;
            centroid->rgapCalculation(slice, (*numerators)[at], (*denominators)[at], flag);
            (*computed)[at] = flag ? 1 : 0;
            break;
        }
        default:
            break;
        }
    }
}
