#pragma once
// The measuring instrument of an assignment run: per section, turning and vehicle-type slot, a
// sliding window of the latest route-choice intervals turned into flows, times, speeds, densities
// and queues on demand.

#include "simlibs/dynassign/dynassign_export.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

class DTACentroid;
class DTAPath;
class DTAPathStaManager;
class DTASection;
class DTASimulator;
class DTATurning;

/// One interval of one outgoing turning.
class DYNASSIGN_EXPORT DTATurningStats
{
public:
    DTATurningStats(int slotCount, int flags);
    void reset(int slotCount);
    void gatherStats(int slot, float sectionDistance, float turningDistance, float freeFlowTime,
        float travelTime, float fallbackTime);
    float getTime() const { return time; }
    void setTime(float value) { time = value; }

    float time = 0.0f;
    std::vector<int> flow;
    std::vector<float> travelTime;
    std::vector<float> delayTime;
    std::vector<float> speed;
    std::vector<float> stopTime;
    std::vector<int> nbStops;
};

/// One interval of the vehicles present on a section.
class DYNASSIGN_EXPORT DTAEntityStats
{
public:
    DTAEntityStats(int slotCount, int flags);
    void reset(int slotCount);
    void update(float now, int slotCount);
    void copy(const DTAEntityStats& previous, int slotCount);
    void increaseVeh(float now, int slot);
    void decreaseVeh(float now, int slot);
    void increaseStop(float now, int slot);
    void decreaseStop(float now, int slot);

    float time = 0.0f;
    std::vector<float> timeVeh;
    std::vector<int> vehicles;
    std::vector<float> density;
    std::vector<float> timeQueue;
    std::vector<float> queue;
    std::vector<int> stopped;
    std::vector<int> maxQueue;
};

/// The window of one outgoing turning, oldest record first.
class DYNASSIGN_EXPORT DTAContainerTurningStats
{
public:
    DTATurning* getpCnxa() const { return turning; }
    void setpCnxa(DTATurning* value) { turning = value; }
    void setNbIntervals(int value)
    {
        windowSize = static_cast<std::uint8_t>(std::max(1, std::min(value, 255)));
    }
    int getLastInterval() const { return inUse; }
    void reset() { inUse = 0; }
    float getFirstIniInterval() const { return inUse > 0 ? records[0]->time : 0.0f; }
    void addNewTurningStats(int slotCount, float time, int flags);
    DTATurningStats* newest() const
    {
        return inUse > 0 ? records[static_cast<size_t>(inUse - 1)].get() : nullptr;
    }
    double getFlow(float now, int slot) const;
    double getSum(std::vector<float> DTATurningStats::*field, int slot) const;
    double getSumFlowR(int slot) const;
    double getSumNbStopsR(int slot) const;

private:
    DTATurning* turning = nullptr;
    std::uint8_t windowSize = 1;
    std::vector<std::unique_ptr<DTATurningStats>> records;
    std::uint8_t inUse = 0;
};

class DYNASSIGN_EXPORT DTAContainerEntityStats
{
public:
    void setNbIntervals(int value)
    {
        windowSize = static_cast<std::uint8_t>(std::max(1, std::min(value, 255)));
    }
    void reset() { inUse = 0; }
    void addNewEntityStats(int slotCount, float time, int flags);
    DTAEntityStats* newest() const
    {
        return inUse > 0 ? records[static_cast<size_t>(inUse - 1)].get() : nullptr;
    }
    DTAEntityStats* oldest() const { return inUse > 0 ? records[0].get() : nullptr; }
    int getInUse() const { return inUse; }
    DTAEntityStats* at(int i) const { return records[static_cast<size_t>(i)].get(); }

private:
    std::uint8_t windowSize = 1;
    std::vector<std::unique_ptr<DTAEntityStats>> records;
    std::uint8_t inUse = 0;
};

class DYNASSIGN_EXPORT DTAContainerSectionStats
{
public:
    DTAContainerSectionStats(
        bool turningStatistics, bool entityStatistics, int, int, int nbTurnings, int nbIntervals);
    void addNewArcStats(int slotCount, float time, int flags);
    int getIndexofCnxa(const DTATurning* turning) const;
    DTAContainerTurningStats* getContainerTurning(int i)
    {
        return &turningContainers[static_cast<size_t>(i)];
    }
    int getNbTurnings() const { return static_cast<int>(turningContainers.size()); }
    DTAContainerEntityStats* getEntity() const { return entity.get(); }
    DTASection* getSection() const { return section; }
    void setSection(DTASection* value) { section = value; }
    void setNbIntervals(int value);
    void reset();

private:
    std::vector<DTAContainerTurningStats> turningContainers;
    std::unique_ptr<DTAContainerEntityStats> entity;
    DTASection* section = nullptr;
};

class DYNASSIGN_EXPORT DTAStatistics
{
public:
    explicit DTAStatistics(DTASimulator* simulator);
    DTAStatistics(const DTAStatistics&) = delete;
    DTAStatistics& operator=(const DTAStatistics&) = delete;
    ~DTAStatistics();

    void init(bool iterative, bool perVehicleType, int nbIntervals, int measureFlags, int nbVehicleTypes,
        bool pathStatistics);
    void setVehTypeInf(bool perVehicleType, int nbVehicleTypes);
    void setNbIntervals(int nbIntervals);
    void addNewStats(int nbVehicleTypes, float time);
    void clearOD();

    void collectTurningStats(int slot, DTASection* section, DTATurning* turning, float sectionDistance,
        float turningDistance, float freeFlowTime, float travelTime, float fallbackTime);
    void collectEntityStats(int slot, DTASection* from, DTASection* to);
    void increaseStop(int slot, DTASection* section);
    void decreaseStop(int slot, DTASection* section);
    void collectExitVehicleStats(double entryTime, double exitTime, DTAPath* path, DTACentroid* origin,
        DTASection* firstSection, int vehicleType, double travelTime);
    void collectNewTrip(DTAPath* path, DTASection* firstSection, DTACentroid* origin,
        DTACentroid* destination, int interval, int vehicleType, double time);
    void collectVehicleLinkPath(DTASection* section, DTACentroid* origin, DTACentroid* destination,
        int vehicleType, int fromInterval, int toInterval);
    bool gatherPathStats() const { return false; }
    DTAPathStaManager* getStatsManager() const { return nullptr; }

    DTAContainerSectionStats* getArcStats(int index) const;
    int getMeasuresFlags() const { return measuresFlags; }
    bool isCostPetVehType() const { return perVehicleType; }

    float getFlowS(float now, DTASection* section, int type) const;
    float getSpeedS(DTASimulator* simulator, DTASection* section, int type) const;
    float getTravelTimeS(DTASection* section, int type) const;
    float getDelayTimeS(DTASection* section, int type) const;
    float getStopTimeS(DTASection* section, int type) const;
    float getNbStopsS(DTASection* section, int type) const;
    float getDensityS(DTASection* section, int type, int slotCount) const;
    float getMeanQueueS(DTASection* section, int type, int slotCount) const;
    float getMaxQueueS(DTASection* section, int type, int slotCount) const;
    float getFlowT(float now, DTASection* section, DTATurning* turning, int type) const;
    float getSpeedT(DTASection* section, DTATurning* turning, int type) const;
    float getTravelTimeT(DTASection* section, DTATurning* turning, int type) const;
    float getDelayTimeT(DTASection* section, DTATurning* turning, int type) const;
    float getStopTimeT(DTASection* section, DTATurning* turning, int type) const;
    float getNbStopsT(DTASection* section, DTATurning* turning, int type) const;
    float getMeanQueueT(DTASection*, DTATurning*, int, int) const { return 0.0f; }
    float getMaxQueueT(DTASection*, DTATurning*, int, int) const { return 0.0f; }

private:
    struct Ratio
    {
        double sum = 0.0;
        double count = 0.0;
    };
    int slotsFor(int type, int* first) const;
    Ratio sectionRatio(const DTAContainerSectionStats* container, std::vector<float> DTATurningStats::*field,
        int type) const;
    Ratio turningRatio(const DTAContainerTurningStats* container, std::vector<float> DTATurningStats::*field,
        int type) const;
    const DTAContainerTurningStats* turningContainer(DTASection* section, DTATurning* turning) const;
    float speedOf(double sum, double count) const;
    /// Σ sums / Σ counts of a section's turnings for a gathered measure; 0 without counts.
    float sectionMean(
        DTASection* section, int flag, std::vector<float> DTATurningStats::*field, int type) const;
    float now() const;
    float entityIntegral(DTASection* section, int type, int slotCount, bool queue) const;

    DTASimulator* simulator;
    std::vector<std::unique_ptr<DTAContainerSectionStats>> sections;
    int measuresFlags = 9;
    bool perVehicleType = false;
    int nbVehicleTypes = 0;
};
