#pragma once
// The path sets of one destination kept across intervals: the paths of a path-assignment results
// file and the per-interval paths of an iterative assignment. One-shot runs that read no results
// file keep it empty, and every operation then answers "no path".

#include "simlibs/dynassign/dynassign_export.h"

class DTACentroid;
class DTAPath;
class DTASPManager;
class DTASection;
class DTATrafficDemand;
class NSPForest;

class DYNASSIGN_EXPORT DTAHSPTContainer
{
public:
    DTAHSPTContainer() = default;
    DTAHSPTContainer(const DTAHSPTContainer&) = delete;
    DTAHSPTContainer& operator=(const DTAHSPTContainer&) = delete;

    void initStructureAssignment(DTATrafficDemand*, DTACentroid*, unsigned int, int, bool, int) { }
    void read(const NSPForest&, DTACentroid*, DTASPManager*) { }
    bool isCorrect() const { return true; }
    void clear() { }
    DTAPath* getFirstPath(unsigned int, unsigned int) const { return nullptr; }
    DTAPath* getHistoricalFirstPath(unsigned int, unsigned int) const { return nullptr; }
    DTAPath* getLastPath(unsigned int, unsigned int) const { return nullptr; }
    void startSlice(int, int, DTACentroid*, unsigned int, bool) { }
    void rgapCalculation(unsigned int, double&, double&, bool&) { }
    bool numberPathsCompleted(int, int) const { return false; }
    unsigned int getTotalNumberPaths() const { return 0; }
    void updateHistoricalCost(DTACentroid*, unsigned int, int, bool*, DTASPManager*) { }
    void updateIterativeCostAndTravelTime(DTACentroid*, unsigned int, int, bool*, DTASPManager*) { }
    bool choiceHistoricalSPtoFollow(
        DTACentroid*, int, unsigned int, int, double, int, DTAPath** path, DTASection**) const
    {
        *path = nullptr;
        return false;
    }
    bool choiceHistoricalAssignmentSPtoFollow(
        DTACentroid*, int, int, double, int, DTAPath** path, DTASection**, double, bool) const
    {
        *path = nullptr;
        return false;
    }
    /// 0 results of a dynamic assignment, 1 of a static one.
    int historicalContainerType = 0;
};
