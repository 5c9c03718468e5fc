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

DTACentroid* DTASPManagerThread::next()
{
    QMutexLocker lock(mutex);
    if (*current == *end)
        return nullptr;
    DTACentroid* centroid = (*current)->second;
    ++*current;
    return centroid;
}

void DTASPManagerThread::run()
{
    while (DTACentroid* centroid = next()) {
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
            bool flag = (*computed)[static_cast<size_t>(index)] != 0;
            centroid->rgapCalculation(slice, (*numerators)[static_cast<size_t>(index)],
                (*denominators)[static_cast<size_t>(index)], flag);
            (*computed)[static_cast<size_t>(index)] = flag ? 1 : 0;
            break;
        }
        default:
            break;
        }
    }
}
