#pragma once
// What a vehicle follows to its destination: the next turning at each section, the cost, time and
// length of the rest of the way, the vehicles on it and the statistics of its trips.

#include "simlibs/dynassign/dynassign_export.h"

#include <QString>

#include <utility>
#include <vector>

class DTACentroid;
class DTASection;
class DTATurning;
class NSPPath;

struct DTAPathStatsItem
{
    unsigned int nbExitedByEntryInterval = 0;
    float sumTravelTimeByEntryInterval = 0.0f;
    float sumSquaredTravelTimeByEntryInterval = 0.0f;
    unsigned int nbExitedByExitInterval = 0;
    float sumTravelTimeByExitInterval = 0.0f;
    float sumSquaredTravelTimeByExitInterval = 0.0f;
    unsigned int nbEntered = 0;
};

class DYNASSIGN_EXPORT DTAGenericPath
{
public:
    DTAGenericPath() = default;
    DTAGenericPath(const DTAGenericPath&) = default;
    DTAGenericPath& operator=(const DTAGenericPath&) = default;
    virtual ~DTAGenericPath() = default;

    /// An index into the section's turnings, −1 destination reached, −2 no way on.
    virtual int getNextIndexCnxa(int type, DTASection* section, int position) = 0;
    virtual DTASection* getNextSectionPointer(int type, DTASection* section, int position) = 0;
    virtual DTASection* getLastSectionInPath(int type, DTASection* section, int position);
    virtual void printPath(int type, DTASection* section, int position);
    virtual bool isEqualAs(DTAGenericPath* other, int type, DTASection* section, int position);

    void incNbVehicles() { ++nbVehicles; }
    void decNbVehicles();
    void incNbVehiclesWaiting() { ++nbVehiclesWaiting; }
    void decNbVehiclesWaiting();
    unsigned int getNbVehicles() const { return nbVehicles; }
    unsigned int getNbVehiclesWaiting() const { return nbVehiclesWaiting; }
    bool isSectionInPath(int type, DTASection* section, int position, unsigned int id);

protected:
    unsigned int nbVehicles = 0;
    unsigned int nbVehiclesWaiting = 0;
};

class DYNASSIGN_EXPORT DTAPath : public DTAGenericPath
{
public:
    DTAPath(const QString& name, DTACentroid* destination, bool allowTravelTime, bool allowEstad);
    DTAPath(const DTAPath& other);
    DTAPath& operator=(const DTAPath&) = delete;
    ~DTAPath() override;

    virtual void setAllowTravelTime(bool value) { allowTravelTime = value; }
    virtual void setAllowEstad(bool value) { allowEstad = value; }
    virtual bool isHistoricalRoute() const { return false; }
    virtual bool isCalculatedSPath() const { return false; }
    virtual bool isHistoricalSPath() const { return false; }
    virtual bool isCostAvailable() const { return false; }
    virtual DTASection* getBestEntanceSection(int type, DTACentroid* origin) = 0;
    virtual bool checkCentroidDestinationReached(int type, DTASection* section) = 0;
    virtual bool checkVehicleFeasiblePath(int type, DTASection* section, int position) = 0;
    virtual DTATurning* getNextCnxaPointer(int type, DTASection* section, int position) = 0;
    virtual double getCostFromSection(int type, DTASection* section, int position, int table) = 0;
    virtual double getRealDistanceFromSection(int type, DTASection* section, int position) = 0;
    virtual double getTravelTimeFromSection(int type, DTASection* section, int position, int table) = 0;
    virtual int getNextSectionId(int type, DTASection* section, int position) = 0;
    virtual DTAPath* copy() = 0;
    virtual void initStats(unsigned int nbOrigins);
    virtual void initOriginCentroidStats(DTACentroid* origin, unsigned int intervals, unsigned int slotCount);
    virtual bool hasOriginPathStats(unsigned int originIndex) const;
    virtual void savePath(NSPPath* path, int type, bool withStatistics) = 0;
    virtual void collectExitVehicleStats(unsigned int originIndex, unsigned int entrance, int entryInterval,
        int exitInterval, int slot, double travelTime)
        = 0;
    virtual void collectEntranceVehicleStats(
        unsigned int originIndex, unsigned int entrance, int interval, int slot)
        = 0;
    virtual void clearStats(int nbOrigins, int intervals);

    const QString& getName() const { return name; }
    void setName(const QString& value) { name = value; }
    DTACentroid* getDestination() const { return destination; }
    bool getAllowTravelTime() const { return allowTravelTime; }
    bool getAllowEstad() const { return allowEstad; }
    void setNewReference(bool value);
    bool couldBeRemove() const;
    bool hasPathStats() const { return pathStats != nullptr; }
    int getNbSectionsToReachDestination(int type, DTASection* section, int position);
    void getSectionspointersToReachDestination(int type, DTASection* section, int position, DTASection** out);
    DTAPathStatsItem* getStatItem(
        unsigned int originIndex, unsigned int entrance, unsigned int interval, unsigned int slot);
    double getExperimentedTravelTime(
        DTACentroid* origin, unsigned int entrance, unsigned int intervals, unsigned int slot);
    double getRealDistanceOverlaped(DTAPath* other, int type, DTASection* section, int position,
        DTASection* otherSection, int otherPosition);
    double getCostOverlaped(DTAPath* other, int type, DTASection* section, int position,
        DTASection* otherSection, int otherPosition);

protected:
    /// Adds one trip to the by-entry record of its entry interval and the by-exit record of its exit
    /// interval.
    void recordExit(unsigned int originIndex, unsigned int entrance, int entryInterval, int exitInterval,
        int slot, double travelTime);
    void recordEntrance(unsigned int originIndex, unsigned int entrance, int interval, int slot);

    using OriginStats = std::vector<std::vector<std::vector<DTAPathStatsItem>>>;
    /// Shared by copies; freed by the path that clears it.
    struct StatsTable
    {
        std::vector<OriginStats*> origins;
    };
    std::vector<DTASection*> sectionsFrom(int type, DTASection* section, int position);
    /// The sections of this path also on the other, each with the turning into it when both paths
    /// share it; false when either path is not feasible.
    bool sharedSections(DTAPath* other, int type, DTASection* section, int position, DTASection* otherSection,
        int otherPosition, std::vector<std::pair<DTASection*, DTATurning*>>& shared, bool* sameEnd);

    QString name;
    DTACentroid* destination = nullptr;
    bool allowTravelTime = false;
    bool allowEstad = false;
    unsigned char newReferences = 0;
    StatsTable* pathStats = nullptr;
};
