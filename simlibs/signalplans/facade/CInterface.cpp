#include "simlibs/signalplans/facade/CInterface.h"

#include "simlibs/signalplans/events/ControlEvents.h"
#include "simlibs/signalplans/facade/CtrlReport.h"
#include "simlibs/signalplans/heads/CtrlSeed.h"
#include "simlibs/signalplans/input/CtrlInput.h"
#include "simlibs/signalplans/network/CtrlNetwork.h"
#include "simlibs/signalplans/plans/SetControlPlan.h"

#include "kernel/network/GKNode.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"

namespace CtrlMessages {
const char* const allocation = "ERROR - allocating Dynamic Memory";
const char* const noNetwork = "ERROR - : No Network defined";
const char* const invalidNode = "ERROR - invalid node id in a junction";
const char* const noControlLoaded = "ERROR - No Control Loaded";
const char* const noControlInfo = "ERROR - No Control information has been defined ";
const char* const unknownSignalGroup = "WARNING - The cpsignal group %1 in junction %2 unknown";
const char* const junctionStateRange
    = "WARNING - The state must be 0 : RED , 1: GREEN , 2: YELLOW , 3 : FLASHING GREEN "
      ", 4 : FLASHING RED , 5 : FLASHING YELLOW";
const char* const eventsEnabled = "WARNING - The junction %1 has the events enabled";
const char* const unknownPhase = "WARNING - Phase %1 in Junction %2 does not exist";
const char* const unknownPhaseEvent = "WARNING - The event for phase %1 in junction %2 doesn't exist";
const char* const unknownJunction = "WARNING - The junction %1 doesn't exist";
const char* const unknownMetering = "WARNING - The metering %1 doesn't exist";
const char* const uncontrolledOrFixed = "WARNING - The junction %1 is uncontrolled or fixed";
const char* const notExternal = "WARNING - The control is not external";
const char* const removingCurrent = "WARNING - Removing Current Control";
const char* const turningInTwoGroups
    = "WARNING - Turning from %1 to %2 appears in more than one cpsignal group in Junction %3";
const char* const zeroCycleJunction
    = "WARNING - The junction %1 has a cycle of zero seconds, it will be considered as uncontrolled";
const char* const meteringStateGreen
    = "WARNING - The state must be 0 : RED , 1: GREEN , 2: YELLOW or 3 : FLASHING GREEN";
const char* const meteringStateRedGreen = "WARNING - The state must be 0 : RED , 1: GREEN or 3: FLASHING GREEN";
const char* const meteringStateDelay = "WARNING - The state must be 1: GREEN or 3: FLASHING GREEN";
const char* const meteringWrongType = "WARNING - The metering has an incorrect type";
const char* const meteringUncontrolledOrFixed = "WARNING - The metering %1 is uncontrolled or fixed";
const char* const zeroCycleMetering
    = "WARNING - The metering %1 has a cycle of zero seconds, it will be considered as uncontrolled";
const char* const zeroIntervalMetering
    = "WARNING - The metering %1 has a calculation interval of zero seconds, its flow will not be recomputed";
const char* const twoDwellPhases = "WARNING - In ring %1 of junction %2 has more than one dwell phase";
const char* const beyondLimits = "WARNING - The junction %1 exceeds the limits of signal control (%2), it "
                                 "will be considered as uncontrolled";
} // namespace CtrlMessages

namespace {

CInterface* singleton = nullptr;
// The shared random source, made by the control's initialisation.
CtrlSeed* randomSource = nullptr;

void freeRandomSource()
{
    delete randomSource;
    randomSource = nullptr;
}

} // namespace

void CtrlSetError(int code, const QString& message)
{
    if (CInterface* ci = CInterface::getCInterface())
        ci->setError(code, message);
}

int CtrlWarning(int code, const QString& message)
{
    CtrlSetError(code, message);
    return code;
}

void CtrlFailure(int code, const QString& message)
{
    CtrlSetError(code, message);
    throw -1;
}

void CtrlAllocationFailure()
{
    CtrlFailure(-1002, QString::fromLatin1(CtrlMessages::allocation));
}

CtrlSeed* CtrlRandomSource()
{
    return randomSource;
}

CInterface::CInterface()
    : network(nullptr)
    , planSet(nullptr)
    , modifyJunctionCB(nullptr)
    , modifyJunctionContext(nullptr)
    , newPlanForJunctionCB(nullptr)
    , newPlanForJunctionContext(nullptr)
    , getArcCB(nullptr)
    , getAnguloGiroCB(nullptr)
    , getDistancesEntityCB(nullptr)
    , getMeteringDistanceInEntityCB(nullptr)
    , setupRangeLanesCB(nullptr)
    , externalModel(nullptr)
    , setToGreenCB(nullptr)
    , setToRedCB(nullptr)
    , setToGreenbyTurningCB(nullptr)
    , setToRedbyTurningCB(nullptr)
    , setToGreenRTORbyTurningCB(nullptr)
    , setToRedRTORbyTurningCB(nullptr)
    , getSimulatorIdCB(nullptr)
    , getSectionLaneSimulatorIdCB(nullptr)
    , getReactionTimeAtStopCB(nullptr)
    , getReactionTimeAtTrafficLightCB(nullptr)
    , getQueuingUpSpeedCB(nullptr)
    , getNbVehiclesCrossSemCB(nullptr)
    , getNextVehCB(nullptr)
    , putVehSemNextVehicleCB(nullptr)
    , getVehPositionCB(nullptr)
    , getVehSpeedCB(nullptr)
    , getDistMinInterVehCB(nullptr)
    , getDistMinInterVehMaximumCB(nullptr)
    , getVehTypeCB(nullptr)
    , getSectionNbPartsCB(nullptr)
    , addDetectorCB(nullptr)
    , countDetectorCB(nullptr)
    , presenceDetectorCB(nullptr)
    , occupancyDetectorCB(nullptr)
    , equippedLinesCB(nullptr)
    , removeAllDetectorsCB(nullptr)
    , getSimulationTurningCB(nullptr)
    , setMeteringStatusCB(nullptr)
    , simulator(nullptr)
    , connection(nullptr)
    , tolerance(0.01)
    // The simulators set these before the network; the values are the micro kernel's.
    , longVehSem(1.0)
    , showErrors(true)
    , changeSGbyEntity(false)
    , changeSGbyTurning(false)
    , hybridMode(false)
    , error(new CtrlError)
{
    // A random source left by an earlier facade is not this one's.
    randomSource = nullptr;
}

CInterface::~CInterface()
{
    // The plans' heads refer to the network's signal groups: the plans go first.
    delete planSet;
    delete network;
    freeRandomSource();
    delete error;
}

CInterface* CInterface::createCInterface()
{
    if (!singleton)
        singleton = new CInterface;
    return singleton;
}

CInterface* CInterface::getCInterface()
{
    return singleton;
}

void CInterface::deleteCInterface()
{
    if (!singleton)
        return;
    singleton->CIUnLoadControl();
    // Heads released while the plan set goes still reach the simulator through the facade.
    delete singleton;
    singleton = nullptr;
}

void CInterface::SetNewControlPlanForControlJunctionCallback(NotifyJunction function, void* context)
{
    newPlanForJunctionCB = function;
    newPlanForJunctionContext = context;
}

void CInterface::SetModifyControlJunctionCallback(NotifyJunction function, void* context)
{
    modifyJunctionCB = function;
    modifyJunctionContext = context;
}

void* CInterface::getSimulationTurning(GKTurning* turning) const
{
    if (!turning)
        return getSimulationTurning(0, 0, 0);
    const int nodeId = turning->getNode() ? static_cast<int>(turning->getNode()->getId()) : 0;
    const int originId = turning->getOrigin() ? static_cast<int>(turning->getOrigin()->getId()) : 0;
    const int destinationId
        = turning->getDestination() ? static_cast<int>(turning->getDestination()->getId()) : 0;
    return getSimulationTurning(nodeId, originId, destinationId);
}

int CInterface::Guard(bool needsPlanSet)
{
    error->Reset();
    if (!network) {
        error->addError(-1005, QString::fromLatin1(CtrlMessages::noNetwork), showErrors);
        return -1005;
    }
    if (needsPlanSet && !planSet) {
        error->addError(-1012, QString::fromLatin1(CtrlMessages::noControlLoaded), showErrors);
        return -1012;
    }
    return 0;
}

int CInterface::CISetNetwork(const QString& name, const QVector<CtrlNodeInput>& nodes)
{
    error->Reset();
    try {
        delete planSet;
        planSet = nullptr;
        delete network;
        network = nullptr;
        network = CtrlNew<CtrlNetwork>(name);
        network->SetNetwork(nodes, hybridMode);
        return 0;
    } catch (...) {
        return -1;
    }
}

int CInterface::CISetNetwork(const QString& name)
{
    return CISetNetwork(name, QVector<CtrlNodeInput>());
}

void CInterface::CICreateSetControlPlan()
{
    delete planSet;
    planSet = nullptr;
    planSet = CtrlNew<SetControlPlan>(network);
}

int CInterface::CIInitControl(double time, double timeOfDay, double warmUp, double step, int seed)
{
    if (const int code = Guard(false))
        return code;
    freeRandomSource();
    try {
        randomSource = new CtrlSeed(seed);
    } catch (const std::bad_alloc&) {
        error->addError(-1002, QString::fromLatin1(CtrlMessages::allocation), showErrors);
        return -1002;
    }
    if (const int code = Guard(true))
        return code;
    try {
        planSet->InitSetControl(time, timeOfDay, warmUp, step);
        return 0;
    } catch (...) {
        return error->getCode();
    }
}

int CInterface::CIManageControl(double time, double timeOfDay, double warmUp, double step)
{
    QVector<int> restarted;
    if (const int code = Guard(true))
        return code;
    try {
        const int result = planSet->ManageControl(time, timeOfDay, warmUp, step, restarted);
        if (result == 0 && newPlanForJunctionCB) {
            for (int junction : restarted)
                newPlanForJunctionCB(newPlanForJunctionContext, junction);
        }
        return 0;
    } catch (...) {
        return error->getCode();
    }
}

double CInterface::CIGetNextEventTime()
{
    return NextControlEventTime();
}

int CInterface::CIResetControl()
{
    int result = Guard(true);
    if (result == 0) {
        try {
            planSet->ResetControl();
        } catch (...) {
            result = -1;
        }
    }
    freeRandomSource();
    return result;
}

int CInterface::CIUnLoadControl()
{
    if (const int code = Guard(false))
        return code;
    delete planSet;
    planSet = nullptr;
    removeAllDetectorsActuated();
    return 0;
}

int CInterface::CIRemoveControlPlan(int planIndex)
{
    if (const int code = Guard(true))
        return code;
    try {
        return planSet->RemoveExternalControlPlan(planIndex);
    } catch (...) {
        return error->getCode();
    }
}

int CInterface::CIGetCodeError() const
{
    if (!error)
        return 0;
    const int code = error->getCode();
    return code > -2000 && code < -1000 ? code : 0;
}

int CInterface::CIGetCodeWarning() const
{
    if (!error)
        return 0;
    const int code = error->getCode();
    return code < -2000 ? code : 0;
}

QString CInterface::CIGetMessage() const
{
    return error && error->getCode() < 0 ? error->getMessage() : QString();
}

void CInterface::setError(int code, const QString& message)
{
    if (error)
        error->addError(code, message, showErrors);
}

void CInterface::appendError(int code, const QString& message)
{
    if (error)
        error->appendMessage(code, message);
}
