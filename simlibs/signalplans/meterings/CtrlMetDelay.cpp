#include "simlibs/signalplans/meterings/CtrlMetDelay.h"

#include "simlibs/signalplans/events/ControlEvents.h"
#include "simlibs/signalplans/facade/CtrlReport.h"
#include "simlibs/signalplans/heads/CtrlSeed.h"
#include "simlibs/signalplans/heads/Semafor.h"
#include "simlibs/signalplans/input/CtrlInput.h"

#include <algorithm>
#include <cmath>

CtrlMetDelay::CtrlMetDelay(PlaControl* owner, NetMetering* record)
    : CtrlMetering(owner, record)
{
}

CtrlMetDelay::~CtrlMetDelay()
{
    for (SemaforMetering* head : heads)
        delete head;
}

GITList* CtrlMetDelay::SetControl(CtrlNetwork*, const CtrlMeteringControlInput* control)
{
    if (!control || control->kind != CtrlMeteringControlInput::Delay)
        return nullptr;
    controlType = static_cast<signed char>(control->type - 1);
    meanDelay = control->mean;
    delayDeviation = control->deviation;
    if (controlType <= 0)
        return nullptr;
    const std::vector<int> metered = MeteredEntities();
    for (SemaforMetering* head : heads)
        delete head;
    heads.clear();
    released.assign(metered.size(), 0);
    held.assign(metered.size(), nullptr);
    for (int entity : metered)
        heads.push_back(NewHead({ entity }, Semafor::DelayMetering));
    return EntitiesFor(metered, heads);
}

SemaforMetering* CtrlMetDelay::GetHead(int lane) const
{
    return lane >= 0 && lane < GetNbLanes() ? heads[static_cast<size_t>(lane)] : nullptr;
}

double CtrlMetDelay::D(int k)
{
    // The distance is kept under the lane number minus 1, the entity index of lanes numbered from 1.
    return GetDistanceInEntity(heads[static_cast<size_t>(k)]->GetIdEntity(0) - 1);
}

double CtrlMetDelay::GetAvgDelayTime(int vehicleType) const
{
    auto found = delaysByType.find(vehicleType);
    return vehicleType == 0 || found == delaysByType.end() ? meanDelay : found->second.first;
}

double CtrlMetDelay::GetDevDelayTime(int vehicleType) const
{
    auto found = delaysByType.find(vehicleType);
    return vehicleType == 0 || found == delaysByType.end() ? delayDeviation : found->second.second;
}

void CtrlMetDelay::Init(double, double, double, double)
{
    if (controlType <= 0 || heads.empty())
        return;
    const CInterface* ci = CInterface::getCInterface();
    for (int k = 0; k < GetNbLanes(); ++k) {
        released[static_cast<size_t>(k)] = 0;
        held[static_cast<size_t>(k)] = nullptr;
        SemaforMetering* head = heads[static_cast<size_t>(k)];
        if (!ci || !ci->isChangeSGbyEntity())
            continue;
        // Every metered lane starts closed.
        for (int j = 0; j < head->GetNbEntities(); ++j) {
            void* stop = ci->setToRed(
                head->GetpArc(j), head->GetIdEntity(j), D(k), Semafor::DelayMetering, 0, nullptr, GetLength4VehSem(), 0);
            head->SetVehicleSemafor(stop, j);
        }
    }
}

void CtrlMetDelay::Reset()
{
    for (SemaforMetering* head : heads)
        head->Reset();
}

void CtrlMetDelay::RemoveDelayEvent(int k)
{
    Controlevent* pending = nullptr;
    FindMeteringEvent(pending, this, static_cast<unsigned char>(k));
    if (pending) {
        ControlEventList().removeEvent(pending);
        delete pending;
    }
}

int CtrlMetDelay::Actualization(double time, double, double, double step)
{
    const CInterface* ci = CInterface::getCInterface();
    if (controlType <= 0 || !ci)
        return 0;
    const double tolerance = ci->getTolerance();
    for (int k = 0; k < GetNbLanes(); ++k) {
        SemaforMetering* head = heads[static_cast<size_t>(k)];
        void* stop = head->GetVehicleSemafor(0);
        if (!stop)
            continue;
        const double d0 = D(k);
        if (std::fabs(ci->getVehPosition(stop) - d0) < tolerance) {
            // The stop vehicle stands at the stop line.
            head->SetState(Semafor::Red);
            released[static_cast<size_t>(k)] = 0;
        }
        double gap = 0;
        void* vehicle = ci->getNextVeh(stop, true, gap);
        if (!vehicle)
            continue;
        void*& holding = held[static_cast<size_t>(k)];
        if (holding && holding != vehicle) {
            holding = nullptr; // the held vehicle has gone elsewhere: its delay no longer applies
            if (eventsEnabled)
                RemoveDelayEvent(k);
        }
        const double d = ci->getVehPosition(vehicle) - gap;
        const double speed = ci->getVehSpeed(vehicle);
        const int vehicleType = ci->getVehType(vehicle);
        const double margin = std::max(1.25 * ci->getDistMinInterVeh(vehicle), ci->getDistMinInterVehMaximum(vehicle));
        const bool queued = ci->getQueuingUpSpeed() > speed;
        const bool inReach = d >= d0 - GetLength4VehSem() - margin - 10 * tolerance - speed * step && d <= d0;
        if (!queued || !inReach || holding)
            continue;
        // Drawn from the run's shared stream; before the control's initialisation there is none.
        CtrlSeed* shared = CtrlRandomSource();
        double delay = shared ? shared->Normal(GetAvgDelayTime(vehicleType), GetDevDelayTime(vehicleType))
                              : GetAvgDelayTime(vehicleType);
        if (!(delay >= 0))
            delay = 0;
        endState = time + delay;
        holding = vehicle;
        head->SetState(Semafor::Red);
        released[static_cast<size_t>(k)] = 0;
        if (eventsEnabled)
            CreateControlEvent(this, Controlevent::MeteringDelayEnd, k);
    }
    return 0;
}

void CtrlMetDelay::ManageEvent(double, double, int k)
{
    const CInterface* ci = CInterface::getCInterface();
    if (k < 0 || k >= GetNbLanes() || !ci)
        return;
    SemaforMetering* head = heads[static_cast<size_t>(k)];
    released[static_cast<size_t>(k)] = 1;
    held[static_cast<size_t>(k)] = nullptr;
    head->SetState(Semafor::Green);
    void* stop = head->GetVehicleSemafor(0);
    double gap = 0;
    void* vehicle = ci->getNextVeh(stop, true, gap);
    if (!vehicle) {
        head->SetState(Semafor::Red);
        released[static_cast<size_t>(k)] = 0;
        return;
    }
    // A new stop behind the vehicle, then the old one goes: exactly that vehicle passes.
    void* behind = ci->putVehSemNextVehicle(vehicle, stop, D(k), gap, Semafor::DelayMetering, GetLength4VehSem());
    if (stop)
        ci->setToGreen(stop, 0, nullptr);
    head->SetVehicleSemafor(behind, 0);
}

int CtrlMetDelay::ChangeState(int state, double time, double step, int lane)
{
    if (controlType <= 0)
        return UncontrolledOrFixed();
    if (!Semafor::IsGreenState(state))
        return CtrlWarning(-2003, QString::fromLatin1(CtrlMessages::meteringStateDelay));
    const SemaforMetering* head = GetHead(lane - 1);
    if (!head)
        return -2022;
    if (head->GetState() != state)
        ManageEvent(time, step, lane - 1);
    return 0;
}

int CtrlMetDelay::GetDistr(double* mean, double* deviation)
{
    if (mean)
        *mean = meanDelay;
    if (deviation)
        *deviation = delayDeviation;
    return 0;
}

int CtrlMetDelay::SetDistr(double mean, double deviation, int vehicleType)
{
    if (controlType <= 1)
        return UncontrolledOrFixed();
    if (vehicleType == 0) {
        meanDelay = mean;
        delayDeviation = deviation;
    } else {
        delaysByType[vehicleType] = { mean, deviation };
    }
    return 0;
}

int CtrlMetDelay::GetState(int lane)
{
    if (controlType <= 0)
        return UncontrolledOrFixed();
    const SemaforMetering* head = GetHead(lane - 1);
    return head ? head->GetState() : -2022;
}

double CtrlMetDelay::getEndTimeCurrentState(int lane)
{
    if (lane < 0 || lane >= GetNbLanes() || !held[static_cast<size_t>(lane)] || !eventsEnabled)
        return -2003.0;
    Controlevent* pending = nullptr;
    FindMeteringEvent(pending, this, static_cast<unsigned char>(lane));
    return pending ? pending->GetTCambio() : -2003.0;
}
