#pragma once
// The one simulation model of a microscopic run: the run and model parameters, the plug-in's
// callbacks, the section-id maps, the run clock and the lock of the parallel vehicle update.
// The network containers, vehicle code and statistics managers of the micro kernel attach to it.

#include "microkernel/behaviour/Conflicts.h"
#include "microkernel/behaviour/CriticalGapManager.h"
#include "microkernel/behaviour/EntitatsPrioContainer.h"
#include "microkernel/behaviour/LaneChangingDecisionManager.h"
#include "microkernel/behaviour/VehicleManager.h"
#include "microkernel/demand/SectionArrival.h"
#include "microkernel/demand/SourceContainer.h"
#include "microkernel/demand/centroide.h"
#include "microkernel/detection/DetectorMeasuresManager.h"
#include "microkernel/detection/detector.h"
#include "microkernel/model/vehmodal.h"
#include "microkernel/statistics/StreamManager.h"
#include "microkernel/statistics/TurningLostVeh.h"
#include "microkernel/transit/FlManager.h"
#include "microkernel/yxkernel_export.h"

#include <QMutex>
#include <QString>

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class AMTSuperBlock;
class GITList;
class ClosedLanes;
class PoolSet;
class QKALaneType;
class QKASection;
class YXKLaneType;
class SectionGroupItem;
class QKATurning;
class DTAManager;
class EstadManager;
class QKIError;
class SimulationState;
class StatisticsRecords;
class VirtualEntranceQueue;
class YXDBConnection;
class YXKPublicTransport;
class YXKSection;
struct enti;
struct nodo;

class YXKERNEL_EXPORT YXKModel
{
public:
    using SectionIdCallback = int (*)(int gkSectionId, int gkSegment, void* context);
    using ExternFunction = void (*)(void* context);
    using VehicleCallback = void (*)(void* context, void* vehicle);
    using SwapCallback = void (*)(void* first, void* second);
    using TurningsCallback = void (*)(
        int gkSectionId, int part, std::vector<QKATurning*>& turnings, bool leaving, void* context);
    using EntitiesCallback = void (*)(int gkSectionId, int part, int* firstEntry, int* lastEntry,
        int* firstExit, int* lastExit, void* context);

    /// The model, created on the first call; the first creation is safe from several threads.
    static YXKModel* getModel();
    static void deleteModel();

    YXKModel(const YXKModel&) = delete;
    YXKModel& operator=(const YXKModel&) = delete;
    ~YXKModel();

    /// Clears the network, the run's records and the parameters back to their defaults.
    void initModel();
    /// Between iterations: clears the network; parameters, vehicle types and callbacks survive.
    void Reset();

    // The lock of the parallel vehicle update: effective only with more than one thread.
    void lock();
    void unlock();

    int ReadSections();
    int GetFirstVemoraSegmentForGKSectionSegment(int gkSectionId, int gkSegment) const;
    int GetLastVemoraSegmentForGKSectionSegment(int gkSectionId, int gkSegment) const;
    /// (GK section id, GK segment) of a kernel section; an unknown id is remembered as (0, 0).
    std::pair<int, int> getGKSectionFromVemoraId(int id);
    void addSectionIds(int kernelId, int gkSectionId, int gkSegment);
    /// The kernel id of a GK section's part; 0, remembered, when none was recorded.
    int getTulvexSectionId(int gkSectionId, int part);
    /// The kernel section id of a GK section's segment (−1: the last one); −1 when none.
    int GetVemoraSectionIdFromVRX(int gkSectionId, int gkSegment) const;
    /// Vehicle types are numbered from 1.
    void setVehicleTypeNames(const std::vector<QString>& names);
    QString GetNameVehType(int type) const;
    /// True when the time lies more than 0.01 s after the clock.
    bool IsUpdated(double time) const;
    /// Takes the run's clock; the model owns it.
    void setSimulationState(SimulationState* state);
    SimulationState* getSimulationState() const { return simulationState.get(); }
    QKIError* getErrors() const { return errors.get(); }
    /// Deletes the run's clock: the state queries answer their defaults again.
    void DeleteSimulationState();

    void SetConstantAssignmentSeed(bool value) { constantAssignmentSeed = value; }
    bool IsConstantAssignmentSeed() const { return constantAssignmentSeed; }
    void SetSimulationWithOD(bool value) { simulationWithOD = value; }
    void setHybridMode(bool value) { hybridMode = value; }
    bool getHybridMode() const { return hybridMode; }
    void SetWorldCoordinates(double a, double b, double c, double d, double e, double f);
    void GetWorldCoordinates(double* a, double* b, double* c, double* d, double* e, double* f) const;
    void setInterChangeHybridVehsCallback(SwapCallback callback) { interchangeHybridVehsCallback = callback; }
    void intercanviaHybridVehs(void* first, void* second);
    /// Deletes the queues of the three entrance-queue maps.
    void ClearVirtualEntranceQueue();

    EstadManager* GetEstadManager() const { return statistics.get(); }
    /// The statistics records of the run: partial and run lists of every gathered object.
    StatisticsRecords* GetStatisticsRecords() const { return statisticsRecords.get(); }
    ClosedLanes* GetClosedLanes() const { return closedLanes.get(); }
    YXKPublicTransport* GetPublicTransport() const { return publicTransport.get(); }
    /// The pool of entity records; remade by every initialisation.
    PoolSet* GetEntityPool() const { return poolSet.get(); }
    void SetPublicTransport(YXKPublicTransport* transport);
    EntitatsPrioContainer& GetInfEntitatsGiveway() { return givewayEntities; }

    /// Applies the lane changes kept pending during the step, in order, and empties the list.
    void ApplyAllLCH();
    bool HasSection(int id) const { return sections.count(id) != 0; }
    YXKSection* GetSection(int id) const;
    /// The section at a position in ascending id order, from a cache filled on first use and
    /// kept until the network is cleared; null outside 0 … n − 1.
    YXKSection* GetSectionbyPosition(int position);
    /// The same over the sections that end a road section (plain sections and last parts).
    YXKSection* GetSectionVRXbyPosition(int position);
    /// The road-section id of the section with that external id (a later id wins); −1 when none.
    int GetSectionByExternalId(const QString& externalId);
    /// The section of a road section's segment (−1: the last one); null when none.
    YXKSection* GetVemoraSectionFromVRX(int gkSectionId, int gkSegment);
    /// The section the plug-in's callback names for a road section's segment; null without it.
    YXKSection* GetVemoraSectionForGKSectionGKSegment(int gkSectionId, int gkSegment);
    /// Builds the section of an input record with its laterals and lane entities and records
    /// its ids; the code of a refused record (nothing kept), else 0.
    int Add(QKASection* input);
    double GetCapacitatMaxSect() const { return capacitatMaxSect; }
    /// Links the parts of every group, connects and measures their lanes, then drops the group
    /// records; 0 or the code of a failed link.
    int CompleteSectionGroups();
    /// Completes the sections once all are added: group links, connections (exits tied to
    /// theirs), previous connections (not in O/D runs), group lanes. Codes are thrown.
    void endAddingSections();
    /// Keeps a copy of a leaving turning under (origin, destination) for the priority pass.
    void KeepTurningCopy(const QKATurning& turning);
    QKATurning* GetTurningCopy(int origin, int destination) const;
    /// The connections of every junction's turnings learn whom they give way to, one task per
    /// junction; the turning copies are dropped afterwards. 0, or 1002 when a list could not be
    /// allocated.
    int ObtenerQKAPrioritatsNodes();
    /// The model's lane type of an input lane type, made with its reserved classes on first use.
    YXKLaneType* GetLaneType(const QKALaneType& input);
    /// The reservations of every lane type and section for the vehicle types 1 … n.
    void CompleteLaneTypesInformation(int vehicleTypes);
    /// The capacity of every connection; the largest is kept.
    int CalculateCapacityAllCnxa(int mode);
    /// Every section creates its shadow entities, then every section connects them (both in id
    /// order); false when the memory runs out.
    bool ConnectEntitatsShadow();
    double GetCapacitatMaxTurn() const { return capacitatMaxTurn; }
    /// The blocks of the parallel update (two threads or more): made from the network's sections
    /// and nodes and its entity array; `Free_AMTBlock` drops them.
    void Init_AMTBlock();
    void Free_AMTBlock();
    AMTSuperBlock* GetSuperBlock() const { return superBlock.get(); }
    /// Takes the junction; false (nothing kept) when its id is present already.
    bool AddNode(std::unique_ptr<nodo> junction);
    nodo* GetNode(int id) const;
    const std::map<int, std::unique_ptr<nodo>>& GetNodes() const { return nodes; }
    int GetNbSectionsNoPolySections() const { return sectionsNoPolySections; }
    int GetNbGroupsPolySections() const { return groupsPolySections; }
    /// The random streams of the sections in id order, and of the centroids in their order.
    std::vector<int*> sectionSeedStreams() const;
    std::vector<int*> centroidSeedStreams() const;

    // Plug-in callbacks.
    SectionIdCallback sectionIdCallback = nullptr;
    void* sectionIdContext = nullptr;
    SectionIdCallback firstSegmentCallback = nullptr;
    void* firstSegmentContext = nullptr;
    SectionIdCallback lastSegmentCallback = nullptr;
    void* lastSegmentContext = nullptr;
    void (*turningPrioritiesCallback)(void* context, void* turning) = nullptr;
    ExternFunction detectorExternFunction = nullptr;
    void* detectorExternContext = nullptr;
    ExternFunction nodeExternFunction = nullptr;
    void* nodeExternContext = nullptr;
    ExternFunction sectionExternFunction = nullptr;
    void* sectionExternContext = nullptr;
    TurningsCallback turningExternFunction = nullptr;
    void* turningExternContext = nullptr;
    EntitiesCallback entitiesExternFunction = nullptr;
    void* entitiesExternContext = nullptr;

    // Sizes and names.
    int blockCount = 0;
    int junctionCount = 0;
    int vehicleClassCount = 0;
    int vehicleTypeCount = 0;
    int nonPTVehicleTypeCount = 0;
    QString networkName;
    QString networkPath;
    QString stateDemandName;
    QString odDemandName;

    // Model parameters.
    double simulationStep = 0.0;
    double reactionTimeAtStop = 0.0;
    double reactionTimeAtTrafficLight = 0.0;
    double runTimeValue = 0.0;
    int runInt = 0;
    int maxReactionTimeVariation = 0;
    int lookAheadTurnings = 5;
    bool lookAheadEnabled = true;
    int parameterInt = 0;
    double queueUpSpeed = 1.0;
    double queueLeavingSpeed = 4.0;
    int carFollowingModel = 41;
    bool modelFlag = false;
    int updateAlgorithm = 0;
    bool considerOwnStateAsRealTime = false;
    bool ignoreOverlapping = false;
    int randomSeed = 0;
    int derivedSeed = 0;
    int trafficOptions[6] = { 0, 0, 0, 0, 0, 0 };
    int roadSide = 0;
    int metricUnits = 0;
    int odMatrixOption = 0;
    int pollutionSwitches[2] = { 0, 0 };
    int virtualQueueCounter = 0;
    double behaviourConstants[5] = { 1.0, -3.0, -6.0, 17.0, 4.0 };

    // Parallel update.
    int threadCount = 0;
    int blockSize = 10;
    double stopFactor = 1.1;
    bool stopFlag = true;

    // Vehicle notifications of the micro plug-in.
    VehicleCallback vehicleCreatedCallback = nullptr;
    void* vehicleCreatedContext = nullptr;
    VehicleCallback vehicleDeletedCallback = nullptr;
    void* vehicleDeletedContext = nullptr;
    VehicleCallback vehicleEnteringCallback = nullptr;
    void* vehicleEnteringContext = nullptr;
    SwapCallback vehicleSwapCallback = nullptr;

    void* pluginContext = nullptr;
    DTAManager* assignmentManager = nullptr;
    /// The API extensions loaded for the run, in load order (YXExtension items); made on first load.
    GITList* extensions = nullptr;

    // Run times: texts "HH:MM:SS" in fixed buffers, times of day and durations in seconds.
    char dateText[12] = {};
    char startTimeText[12] = {};
    char warmUpText[16] = {};
    double endTimeOfDay = 0.0;
    double warmUpDuration = 0.0;
    int replicationId = 0;
    int runSeed = 0;

    // Detection.
    char detectionIntervalText[12] = "00:00:00";
    bool detectionOutput = false;
    /// The run's results output connection; null while output is off.
    YXDBConnection* outputConnection = nullptr;
    unsigned char detectionOption = 0;
    double nextDetectionTime = 0.0;
    int closedDetectionIntervals = 0;
    bool hasDetectors = false;
    /// Interval detection runs: an interval other than "00:00:00" and detectors in the model.
    bool detectionOn = false;
    double detectionIntervalSeconds = 0.0;
    DetectorRegistry detectors;
    /// Vehicles that left the network in the step; freed after the step's detection.
    std::vector<veh*> exitedVehicles;

    // Settings of the behaviour that the model parameters carry.
    int applyTwoLanes = 0;
    int twoLanesVehicles = 0;
    double twoLanesMaxDistance = 0.0;
    double twoLanesMaxSpeedDifference = 0.0;
    double twoLanesMaxSpeedDifferenceRamps = 0.0;
    bool considerMinimumHeadway = false;
    double overtakeThreshold = 0.0;
    double recoverThreshold = 0.0;
    int onRampModel = 0;
    bool laneChangingNGSIM = false;
    double nosingMinLevel1 = 0.0;
    double nosingMinLevel2 = 0.0;

    // Demand.
    std::vector<double> sliceStarts;
    /// The arrivals of the traffic-state demand, by ascending time.
    std::vector<SectionArrival> sectionArrivals;
    int lastVehicleId = 0;

    // Managers.
    VehicleManager vehicleManager;
    StreamManager streamManager;
    SourceContainer sourceContainer;
    /// The O/D demand's centroids by id, and the sources built from them for a run.
    std::map<int, std::unique_ptr<centroide>> centroids;
    std::vector<std::unique_ptr<source>> sources;
    CriticalGapManager criticalGaps;
    LaneChangingDecisionManager laneChangeDecisions;
    DetectorMeasuresManager detectorMeasures;
    FlManager fleets;
    TurningLostVeh lostVehicles;
    /// The conflicts of the junctions; their zones belong to the entities.
    std::vector<std::unique_ptr<confe>> conflicts;
    std::map<int, std::unique_ptr<VirtualEntranceQueue>> vehicleQueues;
    std::map<int, std::unique_ptr<VirtualEntranceQueue>> ptVehicleQueues;
    std::map<int, std::unique_ptr<VirtualEntranceQueue>> fleetVehicleQueues;
    /// (origin, destination) of the turnings closed by actions.
    std::set<std::pair<int, int>> closedTurnings;
    /// External ids of the registered controllers: SCATS, UTOPIA, VS-PLUS, SCOOT, ETRA.
    std::map<int, int> controllerMaps[5];

    // The simulation entities: the junction entities first, then the section entities, and the
    // order in which the leader information is refreshed.
    std::vector<enti*> entities;
    int junctionEntityCount = 0;
    std::vector<enti*> leaderInfoOrder;
    /// Vehicle-class names: entry 0 stays empty, classes are numbered from 1.
    std::vector<QString> vehicleClassNames;
    /// Per class (from 1), one byte per vehicle type (from 1): the type belongs to the class.
    std::vector<std::vector<std::uint8_t>> vehicleClassMembership;
    /// The vehicle-type table, indexed from 1; entry 0 is a spare.
    std::vector<vehmodal> vehicleTypes;
    int nodeCounter = 0;
    /// A code a section or junction builder left for the network build to fail with (0 none).
    int pendingBuildError = 0;
    /// The simulation sections by kernel id (the network build fills it).
    std::map<int, YXKSection*> sections;

private:
    YXKModel();
    void resetParameters();
    void clearSections();

    std::map<int, std::pair<int, int>> gkSectionOfKernelSection;
    std::map<int, std::map<int, int>> kernelSectionsOfGKSection;
    std::vector<QString> vehicleTypeNames;
    std::unique_ptr<SimulationState> simulationState;
    std::unique_ptr<QKIError> errors;
    std::unique_ptr<EstadManager> statistics;
    std::unique_ptr<StatisticsRecords> statisticsRecords;
    std::unique_ptr<ClosedLanes> closedLanes;
    std::unique_ptr<YXKPublicTransport> publicTransport;
    std::unique_ptr<PoolSet> poolSet;
    std::map<YXKSection*, QKASection*> inputSectionOf;
    std::vector<YXKSection*> sectionsByPosition;
    std::vector<YXKSection*> vrxSectionsByPosition;
    std::map<QString, int> sectionIdByExternalId;
    double capacitatMaxSect = 0.0;
    int sectionsNoPolySections = 0;
    int groupsPolySections = 0;
    std::map<int, std::unique_ptr<SectionGroupItem>> sectionGroupItems;
    std::map<std::pair<int, int>, std::unique_ptr<QKATurning>> turningCopies;
    std::map<int, std::unique_ptr<nodo>> nodes;
    double capacitatMaxTurn = 0.0;
    std::unique_ptr<AMTSuperBlock> superBlock;
    std::map<int, std::unique_ptr<YXKLaneType>> laneTypes;
    EntitatsPrioContainer givewayEntities;
    bool constantAssignmentSeed = false;
    bool simulationWithOD = false;
    bool hybridMode = false;
    SwapCallback interchangeHybridVehsCallback = nullptr;
    double worldCoordinates[6] = { 0, 0, 0, 0, 0, 0 };
    QMutex mutex;
};
