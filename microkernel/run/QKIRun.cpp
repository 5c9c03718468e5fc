#include "microkernel/run/QKIRun.h"

#include "microkernel/api/QKIRunServices.h"
#include "microkernel/api/ShadowEntities.h"
#include "microkernel/behaviour/EntityUpdate.h"
#include "microkernel/detection/DetectorIntervals.h"
#include "microkernel/demand/VehicleGeneration.h"
#include "microkernel/management/ClosedLanes.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/enti.h"
#include "microkernel/run/AMTBlock.h"
#include "microkernel/run/KernelMessages.h"
#include "microkernel/run/SimulationStatebyTime.h"
#include "microkernel/run/YXKRandomStreams.h"
#include "microkernel/run/YXKTimeText.h"
#include "microkernel/statistics/EstadManager.h"
#include "microkernel/statistics/StatisticsGathering.h"
#include "microkernel/statistics/StatisticsOutput.h"
#include "microkernel/transit/YXKPublicTransport.h"
#include "simlibs/dynassign/manager/DTAManager.h"
#include "simlibs/signalplans/facade/CInterface.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace {

YXKTraversal traversal;
// Set by a restart; the run may only step again after a new initialisation.
bool restartPending = false;

bool isODRun(const YXKModel& model)
{
    return !model.odDemandName.isEmpty();
}

CInterface* controlLibrary(const YXKModel& model)
{
    return model.getHybridMode() ? nullptr : CInterface::getCInterface();
}

/// Start and warm-up from their texts; 1047 for an unreadable text or an end before the start.
int createSimulationState(YXKModel& model)
{
    int start = 0;
    int warmUp = 0;
    if (!YXKTimeText::parse(model.startTimeText, sizeof model.startTimeText, start)
        || !YXKTimeText::parse(model.warmUpText, sizeof model.warmUpText, warmUp))
        return PrintKernelMessage(1047);
    model.warmUpDuration = warmUp;
    if (model.endTimeOfDay < start)
        return PrintKernelMessage(1047);
    model.setSimulationState(
        new SimulationStatebyTime(start, model.endTimeOfDay, warmUp, model.vehicleTypeCount));
    return 0;
}

void printControlWarning(CInterface* control)
{
    if (control && control->CIGetCodeWarning() != 0)
        PrintKernelWarning(control->CIGetMessage());
}

int junctionCount(const YXKModel& model)
{
    return model.junctionEntityCount;
}

int sectionCount(const YXKModel& model)
{
    return static_cast<int>(model.entities.size()) - model.junctionEntityCount;
}

/// Applies a pass to the junction group, then to the section group, in the traversal order.
/// A failure stops the pass; `junctionFailed` tells where it came from.
template <typename Pass> int walkEntities(YXKModel& model, bool junctions, bool sections, Pass pass)
{
    int result = 0;
    if (junctions)
        traversal.Walk(0, junctionCount(model), traversal.junctionStart, [&](int i) {
            if (result == 0)
                result = pass(model.entities[static_cast<size_t>(i)]);
        });
    if (sections && result == 0)
        traversal.Walk(junctionCount(model), sectionCount(model), traversal.sectionStart, [&](int i) {
            if (result == 0)
                result = pass(model.entities[static_cast<size_t>(i)]);
        });
    return result;
}

int updateLeaderInformation(YXKModel& model, VehiclesTemps* pool)
{
    for (enti* entity : model.leaderInfoOrder) {
        const int result = UpdateEntityLeaderInfo(model, pool, entity, 1);
        if (result != 0)
            return result;
    }
    return 0;
}

int UpdateEntitiesInSequence(YXKModel& model)
{
    VehiclesTemps* pool = model.vehicleManager.getPool(-1);
    auto vehicles = [&](enti* entity) { return UpdateEntityVehicles(model, pool, entity); };
    // A junction entity that fails ends the branch at once; a section entity ends only its pass.
    int result = walkEntities(model, true, false, vehicles);
    if (result != 0)
        return result;
    const int sectionResult = walkEntities(model, false, true, vehicles);
    auto release = [&](enti* entity) { return DeactivateEntityConflicts(model, pool, entity); };
    walkEntities(model, true, false, release);
    model.ApplyAllLCH();
    walkEntities(model, false, true, release);
    if (sectionResult != 0)
        return sectionResult;
    walkEntities(model, true, true, [&](enti* entity) { return UpdateVehsLeavingEntity(pool, entity); });
    walkEntities(
        model, true, true, [&](enti* entity) { return ActivateEntityConflicts(model, pool, entity); });
    result = updateLeaderInformation(model, pool);
    traversal.Flip(junctionCount(model), sectionCount(model));
    return result;
}

/// The vehicle, conflict-release and leaving passes by blocks, their results ignored; the
/// conflict activation, the pending lane changes and the leader information on this thread.
void UpdateEntitiesInParallel(YXKModel& model)
{
    AMTSuperBlock& blocks = *model.GetSuperBlock();
    blocks.Update(AMTSuperBlock::eUpdateEntities);
    blocks.Update(AMTSuperBlock::eDeactivateConflicts);
    blocks.Update(AMTSuperBlock::eLeaving);
    VehiclesTemps* pool = model.vehicleManager.getPool(-1);
    for (enti* entity : model.entities)
        ActivateEntityConflicts(model, pool, entity);
    model.ApplyAllLCH();
    updateLeaderInformation(model, pool);
}

void rescheduleArrivals(YXKModel& model, int endOfWarmUp)
{
    if (model.getHybridMode())
        return;
    if (isODRun(model))
        RescheduleSourceArrivals(model, endOfWarmUp);
    else
        RescheduleSectionArrivals(model, endOfWarmUp);
}

double startOfDay(const YXKModel& model)
{
    int start = 0;
    return YXKTimeText::parse(model.startTimeText, sizeof model.startTimeText, start) ? start : 0.0;
}

} // namespace

int HistoryLength(const YXKModel& model)
{
    if (model.simulationStep <= 0.0)
        return 0;
    double longest = 0.0;
    for (const vehmodal& type : model.vehicleTypes)
        for (const YXKReactionTime& row : type.reactionTimes)
            longest = std::max(longest, row.reactionTime);
    int n = static_cast<int>(std::lround(longest / model.simulationStep));
    if (model.maxReactionTimeVariation > 0)
        n += model.maxReactionTimeVariation;
    // Vehicles without rows react in one step.
    return std::max(n, 1);
}

YXKTraversal& RunTraversal()
{
    return traversal;
}

void RemoveAllVehicles(YXKModel& model)
{
    QKIVehClearMapVehPosLaneChanging();
    for (enti* entity : model.entities)
        RemoveEntityVehicles(model, entity);
    FreeSectionArrivals(model);
    model.sourceContainer.Reset();
    model.ClearVirtualEntranceQueue();
    DeletePendingVehicles(model);
    model.lastVehicleId = 0;
}

int QKIIniSimulation()
{
    YXKModel& model = *YXKModel::getModel();
    traversal.Reset();
    if (const int code = createSimulationState(model))
        return code;
    SimulationState& state = *model.getSimulationState();
    InitDetectionInterval(model);
    model.GetEstadManager()->Init4Simul(state.GetTimeSta(), state.GetEndTimeSta());
    state.SetTime(0.0);
    state.SetIncTimeSta(0.0);
    state.CheckFinalTransitory();
    // The pools go with the next line: no entity may keep a vehicle of a run that was not
    // restarted.
    for (enti* entity : model.entities) {
        DropShadowEntityVehicles(entity);
        entity->vehicles = KernelList();
        entity->numVehicles = entity->numStopped = 0;
    }
    // Nor may a queue keep the vehicles still waiting at the end of the run before.
    model.ClearVirtualEntranceQueue();
    if (const int code = InitStatisticsRecords(model))
        return code;
    OpenDetectorIntervals(model);
    // Records of a step that never finished go back to the pools they came from first.
    DeletePendingVehicles(model);
    model.vehicleManager.Init(model.threadCount, HistoryLength(model), model.lookAheadTurnings);
    // The blocks are made with the network; a thread count set afterwards makes them here.
    if (model.threadCount < 2)
        model.Free_AMTBlock();
    else if (!model.GetSuperBlock() || model.GetSuperBlock()->ThreadCount() != model.threadCount)
        model.Init_AMTBlock();
    if (!model.getHybridMode()) {
        const int built = isODRun(model) ? BuildSources(model) : BuildSectionArrivals(model);
        if (built != 0)
            return built;
        rescheduleArrivals(model, 0);
    }
    for (enti* entity : model.leaderInfoOrder)
        if (InitEntityLeaderInfo(model, entity) != 0)
            break;
    if (CInterface* control = controlLibrary(model)) {
        RegisterActuatedDetectorCallbacks(*control);
        control->CIInitControl(
            state.GetTime(), state.GetTimeSta(), model.warmUpDuration, model.simulationStep, model.runSeed);
        if (control->CIGetCodeError() != 0) {
            PrintKernelWarning(control->CIGetMessage());
            return control->CIGetCodeError();
        }
        printControlWarning(control);
    }
    model.lostVehicles.setNbVehTypes(model.vehicleTypeCount);
    if ((model.GetEstadManager()->IsGatheringEst() || model.detectionOutput) && QKIOutputDBEnable() == 0)
        QKIOutputDBSetReplication();
    ClearTrackedVehicles();
    QKIVehDisableGraphicalInf();
    if (HasRegisteredExtensions())
        RegisterFunctions::ExecuteInit();
    if (YXKPublicTransport* transport = model.GetPublicTransport())
        transport->Init4Simulation();
    model.fleets.Init4Simul();
    model.detectorMeasures.Init4Simulation();
    restartPending = false;
    return 0;
}

void QKIBeginSimulation()
{
    YXKModel& model = *YXKModel::getModel();
    InitSimulationRandomSeeds(model);
    QKIActionReset();
    model.GetClosedLanes()->Reset();
    RemoveAllVehicles(model);
    if (YXKPublicTransport* transport = model.GetPublicTransport())
        transport->Begin();
    model.fleets.Begin();
    ClearTrackedVehicles();
    FreeStatisticsRecords(model);
    FreeDetectorIntervals(model);
    model.detectorMeasures.Reset(model);
    if (CInterface* control = CInterface::getCInterface()) {
        control->CIResetControl();
        printControlWarning(control);
    }
    restartPending = true;
}

int QKIIniStepSimulation(YXKModel& model)
{
    SimulationState& state = *model.getSimulationState();
    const double t = state.GetTime();
    const double ts = state.GetTimeSta();
    EstadManager& statistics = *model.GetEstadManager();
    statistics.intervalJustClosed = false;
    statistics.setIsNewStatisticsAvailable(false);
    if (statistics.flushDeferred) {
        statistics.flushDeferred = false;
        DiscardFirstPartialRecords(model);
    }
    if (CInterface* control = controlLibrary(model)) {
        control->CIManageControl(t, ts, model.warmUpDuration, model.simulationStep);
        printControlWarning(control);
    }
    if (HasRegisteredExtensions())
        RegisterFunctions::ExecuteManage(t, ts, model.warmUpDuration, model.simulationStep);
    if (YXKPublicTransport* transport = model.GetPublicTransport())
        transport->UpdateStopEntities();
    model.fleets.UpdateStopEntities();
    if (model.threadCount >= 2) {
        UpdateEntitiesInParallel(model);
    } else if (UpdateEntitiesInSequence(model) != 0) {
        return 1;
    }
    if (YXKPublicTransport* transport = model.GetPublicTransport())
        transport->PublicTransportArrivals();
    model.fleets.ManageArrivals();
    if (model.getHybridMode())
        ReleaseEntranceQueues(model);
    else if ((isODRun(model) ? GenerateSourceVehicles(model) : GenerateSectionVehicles(model)) != 0)
        return 1;
    QKIResetVehiclesExternalDriven();
    state.IncreaseTime(model.simulationStep);
    return 0;
}

void QKIStepTransitory(YXKModel& model)
{
    const double t = model.getSimulationState()->GetTime();
    model.detectorMeasures.ManageTransitory(t, model.simulationStep);
    DeletePendingVehicles(model);
    if (isODRun(model) && !model.getHybridMode() && model.assignmentManager)
        model.assignmentManager->manage(t, false);
}

int QKIEndTransitory(YXKModel& model)
{
    SimulationState& state = *model.getSimulationState();
    const double t = state.GetTime();
    model.detectorMeasures.ManageStationary(t, model.simulationStep);
    DeletePendingVehicles(model);
    if (isODRun(model) && !model.getHybridMode() && model.assignmentManager)
        model.assignmentManager->manageEndTransitory(t);
    if (model.GetEstadManager()->IsGatheringEst()) {
        const double s = startOfDay(model);
        UpdateStatisticsToTime(model, s, true);
        if (const int code = OpenStatisticsInterval(model, s, t, false))
            return code;
        DiscardFirstPartialRecords(model);
    }
    rescheduleArrivals(model, 1);
    state.EndTransitory();
    return 0;
}

int QKIStepStationary(YXKModel& model)
{
    SimulationState& state = *model.getSimulationState();
    const double t = state.GetTime();
    state.IncreaseTimeSta(model.simulationStep);
    const double ts = state.GetTimeSta();
    if (model.sliceStarts.size() > 1 && !model.getHybridMode() && DemandSliceBeganInStep(model))
        rescheduleArrivals(model, 0);
    model.detectorMeasures.ManageStationary(t, model.simulationStep);
    if (model.hasDetectors && model.detectionOn)
        DetectStep(model, 1);
    if (model.hasDetectors && model.detectionIntervalSeconds > 0.0 && model.nextDetectionTime != 0.0
        && ts >= model.nextDetectionTime)
        EndDetectionInterval(model);
    DeletePendingVehicles(model);
    if (isODRun(model) && !model.getHybridMode() && model.assignmentManager)
        model.assignmentManager->manage(t, true);
    EstadManager& statistics = *model.GetEstadManager();
    if (statistics.IsGatheringEst() && statistics.GetEstadTime() > 0.0
        && ts >= statistics.GetEndCurrentInterval()) {
        const double end = statistics.GetEndCurrentInterval();
        UpdateStatisticsToTime(model, end, false);
        if (const int code = WriteIntervalStatistics(model, end))
            return code;
        if (!state.CheckFinalSimulation()) {
            if (const int code = OpenStatisticsInterval(model, end, t, false))
                return code;
            if (statistics.flush)
                statistics.flushDeferred = true;
        }
        QKICallAlarmStatisticsCallBack();
        statistics.intervalJustClosed = true;
        statistics.setIsNewStatisticsAvailable(true);
        statistics.endCurrentInterval += statistics.GetEstadTime();
    }
    return 0;
}

namespace {

/// The phase part of a step, after the clock advanced.
int stepPhase(YXKModel& model)
{
    SimulationState& state = *model.getSimulationState();
    if (state.IsStationary())
        return QKIStepStationary(model);
    if (state.CheckFinalTransitory())
        return QKIEndTransitory(model);
    QKIStepTransitory(model);
    return 0;
}

bool mayStep(const YXKModel& model)
{
    if (!model.getSimulationState())
        return false;
    if (restartPending) {
        PrintKernelWarning(
            QStringLiteral("The simulation has been restarted: initialise it before the next step"));
        return false;
    }
    return true;
}

} // namespace

int QKISingleStepSimulation()
{
    YXKModel& model = *YXKModel::getModel();
    if (!mayStep(model))
        return 1;
    if (model.getSimulationState()->CheckFinalSimulation()) {
        QKIEndSimulation();
        return 1;
    }
    if (const int result = QKIIniStepSimulation(model))
        return result;
    return stepPhase(model);
}

int QKIStepSimulation()
{
    YXKModel& model = *YXKModel::getModel();
    if (!mayStep(model))
        return 1;
    if (const int result = QKIIniStepSimulation(model))
        return result;
    const int result = stepPhase(model);
    if (result == 0)
        QKIEndStepSimulation();
    return result;
}

void QKIEndStepSimulation()
{
    YXKModel& model = *YXKModel::getModel();
    const SimulationState* state = model.getSimulationState();
    if (state && HasRegisteredExtensions())
        RegisterFunctions::ExecutePostManage(
            state->GetTime(), state->GetTimeSta(), model.warmUpDuration, model.simulationStep);
}

void QKIEndSimulation()
{
    YXKModel& model = *YXKModel::getModel();
    EstadManager& statistics = *model.GetEstadManager();
    if (statistics.IsGatheringEst() && statistics.printOut && model.getSimulationState()) {
        UpdateStatisticsToTime(model, model.getSimulationState()->GetEndTimeSta(), false);
        WriteRunStatistics(model);
    }
    if (HasRegisteredExtensions())
        RegisterFunctions::ExecuteFinish();
    QKIOutputDBDisable(1);
}

int QKICancelSimulation()
{
    YXKModel& model = *YXKModel::getModel();
    if (HasRegisteredExtensions())
        RegisterFunctions::ExecuteFinish();
    model.nextDetectionTime = 0.0;
    model.GetEstadManager()->endCurrentInterval = 0.0;
    model.GetEstadManager()->lastUpdate = 0.0;
    model.DeleteSimulationState();
    QKIOutputDBDisable(0);
    QKIActionReset();
    return 0;
}

double QKISimStateGetTime()
{
    const SimulationState* state = YXKModel::getModel()->getSimulationState();
    return state ? state->GetTime() : 0.0;
}

double QKIGetTimeSta()
{
    const SimulationState* state = YXKModel::getModel()->getSimulationState();
    return state ? state->GetTimeSta() : 0.0;
}

int QKICheckEndSimulation()
{
    SimulationState* state = YXKModel::getModel()->getSimulationState();
    return !state || state->CheckFinalSimulation() ? 1 : 0;
}

int QKICheckEndTransitory()
{
    SimulationState* state = YXKModel::getModel()->getSimulationState();
    return !state || state->CheckFinalTransitory() ? 1 : 0;
}

int QKICheckIsStationary()
{
    const SimulationState* state = YXKModel::getModel()->getSimulationState();
    return state && state->IsStationary() ? 1 : 0;
}

int QKILoadExtensionsScenario(const QKIExtensionsScenario* extensions)
{
    if (!extensions || extensions->count <= 0 || !extensions->paths)
        return 0;
    // An existing registry keeps the entry points of the extensions loaded before.
    if (!HasRegisteredExtensions())
        if (const int code = CreateExtensionRegistry())
            return code;
    for (int i = 0; i < extensions->count; ++i) {
        const char* path = extensions->paths[i];
        if (!path)
            continue;
        const QString suffix = QString::fromLocal8Bit(path).section(QLatin1Char('.'), -1).toLower();
        const bool accepted = QString::fromLocal8Bit(path).contains(QLatin1Char('.'))
            && (suffix == QLatin1String("dll") || suffix == QLatin1String("py")
                || suffix == QLatin1String("so"));
        if (!accepted)
            PrintFormattedKernelWarning("'%s' is not a DLL or PY file", path);
        else if (LoadExtension(path) != 0)
            PrintFormattedKernelWarning("'%s' is not a valid extension", path);
    }
    return 0;
}

int QKIUnloadScenarioFromRX()
{
    QKIUnloadExtensionsFromRX();
    YXKModel& model = *YXKModel::getModel();
    model.SetPublicTransport(nullptr);
    if (CInterface::getCInterface())
        CInterface::getCInterface()->CIUnLoadControl();
    model.DeleteSimulationState();
    model.initModel();
    return 0;
}

int QKITextSetText(int, const char*)
{
    return -1;
}
