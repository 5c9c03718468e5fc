#pragma once
// The one simulation model of a microscopic run: the run and model parameters, the plug-in's
// callbacks, the section-id maps, the run clock and the lock of the parallel vehicle update.
// The network containers, vehicle code and statistics managers of the micro kernel attach to it.

#include "microkernel/yxkernel_export.h"

#include <QMutex>
#include <QString>

#include <map>
#include <memory>
#include <utility>
#include <vector>

class DTAManager;
class QKIError;
class SimulationState;

class YXKERNEL_EXPORT YXKModel
{
public:
    using SectionIdCallback = int (*)(int gkSectionId, int gkSegment, void* context);
    using ExternFunction = void (*)(void* context);
    using VehicleCallback = void (*)(void* context, void* vehicle);
    using SwapCallback = void (*)(void* first, void* second);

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

private:
    YXKModel();
    void resetParameters();

    std::map<int, std::pair<int, int>> gkSectionOfKernelSection;
    std::map<int, std::map<int, int>> kernelSectionsOfGKSection;
    std::vector<QString> vehicleTypeNames;
    std::unique_ptr<SimulationState> simulationState;
    std::unique_ptr<QKIError> errors;
    QMutex mutex;
};
