#pragma once
// The one object through which a simulator drives signal control: it owns the control network, the
// plan set and the error store, and holds the callbacks through which control acts on the
// simulation. Every class of the library reaches the simulator through the wrappers below.

#include "simlibs/signalplans/facade/CtrlError.h"
#include "simlibs/signalplans/signalplans_export.h"

#include <QString>
#include <QVector>

#include <vector>

class ActuatedControlNode;
class BusPreemptionNode;
class ControlRing;
class CtrlActuatedPhase;
class CtrlNetwork;
class CtrlPhase;
class GKNode;
class GKSection;
class GKTurning;
class SetControlPlan;
struct CtrlNodeInput;

class SIGNALPLANS_EXPORT CInterface
{
public:
    // Callbacks: the first argument is always the context the facade passes.
    typedef void (*NotifyJunction)(void* context, int junctionId);
    typedef void* (*GetArcCB)(void* ext, int sectionId);
    typedef int (*GetAnguloGiroCB)(void* ext, int sectionId, int nextSectionId);
    typedef void (*GetDistancesEntityCB)(void* ext, int sectionId, int entity, double* start, double* end);
    typedef void (*GetMeteringDistanceInEntityCB)(
        void* ext, int sectionId, int entity, double position, double* result);
    typedef bool (*SetupRangeLanesCB)(
        void* ext, int sectionId, int* first1, int* last1, int* first2, int* last2);
    typedef void (*SetToGreenCB)(void* sim, void* stopHandle, int count, int* destinations);
    typedef void* (*SetToRedCB)(void* sim, void* ext, void* section, int lane, double distance, int type,
        int count, int* destinations, int flag, double length);
    typedef void (*SetToGreenbyTurningCB)(void* sim, void* turning, int origin, int destination);
    typedef void (*SetToRedbyTurningCB)(void* sim, void* ext, void* turning, int origin, int destination);
    typedef int (*GetSimulatorIdCB)(void* conn, GKSection* section, int part);
    typedef double (*GetDoubleCB)(void* context);
    typedef int (*GetNbVehiclesCrossSemCB)(void* sim, void* stop, int lane, double time);
    typedef void* (*GetNextVehCB)(void* sim, void* vehicle, bool first, double& distance);
    typedef void* (*PutVehSemNextVehicleCB)(
        void* sim, void* vehicle, void* stop, double a, double b, int c, double d);
    typedef double (*GetVehDoubleCB)(void* sim, void* vehicle);
    typedef int (*GetVehTypeCB)(void* sim, void* vehicle);
    typedef int (*GetSectionNbPartsCB)(void* conn, GKSection* section);
    typedef void (*DetectorCB)(void* context, int detectorId);
    typedef int (*DetectorIntCB)(void* context, int detectorId);
    typedef double (*DetectorDoubleCB)(void* context, int detectorId);
    typedef std::vector<int>* (*DetectorLinesCB)(void* conn, int detectorId);
    typedef void (*RemoveAllDetectorsCB)(void* sim);
    typedef void* (*GetSimulationTurningCB)(
        void* sim, int nodeId, int originSectionId, int destinationSectionId);
    typedef void (*SetMeteringStatusCB)(void* sim, void* metering, int status);

    /// The singleton, created on first call.
    static CInterface* createCInterface();
    /// The singleton, or null.
    static CInterface* getCInterface();
    /// Unloads the control and destroys the singleton.
    static void deleteCInterface();

    CInterface(const CInterface&) = delete;
    CInterface& operator=(const CInterface&) = delete;

    // Configuration.
    void setTolerance(double value) { tolerance = value; }
    double getTolerance() const { return tolerance; }
    void setLongVehSem(double value) { longVehSem = value; }
    double getLongVehSem() const { return longVehSem; }
    void SetChangeSGbyTurning(bool value) { changeSGbyTurning = value; }
    bool isChangeSGbyTurning() const { return changeSGbyTurning; }
    void SetChangeSGbyEntity(bool value) { changeSGbyEntity = value; }
    bool isChangeSGbyEntity() const { return changeSGbyEntity; }
    void setHybridMode(bool value) { hybridMode = value; }
    bool getHybridMode() const { return hybridMode; }
    void CISetShowErrors(bool value) { showErrors = value; }
    void setExternalModel(void* value) { externalModel = value; }
    void setSimulator(void* value) { simulator = value; }
    void setConnection(void* value) { connection = value; }

    // Notifications.
    void SetNewControlPlanForControlJunctionCallback(NotifyJunction function, void* context);
    void SetModifyControlJunctionCallback(NotifyJunction function, void* context);

    // Callback setters.
    void setGetpArcCallback(GetArcCB f) { getArcCB = f; }
    void setGetAnguloGirCallback(GetAnguloGiroCB f) { getAnguloGiroCB = f; }
    void setGetDistancesEntityCallback(GetDistancesEntityCB f) { getDistancesEntityCB = f; }
    void setGetMeteringDistanceInEntityCallback(GetMeteringDistanceInEntityCB f)
    {
        getMeteringDistanceInEntityCB = f;
    }
    void setSetupRangeLanesCallback(SetupRangeLanesCB f) { setupRangeLanesCB = f; }
    void setSetToGreenCallback(SetToGreenCB f) { setToGreenCB = f; }
    void setSetToRedCallback(SetToRedCB f) { setToRedCB = f; }
    void setSetToGreenbyTurningCallback(SetToGreenbyTurningCB f) { setToGreenbyTurningCB = f; }
    void setSetToRedbyTurningCallback(SetToRedbyTurningCB f) { setToRedbyTurningCB = f; }
    void setSetToGreenRTORbyTurningCallback(SetToGreenbyTurningCB f) { setToGreenRTORbyTurningCB = f; }
    void setSetToRedRTORbyTurningCallback(SetToRedbyTurningCB f) { setToRedRTORbyTurningCB = f; }
    void setGetSimulatorIdCallback(GetSimulatorIdCB f) { getSimulatorIdCB = f; }
    void setGetSectionLaneSimulatorIdCallback(GetSimulatorIdCB f) { getSectionLaneSimulatorIdCB = f; }
    void setGetReactionTimeAtStopCallback(GetDoubleCB f) { getReactionTimeAtStopCB = f; }
    void setGetReactionTimeAtTrafficLightCallback(GetDoubleCB f) { getReactionTimeAtTrafficLightCB = f; }
    void setGetQueuingUpSpeedCallback(GetDoubleCB f) { getQueuingUpSpeedCB = f; }
    void setCIGetNbVehiclesCrossSemCallback(GetNbVehiclesCrossSemCB f) { getNbVehiclesCrossSemCB = f; }
    void setCIGetNextVehCallback(GetNextVehCB f) { getNextVehCB = f; }
    void setCIPutVehSemNextVehicleCallback(PutVehSemNextVehicleCB f) { putVehSemNextVehicleCB = f; }
    void setCIGetVehPositionCallback(GetVehDoubleCB f) { getVehPositionCB = f; }
    void setCIGetVehSpeedCallback(GetVehDoubleCB f) { getVehSpeedCB = f; }
    void setCIGetDistMinInterVehCallback(GetVehDoubleCB f) { getDistMinInterVehCB = f; }
    void setCIGetDistMinInterVehMaximumCallback(GetVehDoubleCB f) { getDistMinInterVehMaximumCB = f; }
    void setCIGetVehTypeCallback(GetVehTypeCB f) { getVehTypeCB = f; }
    void setGetSectionNbPartsCallback(GetSectionNbPartsCB f) { getSectionNbPartsCB = f; }
    void setCIAddDetectorActuatInDetectorMeasuresManagerCallback(DetectorCB f) { addDetectorCB = f; }
    void setCIGetCountDetectorActuatedFromDetectorMeasuresManagerCallback(DetectorIntCB f)
    {
        countDetectorCB = f;
    }
    void setCIGetPresenceDetectorActuatedFromDetectorMeasuresManagerCallback(DetectorIntCB f)
    {
        presenceDetectorCB = f;
    }
    void setCIGetOccupancyDetectorActuatedFromDetectorMeasuresManagerCallback(DetectorDoubleCB f)
    {
        occupancyDetectorCB = f;
    }
    void setCIGetEquippedPTLinesDetectorActuatedFromDetectorMeasuresManagerCallback(DetectorLinesCB f)
    {
        equippedLinesCB = f;
    }
    void setCIRemoveAllDetectorsActuatedCallback(RemoveAllDetectorsCB f) { removeAllDetectorsCB = f; }
    void setCIGetSimulationTurningCallback(GetSimulationTurningCB f) { getSimulationTurningCB = f; }
    void setCISetMeteringStatusCallbackFunction(SetMeteringStatusCB f) { setMeteringStatusCB = f; }

    // Wrappers used by the library: a null test and one call; the value in the comment when unset.
    void* getArc(int sectionId) const { return getArcCB ? getArcCB(externalModel, sectionId) : nullptr; }
    int getAnguloGiro(int sectionId, int nextSectionId) const // 0
    {
        return getAnguloGiroCB ? getAnguloGiroCB(externalModel, sectionId, nextSectionId) : 0;
    }
    void getDistancesEntity(int sectionId, int entity, double* start, double* end) const
    {
        if (getDistancesEntityCB)
            getDistancesEntityCB(externalModel, sectionId, entity, start, end);
    }
    void getMeteringDistanceInEntity(int sectionId, int entity, double position, double* result) const
    {
        if (getMeteringDistanceInEntityCB)
            getMeteringDistanceInEntityCB(externalModel, sectionId, entity, position, result);
    }
    bool setupRangeLanes(int sectionId, int* first1, int* last1, int* first2, int* last2) const // false
    {
        return setupRangeLanesCB ? setupRangeLanesCB(externalModel, sectionId, first1, last1, first2, last2)
                                 : false;
    }
    void setToGreen(void* stop, int count, int* destinations) const
    {
        if (setToGreenCB)
            setToGreenCB(simulator, stop, count, destinations);
    }
    /// Length and flag reach the callback in swapped order (flag before length).
    void* setToRed(void* section, int lane, double distance, int type, int count, int* destinations,
        double length, int flag) const
    {
        return setToRedCB ? setToRedCB(
                   simulator, externalModel, section, lane, distance, type, count, destinations, flag, length)
                          : nullptr;
    }
    void setToGreenbyTurning(void* turning, int origin, int destination) const
    {
        if (setToGreenbyTurningCB)
            setToGreenbyTurningCB(simulator, turning, origin, destination);
    }
    void setToRedbyTurning(void* turning, int origin, int destination) const
    {
        if (setToRedbyTurningCB)
            setToRedbyTurningCB(simulator, externalModel, turning, origin, destination);
    }
    void setToGreenRTORbyTurning(void* turning, int origin, int destination) const
    {
        if (setToGreenRTORbyTurningCB)
            setToGreenRTORbyTurningCB(simulator, turning, origin, destination);
    }
    void setToRedRTORbyTurning(void* turning, int origin, int destination) const
    {
        if (setToRedRTORbyTurningCB)
            setToRedRTORbyTurningCB(simulator, externalModel, turning, origin, destination);
    }
    int getSimulatorId(GKSection* section, int part) const // -1
    {
        return getSimulatorIdCB ? getSimulatorIdCB(connection, section, part) : -1;
    }
    int getSectionLaneSimulatorId(GKSection* section, int lane) const // -1
    {
        return getSectionLaneSimulatorIdCB ? getSectionLaneSimulatorIdCB(connection, section, lane) : -1;
    }
    double getReactionTimeAtTrafficLight() const // 1.0
    {
        return getReactionTimeAtTrafficLightCB ? getReactionTimeAtTrafficLightCB(connection) : 1.0;
    }
    double getQueuingUpSpeed() const // 1.0
    {
        return getQueuingUpSpeedCB ? getQueuingUpSpeedCB(connection) : 1.0;
    }
    int getNbVehiclesCrossSem(void* stop, int lane, double time) const // 0
    {
        return getNbVehiclesCrossSemCB ? getNbVehiclesCrossSemCB(simulator, stop, lane, time) : 0;
    }
    void* getNextVeh(void* vehicle, bool first, double& distance) const
    {
        return getNextVehCB ? getNextVehCB(simulator, vehicle, first, distance) : nullptr;
    }
    void* putVehSemNextVehicle(void* vehicle, void* stop, double a, double b, int c, double d) const
    {
        return putVehSemNextVehicleCB ? putVehSemNextVehicleCB(simulator, vehicle, stop, a, b, c, d)
                                      : nullptr;
    }
    double getVehPosition(void* vehicle) const
    {
        return getVehPositionCB ? getVehPositionCB(simulator, vehicle) : 0.0;
    }
    double getVehSpeed(void* vehicle) const
    {
        return getVehSpeedCB ? getVehSpeedCB(simulator, vehicle) : 0.0;
    }
    double getDistMinInterVeh(void* vehicle) const
    {
        return getDistMinInterVehCB ? getDistMinInterVehCB(simulator, vehicle) : 0.0;
    }
    double getDistMinInterVehMaximum(void* vehicle) const
    {
        return getDistMinInterVehMaximumCB ? getDistMinInterVehMaximumCB(simulator, vehicle) : 0.0;
    }
    int getVehType(void* vehicle) const { return getVehTypeCB ? getVehTypeCB(simulator, vehicle) : 0; }
    int getSectionNbParts(GKSection* section) const // -1
    {
        return getSectionNbPartsCB ? getSectionNbPartsCB(connection, section) : -1;
    }
    void addDetectorActuatInDetectorMeasuresManager(int detectorId) const
    {
        if (addDetectorCB)
            addDetectorCB(simulator, detectorId);
    }
    int getCountDetectorActuatedFromDetectorMeasuresManager(int detectorId) const
    {
        return countDetectorCB ? countDetectorCB(simulator, detectorId) : 0;
    }
    int getPresenceDetectorActuatedFromDetectorMeasuresManager(int detectorId) const
    {
        return presenceDetectorCB ? presenceDetectorCB(connection, detectorId) : 0;
    }
    double getOccupancyDetectorActuatedFromDetectorMeasuresManager(int detectorId) const
    {
        return occupancyDetectorCB ? occupancyDetectorCB(connection, detectorId) : 0.0;
    }
    std::vector<int>* getEquippedPTLinesDetectorActuatedFromDetectorMeasuresManager(int detectorId) const
    {
        return equippedLinesCB ? equippedLinesCB(connection, detectorId) : nullptr;
    }
    void removeAllDetectorsActuated() const
    {
        if (removeAllDetectorsCB)
            removeAllDetectorsCB(simulator);
    }
    /// The simulator's turning from the turning's node, origin and destination ids.
    void* getSimulationTurning(int nodeId, int originSectionId, int destinationSectionId) const
    {
        return getSimulationTurningCB
            ? getSimulationTurningCB(simulator, nodeId, originSectionId, destinationSectionId)
            : nullptr;
    }
    void* getSimulationTurning(GKTurning* turning) const;
    void setMeteringToGreen(void* metering) const
    {
        if (setMeteringStatusCB)
            setMeteringStatusCB(simulator, metering, 0);
    }
    void setMeteringToRed(void* metering) const
    {
        if (setMeteringStatusCB)
            setMeteringStatusCB(simulator, metering, 1);
    }

    // Control operations.
    /// Builds the control network from the run's nodes as the simulator describes them.
    int CISetNetwork(const QString& name, const QVector<CtrlNodeInput>& nodes);
    int CISetNetwork(const QString& name);
    void CICreateSetControlPlan();
    int CIInitControl(double time, double timeOfDay, double warmUp, double step, int seed);
    int CIManageControl(double time, double timeOfDay, double warmUp, double step);
    /// The earliest pending event of the three event lists; the largest finite double when none.
    double CIGetNextEventTime();
    int CIResetControl();
    int CIUnLoadControl();
    int CIRemoveControlPlan(int planIndex);

    // Queries and changes between steps. Each clears the code, needs the network (-1005) and, for
    // most, the plan set (-1012); what an operation returns when something below fails is given
    // with it. Junction operations without a name act on the current plan.

    // The network.
    int CIGetNumberJunctions();
    /// The junction at that position of the network's list; -2007 past the end.
    int CIGetJunctionId(int position);
    int CIGetJunctionId(const QString& externalId);
    QString CIGetJunctionName(int junctionId);
    int CIGetNumberSignalGroups(int junctionId);
    int CIGetNumberCnxaofSignalGroup(int junctionId, int signalGroup);
    QString CIGetLogicalNameofSignalGroup(int junctionId, int signalGroup);
    int CIGetFromToofCnxasofSignalGroup(int junctionId, int signalGroup, int index, int* from, int* to);
    int CIGetNumberMeterings();
    int CIGetPropertyMeterings(int index, int* id, QString* name, double* distance, int* arcId);
    int CIGetTypeMetering(int meteringId);
    double CIGetDistanceMetering(int meteringId);
    double CIGetLengthMetering(int meteringId);
    QString CIGetNameMetering(int meteringId);
    int CIGetIdMetering(int key);
    int CIGetIdMetering(int key, double position);
    int CIGetPlatoonLenghtFlowMetering(int meteringId);

    // Junctions of the current plan.
    int CIGetCurrentPhase(int junctionId);
    int CIGetCurrentNumberPhases(int junctionId);
    int CIDisableEvents(int junctionId);
    int CIEnableEvents(int junctionId);
    bool CIIsEventsEnabled(int junctionId);
    int CIDisableBusPreemptionNode(int junctionId);
    int CIEnableBusPreemptionNode(int junctionId);
    bool CIIsBusPreemptionNodeEnabled(int junctionId);
    int CIInitControlJunction(int junctionId, double time, double timeOfDay, double warmUp, double step);
    /// t1 is not used; t2 is the time of the change.
    int CIChangeDirectPhase(int junctionId, int phase, double t1, double t2, double t3);
    int CIChangeDirectPhaseWithInterphaseTransition(int junctionId, int phase, double t1, double t2, double t3);
    /// t1 is the new duration; t2 is not used.
    int CIChangeTimingPhase(int junctionId, int phase, double t1, double t2);
    /// t1 is not used; t2 is the time of the change, t4 > 0 holds a yellow.
    int CIChangeSignalGroupState(
        int junctionId, int signalGroup, int state, double t1, double t2, double t3, double t4);
    int CIChangeSignalGroupStatebyName(
        int junctionId, const QString& signalGroupName, int state, double t1, double t2, double t3);
    int CIGetCurrentStateofSignalGroup(int junctionId, int signalGroup);
    int CIGetCurrentStateofSignalGroupbyName(int junctionId, const QString& signalGroupName);

    // Meterings of the current plan.
    int CIDisableEventsMetering(int meteringId);
    int CIEnableEventsMetering(int meteringId);
    int CIChangeStateMetering(int meteringId, int state, double time, double step, int lane);
    int CIGetCurrentStateofMetering(int meteringId, int lane);
    double CIGetStartingTimeCurrentStateMetering(int meteringId);
    double CIGetEndTimeCurrentStateMetering(int meteringId, int lane);

    // Signal heads of a lane in the current plan; the time is not used.
    int CIGetNumberSem(int sectionId, int laneId, double time);
    double CIGetPositionSem(int sectionId, int laneId, int headIndex, double time);
    int CIGetStateSem(int sectionId, int laneId, int headIndex, double time);
    int CIGetIdSignalGroupofSem(int sectionId, int laneId, int headIndex, double time);
    int CIGetParametersSem(
        int sectionId, int laneId, int headIndex, double time, double* position, int* state, int* signalGroup);

    // The plan at planIndex (0-based, in start order).
    double CIGetIniTimeofControl(int planIndex);
    double CIGetOffsetofControl(int planIndex);
    QString CIGetNameofControl(int planIndex);
    int CIGetTypeControlofJunction(int planIndex, int junctionId);
    int CIGetTypeControlofMetering(int planIndex, int meteringId);
    int CIGetNbPhasesofJunction(int planIndex, int junctionId);
    double CIGetOffsetofJunction(int planIndex, int junctionId);
    double CIGetYellowTimeofJunction(int planIndex, int junctionId);
    int CIGetDurationsPhaseofJunction(
        int planIndex, int junctionId, int phase, double* minimum, double* duration, double* maximum);
    int CIGetYellowTimePhaseofJunction(int planIndex, int junctionId, int phase, double* yellow);
    CtrlPhase* CIGetPhaseofJunction(int planIndex, int junctionId, int phase);
    CtrlActuatedPhase* CIGetActuatedPhaseofJunction(int planIndex, int junctionId, int phase);
    ActuatedControlNode* CIGetActuatedJunction(int planIndex, int junctionId);
    BusPreemptionNode* CIGetBusPreemptionNode(int planIndex, int junctionId);
    int CIGetNbRingsJunction(int planIndex, int junctionId);
    int CIGetNbBarriersJunction(int planIndex, int junctionId);
    /// The junction's ring at that index (from 0).
    ControlRing* CIGetRingJunction(int planIndex, int junctionId, int ring);
    int CIGetNbSignalGroupsPhaseofJunction(int planIndex, int junctionId, int phase);
    int CIGetSignalGroupPhaseofJunction(int planIndex, int junctionId, int phase, int index);
    int CIGetTimeofMetVerde(int planIndex, int meteringId, double* maxGreen, double* green, double* minGreen,
        double* cycle, double* offset, double* yellow);
    int CIGetFlowofMetFlow(int planIndex, int meteringId, double* maxFlow, double* flow, double* minFlow);
    int CIGetParsofMetFlowAlinea(int planIndex, int meteringId, double* maxFlow, double* flow, double* minFlow,
        double* kr, double* occupancy, double* interval);
    int CIGetDistrofMetDelay(int planIndex, int meteringId, double* mean, double* deviation);
    int CIChangeTimeofMetVerde(int planIndex, int meteringId, double t1, double t2, double t3, double t4,
        double maxGreen, double green, double minGreen, double cycle, double offset, double yellow);
    int CIChangeFlowofMetFlow(
        int planIndex, int meteringId, double time, double step, double maxFlow, double flow, double minFlow);
    int CIChangeParsofMetFlowAlinea(int planIndex, int meteringId, double time, double step, double maxFlow,
        double flow, double minFlow, double kr, double occupancy, double interval);
    int CIChangeDistrofMetDelay(int planIndex, int meteringId, double mean, double deviation, int vehicleType);

    // The plan set.
    int CIGetNumberofControls();
    int CIGetNumberCurrentControl();
    QString CIGetNameCurrentControl();

    // Errors and warnings.
    int CIGetCodeError() const;
    int CIGetCodeWarning() const;
    QString CIGetMessage() const;
    void setError(int code, const QString& message);
    /// Appends a set-up warning to the stored message (it does not replace earlier ones).
    void appendError(int code, const QString& message);
    CtrlError* getErrorStore() const { return error; }

    CtrlNetwork* getNetwork() const { return network; }
    SetControlPlan* getSetControlPlan() const { return planSet; }

private:
    CInterface();
    ~CInterface();

    /// Code 0, then -1005 without a network and, when asked, -1012 without a plan set.
    int Guard(bool needsPlanSet);

    /// What a query returns when something below it throws.
    enum class OnThrow { StoredCode, MinusOne, Neutral, PassOn };
    /// The guard, then call(); a guard's code and a failure become the result the type allows.
    template <class Result, class Call> Result Forward(bool needsPlanSet, OnThrow onThrow, Call call);
    /// The guard without plan set, then the signal group's number from the network: true with the
    /// number in result, or false with what the operation returns (a look-up result of 0 or below).
    bool SignalGroupByName(int junctionId, const QString& name, int& result);

    CtrlNetwork* network;
    SetControlPlan* planSet;
    NotifyJunction modifyJunctionCB;
    void* modifyJunctionContext;
    NotifyJunction newPlanForJunctionCB;
    void* newPlanForJunctionContext;
    GetArcCB getArcCB;
    GetAnguloGiroCB getAnguloGiroCB;
    GetDistancesEntityCB getDistancesEntityCB;
    GetMeteringDistanceInEntityCB getMeteringDistanceInEntityCB;
    SetupRangeLanesCB setupRangeLanesCB;
    void* externalModel;
    SetToGreenCB setToGreenCB;
    SetToRedCB setToRedCB;
    SetToGreenbyTurningCB setToGreenbyTurningCB;
    SetToRedbyTurningCB setToRedbyTurningCB;
    SetToGreenbyTurningCB setToGreenRTORbyTurningCB;
    SetToRedbyTurningCB setToRedRTORbyTurningCB;
    GetSimulatorIdCB getSimulatorIdCB;
    GetSimulatorIdCB getSectionLaneSimulatorIdCB;
    GetDoubleCB getReactionTimeAtStopCB;
    GetDoubleCB getReactionTimeAtTrafficLightCB;
    GetDoubleCB getQueuingUpSpeedCB;
    GetNbVehiclesCrossSemCB getNbVehiclesCrossSemCB;
    GetNextVehCB getNextVehCB;
    PutVehSemNextVehicleCB putVehSemNextVehicleCB;
    GetVehDoubleCB getVehPositionCB;
    GetVehDoubleCB getVehSpeedCB;
    GetVehDoubleCB getDistMinInterVehCB;
    GetVehDoubleCB getDistMinInterVehMaximumCB;
    GetVehTypeCB getVehTypeCB;
    GetSectionNbPartsCB getSectionNbPartsCB;
    DetectorCB addDetectorCB;
    DetectorIntCB countDetectorCB;
    DetectorIntCB presenceDetectorCB;
    DetectorDoubleCB occupancyDetectorCB;
    DetectorLinesCB equippedLinesCB;
    RemoveAllDetectorsCB removeAllDetectorsCB;
    GetSimulationTurningCB getSimulationTurningCB;
    SetMeteringStatusCB setMeteringStatusCB;
    void* simulator;
    void* connection;
    double tolerance;
    double longVehSem;
    bool showErrors;
    bool changeSGbyEntity;
    bool changeSGbyTurning;
    bool hybridMode;
    CtrlError* error;
};
