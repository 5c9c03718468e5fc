#pragma once
// One worker of a destination pool: takes destination centroids one at a time from a shared
// position guarded by the pool's mutex and does its mode's work on each.

#include "simlibs/dynassign/dynassign_export.h"

#include <QThread>

#include <map>
#include <vector>

class DTACentroid;
class DTASPManager;
class QMutex;

class DYNASSIGN_EXPORT DTASPManagerThread : public QThread
{
    Q_OBJECT
public:
    using Iterator = std::map<unsigned int, DTACentroid*>::const_iterator;
    enum Mode { ShortestPaths = 0, UpdatePathCosts = 1, StartSlice = 2, RelativeGap = 3 };

    DTASPManagerThread(int index, DTASPManager* spManager, QMutex* mutex);

    void setShared(Iterator* current, Iterator* end)
    {
        this->current = current;
        this->end = end;
    }
    void setShortestPaths(unsigned int slice, bool checkEnabled, bool keepOldPaths, int treesArgument);
    void setUpdatePathCosts() { mode = UpdatePathCosts; }
    void setStartSlice(int iteration, int maxPaths, unsigned int slice, bool perVehicleType);
    void setRelativeGap(unsigned int slice, std::vector<double>* numerators,
        std::vector<double>* denominators, std::vector<char>* computed);
    int getIndex() const { return index; }

protected:
    void run() override;

private:
    DTACentroid* next();

    Iterator* current = nullptr;
    Iterator* end = nullptr;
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
