// The facade's queries and changes between steps: thin guards around one call into the network or
// the plan set.
#include "simlibs/signalplans/facade/CInterface.h"

#include "simlibs/signalplans/network/CtrlNetwork.h"
#include "simlibs/signalplans/plans/SetControlPlan.h"

#include <type_traits>

namespace {

// What an operation of that result type returns in place of a code it cannot carry.
template <class Result> Result asResult(int code)
{
    if constexpr (std::is_same_v<Result, int> || std::is_same_v<Result, double>)
        return static_cast<Result>(code);
    else
        return Result();
}

} // namespace

template <class Result, class Call> Result CInterface::Forward(bool needsPlanSet, OnThrow onThrow, Call call)
{
    if (const int code = Guard(needsPlanSet))
        return asResult<Result>(code);
    if (onThrow == OnThrow::PassOn)
        return call();
    try {
        return call();
    } catch (...) {
        switch (onThrow) {
        case OnThrow::StoredCode:
            return asResult<Result>(error->getCode());
        case OnThrow::MinusOne:
            return asResult<Result>(-1);
        default:
            return Result();
        }
    }
}

bool CInterface::SignalGroupByName(int junctionId, const QString& name, int& result)
{
    if ((result = Guard(false)) != 0)
        return false;
    result = network->GetIdofSignalGroup(junctionId, name);
    return result > 0;
}

// --- the network

int CInterface::CIGetNumberJunctions()
{
    return Forward<int>(true, OnThrow::StoredCode, [&] { return network->GetNumberJunctions(); });
}

int CInterface::CIGetJunctionId(int position)
{
    return Forward<int>(false, OnThrow::PassOn, [&] { return network->GetIdNode(position); });
}

int CInterface::CIGetJunctionId(const QString& externalId)
{
    return Forward<int>(false, OnThrow::PassOn, [&] { return network->GetIdFromExternalId(externalId); });
}

QString CInterface::CIGetJunctionName(int junctionId)
{
    return Forward<QString>(false, OnThrow::PassOn, [&] { return network->GetNameNode(junctionId); });
}

int CInterface::CIGetNumberSignalGroups(int junctionId)
{
    return Forward<int>(false, OnThrow::MinusOne, [&] { return network->GetNumberSignalGroups(junctionId); });
}

int CInterface::CIGetNumberCnxaofSignalGroup(int junctionId, int signalGroup)
{
    return Forward<int>(
        false, OnThrow::MinusOne, [&] { return network->GetNumberCnxaofSignalGroup(junctionId, signalGroup); });
}

QString CInterface::CIGetLogicalNameofSignalGroup(int junctionId, int signalGroup)
{
    return Forward<QString>(
        false, OnThrow::Neutral, [&] { return network->GetLogicalNameofSignalGroup(junctionId, signalGroup); });
}

int CInterface::CIGetFromToofCnxasofSignalGroup(int junctionId, int signalGroup, int index, int* from, int* to)
{
    return Forward<int>(false, OnThrow::MinusOne,
        [&] { return network->GetFromToofCnxasofSignalGroup(junctionId, signalGroup, index, from, to); });
}

int CInterface::CIGetNumberMeterings()
{
    return Forward<int>(false, OnThrow::PassOn, [&] { return network->GetNumberMeterings(); });
}

int CInterface::CIGetPropertyMeterings(int index, int* id, QString* name, double* distance, int* arcId)
{
    return Forward<int>(
        false, OnThrow::StoredCode, [&] { return network->GetPropertyMeterings(index, id, name, distance, arcId); });
}

int CInterface::CIGetTypeMetering(int meteringId)
{
    return Forward<int>(false, OnThrow::StoredCode, [&] { return network->GetTypeMetering(meteringId); });
}

double CInterface::CIGetDistanceMetering(int meteringId)
{
    return Forward<double>(false, OnThrow::StoredCode, [&] { return network->GetDistanceMetering(meteringId); });
}

double CInterface::CIGetLengthMetering(int meteringId)
{
    return Forward<double>(false, OnThrow::StoredCode, [&] { return network->GetLengthMetering(meteringId); });
}

QString CInterface::CIGetNameMetering(int meteringId)
{
    return Forward<QString>(false, OnThrow::Neutral, [&] { return network->GetNameMetering(meteringId); });
}

int CInterface::CIGetIdMetering(int key)
{
    return Forward<int>(false, OnThrow::MinusOne, [&] { return network->GetIdMetering(key); });
}

int CInterface::CIGetIdMetering(int key, double position)
{
    return Forward<int>(false, OnThrow::MinusOne, [&] { return network->GetIdMetering(key, position); });
}

int CInterface::CIGetPlatoonLenghtFlowMetering(int meteringId)
{
    return Forward<int>(false, OnThrow::MinusOne, [&] { return network->GetPlatoonLenghtFlowMetering(meteringId); });
}

// --- junctions of the current plan

int CInterface::CIGetCurrentPhase(int junctionId)
{
    return Forward<int>(true, OnThrow::StoredCode, [&] { return planSet->GetCurrentPhase(junctionId); });
}

int CInterface::CIGetCurrentNumberPhases(int junctionId)
{
    return Forward<int>(true, OnThrow::StoredCode, [&] { return planSet->GetCurrentNumberPhases(junctionId); });
}

int CInterface::CIDisableEvents(int junctionId)
{
    return Forward<int>(true, OnThrow::StoredCode, [&] { return planSet->DisableEvents(junctionId); });
}

int CInterface::CIEnableEvents(int junctionId)
{
    return Forward<int>(true, OnThrow::StoredCode, [&] { return planSet->EnableEvents(junctionId); });
}

bool CInterface::CIIsEventsEnabled(int junctionId)
{
    return Forward<bool>(true, OnThrow::Neutral, [&] { return planSet->IsEventsEnabled(junctionId); });
}

int CInterface::CIDisableBusPreemptionNode(int junctionId)
{
    return Forward<int>(true, OnThrow::StoredCode, [&] { return planSet->DisableBusPreemptionNode(junctionId); });
}

int CInterface::CIEnableBusPreemptionNode(int junctionId)
{
    return Forward<int>(true, OnThrow::StoredCode, [&] { return planSet->EnableBusPreemptionNode(junctionId); });
}

bool CInterface::CIIsBusPreemptionNodeEnabled(int junctionId)
{
    return Forward<bool>(true, OnThrow::Neutral, [&] { return planSet->IsBusPreemptionNodeEnabled(junctionId); });
}

int CInterface::CIInitControlJunction(int junctionId, double time, double timeOfDay, double warmUp, double step)
{
    return Forward<int>(true, OnThrow::StoredCode,
        [&] { return planSet->InitControlJunction(junctionId, time, timeOfDay, warmUp, step); });
}

int CInterface::CIChangeDirectPhase(int junctionId, int phase, double, double t2, double t3)
{
    return Forward<int>(true, OnThrow::StoredCode, [&] { return planSet->ChangeDirectPhase(junctionId, phase, t2, t3); });
}

int CInterface::CIChangeDirectPhaseWithInterphaseTransition(int junctionId, int phase, double, double t2, double t3)
{
    return Forward<int>(true, OnThrow::StoredCode,
        [&] { return planSet->ChangeDirectPhaseWithInterphaseTransition(junctionId, phase, t2, t3); });
}

int CInterface::CIChangeTimingPhase(int junctionId, int phase, double t1, double)
{
    return Forward<int>(true, OnThrow::StoredCode, [&] { return planSet->ChangeTimingPhase(junctionId, phase, t1); });
}

int CInterface::CIChangeSignalGroupState(
    int junctionId, int signalGroup, int state, double, double t2, double t3, double t4)
{
    return Forward<int>(true, OnThrow::StoredCode,
        [&] { return planSet->ChangeSignalGroupState(junctionId, signalGroup, state, t2, t3, t4); });
}

int CInterface::CIChangeSignalGroupStatebyName(
    int junctionId, const QString& signalGroupName, int state, double, double t2, double t3)
{
    int signalGroup = 0;
    if (!SignalGroupByName(junctionId, signalGroupName, signalGroup))
        return signalGroup;
    return Forward<int>(true, OnThrow::StoredCode,
        [&] { return planSet->ChangeSignalGroupState(junctionId, signalGroup, state, t2, t3, 0.0); });
}

int CInterface::CIGetCurrentStateofSignalGroup(int junctionId, int signalGroup)
{
    return Forward<int>(
        true, OnThrow::StoredCode, [&] { return planSet->GetCurrentStateofSignalGroup(junctionId, signalGroup); });
}

int CInterface::CIGetCurrentStateofSignalGroupbyName(int junctionId, const QString& signalGroupName)
{
    int signalGroup = 0;
    if (!SignalGroupByName(junctionId, signalGroupName, signalGroup))
        return signalGroup;
    return Forward<int>(
        true, OnThrow::StoredCode, [&] { return planSet->GetCurrentStateofSignalGroup(junctionId, signalGroup); });
}

// --- meterings of the current plan

int CInterface::CIDisableEventsMetering(int meteringId)
{
    return Forward<int>(true, OnThrow::StoredCode, [&] { return planSet->DisableEventsMetering(meteringId); });
}

int CInterface::CIEnableEventsMetering(int meteringId)
{
    return Forward<int>(true, OnThrow::StoredCode, [&] { return planSet->EnableEventsMetering(meteringId); });
}

int CInterface::CIChangeStateMetering(int meteringId, int state, double time, double step, int lane)
{
    return Forward<int>(
        true, OnThrow::StoredCode, [&] { return planSet->ChangeStateMetering(meteringId, state, time, step, lane); });
}

int CInterface::CIGetCurrentStateofMetering(int meteringId, int lane)
{
    return Forward<int>(true, OnThrow::StoredCode, [&] { return planSet->GetCurrentStateMetering(meteringId, lane); });
}

double CInterface::CIGetStartingTimeCurrentStateMetering(int meteringId)
{
    return Forward<double>(
        true, OnThrow::StoredCode, [&] { return planSet->GetStartingTimeCurrentStateMetering(meteringId); });
}

double CInterface::CIGetEndTimeCurrentStateMetering(int meteringId, int lane)
{
    return Forward<double>(
        true, OnThrow::StoredCode, [&] { return planSet->GetEndTimeCurrentStateMetering(meteringId, lane); });
}

// --- signal heads of a lane

int CInterface::CIGetNumberSem(int sectionId, int laneId, double)
{
    return Forward<int>(true, OnThrow::MinusOne, [&] { return planSet->GetNumberSem(sectionId, laneId); });
}

double CInterface::CIGetPositionSem(int sectionId, int laneId, int headIndex, double)
{
    return Forward<double>(
        true, OnThrow::MinusOne, [&] { return planSet->GetPositionSem(sectionId, laneId, headIndex); });
}

int CInterface::CIGetStateSem(int sectionId, int laneId, int headIndex, double)
{
    return Forward<int>(true, OnThrow::MinusOne, [&] { return planSet->GetStateSem(sectionId, laneId, headIndex); });
}

int CInterface::CIGetIdSignalGroupofSem(int sectionId, int laneId, int headIndex, double)
{
    return Forward<int>(
        true, OnThrow::MinusOne, [&] { return planSet->GetIdSignalGroupofSem(sectionId, laneId, headIndex); });
}

int CInterface::CIGetParametersSem(
    int sectionId, int laneId, int headIndex, double, double* position, int* state, int* signalGroup)
{
    return Forward<int>(true, OnThrow::MinusOne,
        [&] { return planSet->GetParametersSem(sectionId, laneId, headIndex, position, state, signalGroup); });
}

// --- the plan at an index

double CInterface::CIGetIniTimeofControl(int planIndex)
{
    return Forward<double>(true, OnThrow::StoredCode, [&] { return planSet->GetIniTimeofControl(planIndex); });
}

double CInterface::CIGetOffsetofControl(int planIndex)
{
    return Forward<double>(true, OnThrow::StoredCode, [&] { return planSet->GetOffsetofControl(planIndex); });
}

QString CInterface::CIGetNameofControl(int planIndex)
{
    return Forward<QString>(true, OnThrow::Neutral, [&] { return planSet->GetNameofControl(planIndex); });
}

int CInterface::CIGetTypeControlofJunction(int planIndex, int junctionId)
{
    return Forward<int>(
        true, OnThrow::MinusOne, [&] { return planSet->GetTypeControlofJunction(planIndex, junctionId); });
}

int CInterface::CIGetTypeControlofMetering(int planIndex, int meteringId)
{
    return Forward<int>(
        true, OnThrow::MinusOne, [&] { return planSet->GetTypeControlofMetering(planIndex, meteringId); });
}

int CInterface::CIGetNbPhasesofJunction(int planIndex, int junctionId)
{
    return Forward<int>(true, OnThrow::MinusOne, [&] { return planSet->GetNbPhasesofJunction(planIndex, junctionId); });
}

double CInterface::CIGetOffsetofJunction(int planIndex, int junctionId)
{
    return Forward<double>(
        true, OnThrow::MinusOne, [&] { return planSet->GetOffsetofJunction(planIndex, junctionId); });
}

double CInterface::CIGetYellowTimeofJunction(int planIndex, int junctionId)
{
    return Forward<double>(
        true, OnThrow::StoredCode, [&] { return planSet->GetYellowTimeofJunction(planIndex, junctionId); });
}

int CInterface::CIGetDurationsPhaseofJunction(
    int planIndex, int junctionId, int phase, double* minimum, double* duration, double* maximum)
{
    return Forward<int>(true, OnThrow::MinusOne, [&] {
        return planSet->GetDurationsPhaseofJunction(planIndex, junctionId, phase, minimum, duration, maximum);
    });
}

int CInterface::CIGetYellowTimePhaseofJunction(int planIndex, int junctionId, int phase, double* yellow)
{
    return Forward<int>(true, OnThrow::MinusOne,
        [&] { return planSet->GetYellowTimePhaseofJunction(planIndex, junctionId, phase, yellow); });
}

CtrlPhase* CInterface::CIGetPhaseofJunction(int planIndex, int junctionId, int phase)
{
    return Forward<CtrlPhase*>(
        true, OnThrow::Neutral, [&] { return planSet->GetPhaseofJunction(planIndex, junctionId, phase); });
}

CtrlActuatedPhase* CInterface::CIGetActuatedPhaseofJunction(int planIndex, int junctionId, int phase)
{
    return Forward<CtrlActuatedPhase*>(
        true, OnThrow::Neutral, [&] { return planSet->GetActuatedPhaseofJunction(planIndex, junctionId, phase); });
}

ActuatedControlNode* CInterface::CIGetActuatedJunction(int planIndex, int junctionId)
{
    return Forward<ActuatedControlNode*>(
        true, OnThrow::Neutral, [&] { return planSet->GetActuatedJunction(planIndex, junctionId); });
}

BusPreemptionNode* CInterface::CIGetBusPreemptionNode(int planIndex, int junctionId)
{
    return Forward<BusPreemptionNode*>(
        true, OnThrow::Neutral, [&] { return planSet->GetBusPreemptionNode(planIndex, junctionId); });
}

int CInterface::CIGetNbRingsJunction(int planIndex, int junctionId)
{
    return Forward<int>(true, OnThrow::MinusOne, [&] { return planSet->GetNbRingsJunction(planIndex, junctionId); });
}

int CInterface::CIGetNbBarriersJunction(int planIndex, int junctionId)
{
    return Forward<int>(true, OnThrow::MinusOne, [&] { return planSet->GetNbBarriersJunction(planIndex, junctionId); });
}

ControlRing* CInterface::CIGetRingJunction(int planIndex, int junctionId, int ring)
{
    return Forward<ControlRing*>(
        true, OnThrow::Neutral, [&] { return planSet->GetRingJunction(planIndex, junctionId, ring); });
}

int CInterface::CIGetNbSignalGroupsPhaseofJunction(int planIndex, int junctionId, int phase)
{
    return Forward<int>(true, OnThrow::MinusOne,
        [&] { return planSet->GetNbSignalGroupsPhaseofJunction(planIndex, junctionId, phase); });
}

int CInterface::CIGetSignalGroupPhaseofJunction(int planIndex, int junctionId, int phase, int index)
{
    return Forward<int>(true, OnThrow::MinusOne,
        [&] { return planSet->GetSignalGroupPhaseofJunction(planIndex, junctionId, phase, index); });
}

int CInterface::CIGetTimeofMetVerde(int planIndex, int meteringId, double* maxGreen, double* green,
    double* minGreen, double* cycle, double* offset, double* yellow)
{
    return Forward<int>(true, OnThrow::MinusOne, [&] {
        return planSet->GetTimeofMetVerde(planIndex, meteringId, maxGreen, green, minGreen, cycle, offset, yellow);
    });
}

int CInterface::CIGetFlowofMetFlow(int planIndex, int meteringId, double* maxFlow, double* flow, double* minFlow)
{
    return Forward<int>(true, OnThrow::MinusOne,
        [&] { return planSet->GetFlowofMetFlow(planIndex, meteringId, maxFlow, flow, minFlow); });
}

int CInterface::CIGetParsofMetFlowAlinea(int planIndex, int meteringId, double* maxFlow, double* flow,
    double* minFlow, double* kr, double* occupancy, double* interval)
{
    return Forward<int>(true, OnThrow::MinusOne, [&] {
        return planSet->GetParsofMetFlowAlinea(planIndex, meteringId, maxFlow, flow, minFlow, kr, occupancy, interval);
    });
}

int CInterface::CIGetDistrofMetDelay(int planIndex, int meteringId, double* mean, double* deviation)
{
    return Forward<int>(
        true, OnThrow::MinusOne, [&] { return planSet->GetDistrofMetDelay(planIndex, meteringId, mean, deviation); });
}

int CInterface::CIChangeTimeofMetVerde(int planIndex, int meteringId, double t1, double t2, double t3, double t4,
    double maxGreen, double green, double minGreen, double cycle, double offset, double yellow)
{
    return Forward<int>(true, OnThrow::MinusOne, [&] {
        return planSet->ChangeTimeofMetVerde(
            planIndex, meteringId, t1, t2, t3, t4, maxGreen, green, minGreen, cycle, offset, yellow);
    });
}

int CInterface::CIChangeFlowofMetFlow(
    int planIndex, int meteringId, double time, double step, double maxFlow, double flow, double minFlow)
{
    return Forward<int>(true, OnThrow::MinusOne,
        [&] { return planSet->ChangeFlowofMetFlow(planIndex, meteringId, time, step, maxFlow, flow, minFlow); });
}

int CInterface::CIChangeParsofMetFlowAlinea(int planIndex, int meteringId, double time, double step,
    double maxFlow, double flow, double minFlow, double kr, double occupancy, double interval)
{
    return Forward<int>(true, OnThrow::MinusOne, [&] {
        return planSet->ChangeParsofMetFlowAlinea(
            planIndex, meteringId, time, step, maxFlow, flow, minFlow, kr, occupancy, interval);
    });
}

int CInterface::CIChangeDistrofMetDelay(int planIndex, int meteringId, double mean, double deviation, int vehicleType)
{
    return Forward<int>(true, OnThrow::MinusOne,
        [&] { return planSet->ChangeDistrofMetDelay(planIndex, meteringId, mean, deviation, vehicleType); });
}

// --- the plan set

int CInterface::CIGetNumberofControls()
{
    return Forward<int>(true, OnThrow::StoredCode, [&] { return planSet->GetNumberPlans(); });
}

int CInterface::CIGetNumberCurrentControl()
{
    return Forward<int>(true, OnThrow::MinusOne, [&] { return planSet->GetNumberCurrentControlPlan(); });
}

QString CInterface::CIGetNameCurrentControl()
{
    return Forward<QString>(true, OnThrow::Neutral, [&] { return planSet->GetNameCurrentControl(); });
}
