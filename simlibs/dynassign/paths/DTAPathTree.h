#pragma once
// A shortest-path tree towards one destination, computed during the run; it serves every origin.

#include "simlibs/dynassign/dynassign_export.h"
#include "simlibs/dynassign/paths/DTAPath.h"

class DTAHeapTypes;

class DYNASSIGN_EXPORT DTAPathTree : public DTAPath
{
public:
    DTAPathTree(DTACentroid* destination, std::vector<DTAPath*>* pathList, int slice, int number,
        bool allowTravelTime, bool allowEstad);
    DTAPathTree(DTACentroid* destination, std::vector<DTAPath*>* pathList, const QString& name,
        bool allowTravelTime, bool allowEstad, int);
    ~DTAPathTree() override;

    int getNextIndexCnxa(int type, DTASection* section, int position) override;
    DTASection* getNextSectionPointer(int type, DTASection* section, int position) override;
    bool isEqualAs(DTAGenericPath* other, int type, DTASection* section, int position) override;
    void setAllowTravelTime(bool value) override;
    bool isCalculatedSPath() const override { return true; }
    bool isCostAvailable() const override;
    DTASection* getBestEntanceSection(int type, DTACentroid* origin) override;
    bool checkCentroidDestinationReached(int type, DTASection* section) override;
    bool checkVehicleFeasiblePath(int type, DTASection* section, int position) override;
    DTATurning* getNextCnxaPointer(int type, DTASection* section, int position) override;
    double getCostFromSection(int type, DTASection* section, int position, int table) override;
    double getRealDistanceFromSection(int type, DTASection* section, int position) override;
    double getTravelTimeFromSection(int type, DTASection* section, int position, int table) override;
    int getNextSectionId(int type, DTASection* section, int position) override;
    DTAPath* copy() override;
    void savePath(NSPPath* path, int type, bool withStatistics) override;
    void collectExitVehicleStats(unsigned int originIndex, unsigned int entrance, int entryInterval,
        int exitInterval, int slot, double travelTime) override;
    void collectEntranceVehicleStats(
        unsigned int originIndex, unsigned int entrance, int interval, int slot) override;

    void setAllowEstad(bool value, int) { DTAPath::setAllowEstad(value); }
    void assignHeap(DTAHeapTypes* value, bool owner);
    DTAHeapTypes* getHeap() const { return heap; }
    bool checkHeapOwner() const { return heapOwner; }
    void setHeapOwner(bool value) { heapOwner = value; }
    int getSlice() const { return slice; }
    void changeOwnerHeap(std::vector<DTAPath*>* list);

private:
    signed char codeAt(int type, DTASection* section) const;

    int slice = 0;
    DTAHeapTypes* heap = nullptr;
    bool heapOwner = false;
    std::vector<DTAPath*>* pathList = nullptr;
};
