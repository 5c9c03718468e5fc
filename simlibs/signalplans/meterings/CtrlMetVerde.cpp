#include "simlibs/signalplans/meterings/CtrlMetVerde.h"

#include "simlibs/signalplans/events/ControlEvents.h"
#include "simlibs/signalplans/facade/CtrlReport.h"
#include "simlibs/signalplans/heads/CtrlReaccio.h"
#include "simlibs/signalplans/heads/Semafor.h"
#include "simlibs/signalplans/input/CtrlInput.h"

#include <cmath>

namespace {

// The head's pending change towards red is cancelled.
void dropStateChange(Semafor* head)
{
    if (CanviEstat* pending = head->GetEventCanviEstatPending()) {
        StateChangeEventList().removeEvent(pending);
        delete pending; // clears the head's reference
    }
}

// A yellow now, red for the head at time + yellow.
void scheduleRed(Semafor* head, double at)
{
    dropStateChange(head);
    CreateStateChangeEvent(at, head, Semafor::Red);
}

} // namespace

CtrlMetVerde::CtrlMetVerde(PlaControl* owner, NetMetering* record)
    : CtrlMetering(owner, record)
{
}

CtrlMetVerde::~CtrlMetVerde()
{
    delete head;
}

int CtrlMetVerde::GreenState() const
{
    return flashInGreen ? Semafor::FlashingGreen : Semafor::Green;
}

GITList* CtrlMetVerde::SetControl(CtrlNetwork*, const CtrlMeteringControlInput* control)
{
    if (!control || control->kind != CtrlMeteringControlInput::Green) {
        controlType = 0;
        return nullptr;
    }
    controlType = static_cast<signed char>(control->type - 1);
    green = control->green;
    minGreen = control->minGreen;
    maxGreen = control->maxGreen;
    cycle = control->cycle;
    offset = control->offset;
    yellowTime = control->yellowTime;
    redPercentage = control->redPercentageInYellowTime / 100.0;
    SetFlashInGreen(control->flashInGreen);
    if (!(cycle > 0) && control->type != 1) {
        controlType = 0;
        CtrlSetError(-2017, QString::fromLatin1(CtrlMessages::zeroCycleMetering).arg(id));
    }
    if (controlType <= 0)
        return nullptr;
    const std::vector<int> metered = MeteredEntities();
    delete head;
    head = nullptr;
    head = NewHead(metered, Semafor::GreenTimeMetering);
    return EntitiesFor(metered, std::vector<SemaforMetering*>(metered.size(), head));
}

void CtrlMetVerde::Init(double time, double timeOfDay, double warmUp, double)
{
    if (controlType <= 0 || !head)
        return;
    const double red = cycle - green;
    double x = offset + planOffset - timeOfDay + warmUp;
    bool isGreen = true;
    double c = 0;
    if (cycle > 0) {
        // Whole cycles make no difference: the walks below then take at most a few states.
        x = std::fmod(x, cycle);
        if (std::fabs(x) >= 0.01 && x > 0) {
            // A green begins x ahead: walk back red, green, red, ... to now.
            for (int walked = 0; walked < 8; ++walked) {
                isGreen = walked % 2 == 1;
                x -= isGreen ? green : red;
                if (x <= 0)
                    break;
            }
            c = x;
        } else if (std::fabs(x) >= 0.01) {
            // A green began -x ago: walk forward green, red, green, ... to now.
            for (int walked = 0; walked < 8; ++walked) {
                isGreen = walked % 2 == 0;
                const double duration = isGreen ? green : red;
                if (x + duration > 0)
                    break;
                x += duration;
            }
            c = x;
        }
    }
    head->SetState(isGreen ? GreenState() : Semafor::Red);
    startState = time + c;
    endState = startState + (isGreen ? green : red);
    if (eventsEnabled)
        CreateControlEvent(this, Controlevent::MeteringGreenEnd, 0);
    const CInterface* ci = CInterface::getCInterface();
    if (!isGreen && ci && ci->isChangeSGbyEntity()) {
        for (int j = 0; j < head->GetNbEntities(); ++j) {
            void* stop = ci->setToRed(head->GetpArc(j), head->GetIdEntity(j), head->GetDistance(j),
                Semafor::GreenTimeMetering, 0, nullptr, GetLength4VehSem(), 0);
            head->SetVehicleSemafor(stop, j);
        }
    }
}

void CtrlMetVerde::Reset()
{
    if (head)
        head->Reset();
}

void CtrlMetVerde::ManageEvent(double time, double step, int)
{
    if (!head)
        return;
    const double previousEnd = endState;
    const int s = head->GetState();
    const double red = cycle - green;
    if (s == Semafor::Red && green <= 0) {
        endState += red;
    } else if (Semafor::IsGreenState(s) && red <= 0) {
        endState += green;
    } else if ((s == Semafor::Yellow && green <= 0) || s > Semafor::FlashingGreen) {
    } else if (s == Semafor::Red || s == Semafor::Yellow) {
        ProgramReaccio(head, 1, 0, time + step, 0);
        startState = endState;
        endState += green;
        head->SetState(GreenState());
    } else {
        if (yellowTime <= 0) {
            head->SetState(Semafor::Red);
            ProgramReaccio(head, 0, 1, time + step, 0);
        } else {
            // The yellow lies within the red; it never takes the whole red.
            if (red <= yellowTime)
                yellowTime = red - step;
            head->SetState(Semafor::Yellow);
            scheduleRed(head, time + yellowTime);
            ProgramReaccio(head, 0, 1, time + (1 - redPercentage) * yellowTime, 1);
        }
        startState = endState;
        endState += red;
    }
    ScheduleEnd(Controlevent::MeteringGreenEnd, previousEnd, step);
}

int CtrlMetVerde::ChangeState(int state, double time, double step, int)
{
    if (controlType <= 0 || !head)
        return UncontrolledOrFixed();
    if (state < 0 || state > 3)
        return CtrlWarning(-2003, QString::fromLatin1(CtrlMessages::meteringStateGreen));
    if (state == Semafor::Yellow && yellowTime == 0)
        return CtrlWarning(-2003, QString::fromLatin1(CtrlMessages::meteringStateRedGreen));
    const int s = head->GetState();
    const double yellowRed = time + (1 - redPercentage) * yellowTime;
    bool greenFollows = false;
    if (s == Semafor::Yellow)
        dropStateChange(head);
    if (Semafor::IsGreenState(s)) {
        greenFollows = Semafor::IsGreenState(state);
        if (state == Semafor::Red) {
            ProgramReaccio(head, 0, 1, time + step, 0);
            head->SetState(state);
        } else if (state == Semafor::Yellow) {
            ProgramReaccio(head, 0, 1, yellowRed, 0);
            head->SetState(state);
            if (eventsEnabled)
                scheduleRed(head, time + yellowTime);
        }
    } else if (Semafor::IsGreenState(state)) {
        ProgramReaccio(head, 1, 0, time + step, 0);
        head->SetState(state);
        greenFollows = true;
    } else if (s == Semafor::Red && state == Semafor::Yellow) {
        ProgramReaccio(head, 0, 0, yellowRed, 0);
        head->SetState(state);
        if (eventsEnabled)
            scheduleRed(head, time + yellowTime);
    } else if (s == Semafor::Yellow && state == Semafor::Red) {
        ProgramReaccio(head, 0, 0, time + step, 0);
        head->SetState(state);
    }
    startState = time;
    endState = time + (greenFollows ? green : cycle - green);
    if (eventsEnabled) {
        // The cycle goes on from the new state: the old end leaves, also for a fixed metering
        // whose events cannot be switched from outside.
        RemoveStateEvents();
        CreateControlEvent(this, Controlevent::MeteringGreenEnd, 0);
    }
    return 0;
}

int CtrlMetVerde::GetTime(
    double* maxGreenOut, double* greenOut, double* minGreenOut, double* cycleOut, double* offsetOut, double* yellowOut)
{
    if (maxGreenOut)
        *maxGreenOut = maxGreen;
    if (greenOut)
        *greenOut = green;
    if (minGreenOut)
        *minGreenOut = minGreen;
    if (cycleOut)
        *cycleOut = cycle;
    if (offsetOut)
        *offsetOut = offset;
    if (yellowOut)
        *yellowOut = yellowTime;
    return 0;
}

int CtrlMetVerde::SetTime(double, double, double, double, double maxGreenValue, double greenValue,
    double minGreenValue, double cycleValue, double offsetValue, double yellowValue)
{
    if (controlType <= 1)
        return UncontrolledOrFixed();
    // A cycle of no length, or a green it cannot hold, would leave the end of a state in place.
    if (!(cycleValue > 0) || !(greenValue >= 0 && greenValue <= cycleValue))
        return CtrlWarning(-2017, QString::fromLatin1(CtrlMessages::zeroCycleMetering).arg(id));
    maxGreen = maxGreenValue;
    green = greenValue;
    minGreen = minGreenValue;
    cycle = cycleValue;
    offset = offsetValue;
    yellowTime = yellowValue;
    return 0;
}

int CtrlMetVerde::GetState(int)
{
    if (controlType <= 0 || !head)
        return UncontrolledOrFixed();
    return head->GetState();
}

double CtrlMetVerde::getEndTimeCurrentState(int)
{
    Controlevent* pending = nullptr;
    if (eventsEnabled)
        FindMeteringEvent(pending, this, 0);
    return pending ? pending->GetTCambio() : -2003.0;
}

int CtrlMetVerde::SetRedPercentageInYellowTime(double fraction)
{
    if (controlType <= 0)
        return UncontrolledOrFixed();
    redPercentage = fraction;
    return 0;
}

int CtrlMetVerde::SetFlashInGreen(bool value)
{
    if (controlType <= 0)
        return UncontrolledOrFixed();
    flashInGreen = value;
    return 0;
}
