#pragma once
// One stored shortest-path tree towards a destination: the next-turning code of every section, with
// its cost and, when asked, its travel time to the destination.

#include "simlibs/dynassign/dynassign_export.h"

#include <cstdint>
#include <vector>

class DTACentroid;
class DTASPManager;
class DTASection;

class DYNASSIGN_EXPORT DTAHeapTypes
{
public:
    DTAHeapTypes() = default;
    DTAHeapTypes(const DTAHeapTypes&) = delete;
    DTAHeapTypes& operator=(const DTAHeapTypes&) = delete;
    ~DTAHeapTypes() = default;

    static void initStatic(bool useStaticDistance, bool costPerType, bool useStaticTravelTime, int nbRows,
        int nbItems, int nbItemsHeap, int nbTypes);
    static void freeStatic();
    static unsigned int getNbItems() { return nbItems; }
    static unsigned int getnbTypes() { return globalNbTypes; }

    void init(int nbTypes, int connector);
    void allocateDistance();
    void allocateTravelTime();
    void deleteDistance()
    {
        distance.clear();
        distance.shrink_to_fit();
    }
    void deleteTravelTime()
    {
        travelTime.clear();
        travelTime.shrink_to_fit();
    }
    bool isCostAvailable() const { return !distance.empty(); }
    bool hasTravelTime() const { return !travelTime.empty(); }
    int getNbTypes() const { return nbTypes; }
    int getConnector() const { return connector; }

    void setItemHeapNextIndexTurning(const DTASection* section, signed char code, int type);
    signed char getItemHeapNextIndexTurning(
        const DTACentroid* centroid, const DTASection* section, int type) const;
    void setItemHeapDistance(int item, double value, int type, int row);
    double getItemHeapDistance(int item, int type, int row) const;
    void setItemHeapTravelTime(int item, double value, int type, int row);
    float getItemHeapTravelTime(int item, int type, int row) const;

    DTAHeapTypes* copy() const;
    /// Compares the next-turning codes only.
    bool operator==(const DTAHeapTypes& other) const;
    void compress();

    void recalculateCost(const DTACentroid* centroid, bool useRow, bool ownLayers, int row, bool* done,
        DTASPManager* spManager);
    void calculateTravelTime(const DTACentroid* centroid, bool* done, int row, DTASPManager* spManager);

private:
    int entryOf(const DTASection* section) const;
    float* costSlot(
        std::vector<float>& own, std::vector<std::vector<float>>& rows, int item, int type, int row);
    const float* costSlot(const std::vector<float>& own, const std::vector<std::vector<float>>& rows,
        int item, int type, int row) const;
    template <typename Local>
    void accumulate(
        int type, int row, bool travel, bool* done, DTASPManager* spManager, Local local, bool zeroOnNoPath);

    static unsigned int nbItems;
    static unsigned int nbItemsHeap;
    static std::uint8_t globalNbTypes;
    static std::vector<std::vector<float>> StaticDistance;
    static std::vector<std::vector<float>> StaticTravelTime;

    std::vector<signed char> nextTurning;
    std::vector<float> distance;
    std::uint8_t nbTypes = 0;
    signed char connector = -1;
    std::vector<float> travelTime;
};
