#pragma once
// The single object of the dynamic assignment kernel: it owns the assignment network, parameters,
// shortest-path engine, statistics, route-choice functions, cost functions and worker pool of a
// run, and serves one simulator engine at a time.

#include "simlibs/dynassign/dynassign_export.h"
#include "simlibs/dynassign/manager/DTADescription.h"
#include "simlibs/dynassign/network/DTANetwork.h"

#include "kernel/demand/GKFunctionInternal.h"

#include <QMutex>
#include <QObject>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class DTACentroid;
class DTAHistoricalCostManager;
class DTAPath;
class DTARouteChoiceFunction;
class DTASPManager;
class DTASPManagerThread;
class DTASection;
class DTASimulator;
class DTAStatistics;
class DTATurning;
class DTATurningCost;
class DTATurningCostGenericFunction;
class DTATurningCostModelItem;
class GKFunctionCost;
class NSPForest;

class DYNASSIGN_EXPORT DTAManager : public QObject
{
    Q_OBJECT
public:
    enum ForestPathType { PathsOnly = 0, StatisticsOnly = 1, PathsAndStatistics = 2 };

    /// Created on the first call; the first creation is safe from several threads.
    static DTAManager& getManager();
    static DTAManager* getManagerWithoutCreate();
    /// Clears and re-initialises the manager unless a run is in progress.
    static void clearManager();

    ~DTAManager() override;

    void init();
    void clear();

    void setSimulator(DTASimulator* simulator);
    void setSimulatorOnly(DTASimulator* value) { simulator = value; }
    void setIsIterativeProcess(bool value) { iterativeProcess = value; }
    void enablePathStats(bool value) { pathStats = value; }
    void setAsRepeatingLastIteration() { repeatingLastIteration = true; }
    void setFinishSimulation() { isSimulating = false; }
    void setRouteBased(bool value) { routeBased = value; }
    void setNumThreads(unsigned int n) { description.nbThreadsPaths = static_cast<int>(n); }

    // A run (one-shot or an iteration of an equilibrium).
    void initOD(unsigned int iteration, bool storeTravelTimes);
    void manage(double time, bool stationary);
    void manageEndTransitory(double time);
    void startSlice(unsigned int iteration, unsigned int maxPaths, unsigned int slice, bool perVehicleType);
    double getRGAP(unsigned int slice, unsigned int iteration) const;
    double getMeanRGAP(unsigned int iteration) const;
    double getMaxRGAP(unsigned int iteration) const;
    unsigned int getTotalPathsInDUE() const;
    unsigned int calculateNumberSlices(unsigned int* stationarySlices) const;
    int getSliceRCStationary(double time) const;
    int getSliceDetection(double time) const;

    // Cost functions.
    void addTurningCostFunctions(bool noReservedLanes);
    DTATurningCost* getTurningCostFromGKFunctionCost(GKFunctionCost* function, bool initial);

    // Route choice.
    void addRouteChoiceFunctionDefault();
    void addRouteChoiceFunctionSystem(DTARouteChoiceFunction* function);

    // Statistics hooks of the simulators.
    void collectTurningStats(DTASection* section, int turningIndex, int slot, double sectionDistance,
        double turningDistance, double freeFlowTime, double travelTime, double fallbackTime);
    void collectSectionStats(int slot, DTASection* from, DTASection* to);
    void collectVehicleLinkPath(DTASection* section, DTACentroid* origin, DTACentroid* destination, int slot,
        double entryTime, double exitTime);
    void collectNewTrip(DTAPath* path, DTASection* first, DTACentroid* origin, DTACentroid* destination,
        double time, int vehicleType);

    void reportPathError(DTACentroid* origin, DTACentroid* destination, int vehicleType) const;
    void reportError(const QString& text) const;

    QString getSliceName(int slice) const;
    std::uint64_t getParallelTicks() const { return parallelTicks; }
    static float getProcessMemory();
    double getNextRandom();

    /// Writes the paths of the run to a path forest when the replication asks for it; a stand-in
    /// for the scenario's input data gives the flags and the file path.
    void savePathsIfNecessary(bool savePaths, bool keepInMemory, const QString& filePath,
        unsigned int replicationId, NSPForest** kept) const;
    void savePaths(NSPForest& forest, ForestPathType type) const;

    // Statistic values of the cost-function language (latest interval).
    static double getSectionStaFlow(void* section);
    static double getSectionStaTravelT(void* section);
    static double getTurnStaFlow(void* section, void* turning);
    static double getTurnStaTravelT(void* section, void* turning);
    static double getSectionStaTravelTVT(void* section, int vehicleType);
    static double getTurnStaTravelTVT(void* section, void* turning, int vehicleType);
    // The other statistic values (latest interval); slot −1 is every vehicle type.
    static double getSectionStaDensity(void* section);
    static double getSectionStaSpeed(void* section);
    static double getSectionStaDelayT(void* section);
    static double getSectionStaStopT(void* section);
    static double getSectionStaNbStopVeh(void* section);
    static double getSectionStaQueueLMean(void* section);
    static double getSectionStaQueueLMax(void* section);
    static double getSectionStaFlowVT(void* section, int vehicleType);
    static double getSectionStaDensityVT(void* section, int vehicleType);
    static double getSectionStaSpeedVT(void* section, int vehicleType);
    static double getSectionStaDelayTVT(void* section, int vehicleType);
    static double getSectionStaStopTVT(void* section, int vehicleType);
    static double getSectionStaNbStopVehVT(void* section, int vehicleType);
    static double getSectionStaQueueLMeanVT(void* section, int vehicleType);
    static double getSectionStaQueueLMaxVT(void* section, int vehicleType);
    static double getTurnStaSpeed(void* section, void* turning);
    static double getTurnStaDelayT(void* section, void* turning);
    static double getTurnStaStopT(void* section, void* turning);
    static double getTurnStaNbStopVeh(void* section, void* turning);
    static double getTurnStaQueueLMean(void* section, void* turning);
    static double getTurnStaQueueLMax(void* section, void* turning);
    static double getTurnStaFlowVT(void* section, void* turning, int vehicleType);
    static double getTurnStaSpeedVT(void* section, void* turning, int vehicleType);
    static double getTurnStaDelayTVT(void* section, void* turning, int vehicleType);
    static double getTurnStaStopTVT(void* section, void* turning, int vehicleType);
    static double getTurnStaNbStopVehVT(void* section, void* turning, int vehicleType);
    static double getTurnStaQueueLMeanVT(void* section, void* turning, int vehicleType);
    static double getTurnStaQueueLMaxVT(void* section, void* turning, int vehicleType);
    /// Kernel section and turning: the DTA turning's travel time and flow.
    static double getGKTurnStaTravelT(void* section, void* turning);
    static double getGKTurnStaFlow(void* section, void* turning);
    static double getTurnStaInitialCost(void* section, void* turning);
    static double getTurnInitialDefaultCost(void* section, void* turning);
    static double getTurnDynamicDefaultCost(void* section, void* turning);
    static double getTurnStaInitialCostVT(void* section, void* turning, int vehicleType);
    static double getTurnInitialDefaultCostVT(void* section, void* turning, int vehicleType);
    static double getTurnDynamicDefaultCostVT(void* section, void* turning, int vehicleType);
    static double getTurnPastCost(void* section, void* turning, int offset);
    static double getTurnPastCostVT(void* section, void* turning, int vehicleType, int offset);
    static double getCapacityWeigthValue();
    static double getSectUserDefinedCostValue();

    /// One name of the cost-function language with its code and the value function behind it.
    struct KernelFunction
    {
        const char* name;
        int code;
        GKFunctionInternal::Implementation implementation;
    };
    /// Gives the language its value functions; the names are process-wide, registering one again
    /// replaces it.
    static void installKernelFunctions(const KernelFunction* functions, std::size_t count);

    // Route-choice values of a user route-choice function: origin, its list of alternatives
    // (std::list<DTAPossiblePath>), the current section, then alternative i and the numbers below.
    static double getSPCurrentCost(void* origin, void* alternatives, void* section, int i, int vehicleType);
    static double getSPCurrentTravelTime(
        void* origin, void* alternatives, void* section, int i, int vehicleType);
    static double getSPDistance(void* origin, void* alternatives, void* section, int i, int vehicleType);
    static double getSPExperimentedTravelTime(
        void* origin, void* alternatives, void* section, int i, int vehicleType);
    static double getSPCommonDist(
        void* origin, void* alternatives, void* section, int i, int j, int vehicleType);
    static double getSPCommonCost(
        void* origin, void* alternatives, void* section, int i, int j, int vehicleType);
    static double getSPHistoricalCost(
        void* origin, void* alternatives, void* section, int i, int vehicleType, int offset);

    DTADescription& getDescription() { return description; }
    const DTADescription& getDescription() const { return description; }
    const DTANetwork& getNetwork() const { return network; }
    DTASimulator* getSimulator() const { return simulator; }
    DTASPManager* getSPManager() const { return spManager; }
    DTAStatistics* getStats() const { return stats; }
    DTAHistoricalCostManager* getHistoricalCostManager() const { return historicalCostManager; }
    bool isRouteBased() const { return routeBased; }
    bool getIsCostPerVehicleType() const { return costPerVehicleType; }
    bool getIsIterativeProcess() const { return iterativeProcess; }
    bool getIsSimulating() const { return isSimulating; }
    bool isRepeatingLastIteration() const { return repeatingLastIteration; }
    bool getPathStatsEnabled() const { return pathStats; }
    bool vehTypeDistinctionInitialTurningCost() const { return vtDistinctionInitialTurningCost; }
    bool vehTypeDistinctionCurrentTurningCost() const { return vtDistinctionCurrentTurningCost; }
    unsigned int getCurrentSliceRC() const { return currentSliceRC; }
    unsigned int getCurrentSliceRCStationary() const { return currentSliceRCStationary; }
    unsigned int getNbIntervalsRC() const { return nbIntervalsRC; }
    unsigned int getNbIntervalsRCStationary() const { return nbIntervalsRCStationary; }
    unsigned int getCurrentIter() const { return currentIter; }
    /// How many iterations a DUE waits between recomputations, from the experiment.
    void readRecomputationPace(unsigned int iteration);
    int getIterationsWithoutCalculation() const { return iterationsWithoutCalculation; }
    bool isIncrementalCalculation() const { return incrementalCalculation; }
    const std::vector<std::vector<double>>& getRGAP() const { return rgap; }
    double getMSATime() const { return msaTime; }
    double getSPTime() const { return spTime; }
    double getRGAPTime() const { return rgapTime; }
    int getMeasuresFlags() const { return measuresFlags; }
    double getNextRCTime() const { return nextRCTime; }

signals:
    void newSliceCalculated(unsigned int slice);
    void beginClear();
    void clearDone();

private:
    DTAManager();

    void addCostFunction(GKFunctionCost* function, double (*noVT)(DTASection*, DTATurning*),
        double (*withVT)(DTASection*, DTATurning*, int), DTATurning* turning, unsigned int slot,
        bool noReservedLanes);
    DTATurningCostGenericFunction* addGenericTurningCostFunctionParsedNoVT(GKFunctionCost* function);
    DTATurningCostGenericFunction* addGenericTurningCostFunctionParsedVT(GKFunctionCost* function);
    DTATurningCostGenericFunction* addGenericTurningCostFunctionNoVT(
        double (*function)(DTASection*, DTATurning*));
    DTATurningCostGenericFunction* addGenericTurningCostFunctionVT(
        double (*function)(DTASection*, DTATurning*, int));
    DTATurningCostGenericFunction* sharedFunction(
        const void* key, const std::function<void(DTATurningCostModelItem&)>& make);
    void setKernelFunctions(GKFunctionCost* function);

    void calculateKSP(int k);
    void networkLoading();
    void inputTrafficODPair(DTACentroid* origin, DTACentroid* destination, int vehicleType);
    void walkPath(DTAPath* path, DTASection* section, int vehicleType, double volume);
    void updatePathCosts();
    void rgapCalculation(unsigned int iteration, unsigned int slice);
    bool calculatedSPAllowed() const;
    void setConsideredCostAsInitialCost();
    void setConsideredCostAsKSPInitialCost();
    void setConsideredCostAsDynamicCost();
    void updateConsideredCost();
    void calculateSPAndCount(bool spFlag, bool keepOldPaths, int kIndex);
    /// Runs one worker mode over the destination centroids, serially with one thread.
    void runOnDestinations(const std::function<void(DTASPManagerThread*)>& configure,
        const std::function<void(DTACentroid*)>& serial);

    bool isSimulating = false;
    int seed = 1234;
    DTASimulator* simulator = nullptr;
    DTANetwork network;
    DTASPManager* spManager = nullptr;
    DTADescription description;
    DTAStatistics* stats = nullptr;
    DTAHistoricalCostManager* historicalCostManager = nullptr;
    double nextRCTime = 0.0;
    std::uint16_t measuresFlags = 0;
    bool costPerVehicleType = true;
    bool iterativeProcess = false;
    bool repeatingLastIteration = false;
    int iterationsSinceSP = 1;
    int iterationsWithoutCalculation = 1;
    bool incrementalCalculation = false;
    bool vtDistinctionCurrentTurningCost = false;
    bool vtDistinctionInitialTurningCost = false;
    bool routeChoiceUsesPastCosts = false;
    bool costFunctionsUsePastCosts = false;
    unsigned int currentSliceRC = 0;
    unsigned int currentSliceRCStationary = 0;
    unsigned int nbIntervalsRC = 0;
    unsigned int nbIntervalsRCStationary = 0;
    unsigned int currentIter = 0;
    double simulationDuration = 0.0;
    double msaTime = 0.0;
    double spTime = 0.0;
    double rgapTime = 0.0;
    std::uint64_t parallelTicks = 0;
    std::vector<DTARouteChoiceFunction*> routeChoiceFunctions;
    std::map<const void*, std::unique_ptr<DTATurningCostModelItem>> turningCostModelItems;
    bool pathStats = true;
    std::vector<std::vector<double>> rgap;
    bool routeBased = true;
};
