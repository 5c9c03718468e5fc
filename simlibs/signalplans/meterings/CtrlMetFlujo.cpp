#include "simlibs/signalplans/meterings/CtrlMetFlujo.h"

#include "simlibs/signalplans/events/ControlEvents.h"
#include "simlibs/signalplans/facade/CtrlReport.h"
#include "simlibs/signalplans/heads/CtrlReaccio.h"
#include "simlibs/signalplans/heads/Semafor.h"
#include "simlibs/signalplans/input/CtrlInput.h"

#include <algorithm>
#include <limits>

CtrlMetFlujo::CtrlMetFlujo(PlaControl* owner, NetMetering* record)
    : CtrlMetering(owner, record)
{
}

CtrlMetFlujo::~CtrlMetFlujo()
{
    delete head;
}

GITList* CtrlMetFlujo::SetControl(CtrlNetwork*, const CtrlMeteringControlInput* control)
{
    // A flow ALINEA record is a flow record too.
    if (!control
        || (control->kind != CtrlMeteringControlInput::Flow && control->kind != CtrlMeteringControlInput::FlowAlinea))
        return nullptr;
    controlType = static_cast<signed char>(control->type - 1);
    flow = control->flow;
    minFlow = control->minFlow;
    maxFlow = control->maxFlow;
    if (controlType <= 0)
        return nullptr;
    const std::vector<int> metered = MeteredEntities();
    delete head;
    head = nullptr;
    head = NewHead(metered, Semafor::FlowMetering);
    return EntitiesFor(metered, std::vector<SemaforMetering*>(metered.size(), head));
}

double CtrlMetFlujo::Limited(double value) const
{
    return std::max(std::min(value, maxFlow), minFlow);
}

void CtrlMetFlujo::SizeCycle(double reaction, bool lengthen)
{
    const int lanes = head ? head->GetNbEntities() : 0;
    const int platoon = GetPlatoonLength();
    // No flow (also a negative one): the metering stays red.
    if (!(flow > 0)) {
        cycle = std::numeric_limits<double>::max();
        green = 0;
        return;
    }
    cycle = 3600.0 * lanes * platoon / flow;
    green = fCalculTVerdFlowMet(platoon, reaction);
    if (green > cycle) {
        if (lengthen)
            cycle = green;
        else
            green = cycle;
    }
}

void CtrlMetFlujo::Init(double time, double, double, double)
{
    if (controlType <= 0 || !head)
        return;
    const CInterface* ci = CInterface::getCInterface();
    SizeCycle(ci ? ci->getReactionTimeAtTrafficLight() : 1.0, false);
    ProgramReaccio(head, 0, 1, time, 0);
    head->SetState(Semafor::Red);
    startState = time;
    endState = time + (cycle - green);
    crossed = 0;
    if (eventsEnabled)
        CreateControlEvent(this, Controlevent::MeteringFlowEnd, 0);
}

void CtrlMetFlujo::Reset()
{
    if (head)
        head->Reset();
}

int CtrlMetFlujo::Actualization(double time, double, double, double)
{
    if (controlType <= 0 || !head || !Semafor::IsGreenState(head->GetState()))
        return 0;
    const CInterface* ci = CInterface::getCInterface();
    int counted = crossed;
    for (int j = 0; j < head->GetNbEntities() && ci; ++j)
        counted += std::max(0, ci->getNbVehiclesCrossSem(head->GetpArc(j), head->GetIdEntity(j), head->GetDistance(j)));
    crossed = static_cast<unsigned char>(std::min(counted, 255));
    if (crossed < head->GetNbEntities() * GetPlatoonLength())
        return 0;
    // The platoon has passed: red now, and the next green where the cycle puts it.
    ProgramReaccio(head, 0, 1, time, 0);
    startState = endState;
    endState += cycle - green;
    head->SetState(Semafor::Red);
    crossed = 0;
    if (eventsEnabled) {
        RemoveStateEvents();
        CreateControlEvent(this, Controlevent::MeteringFlowEnd, 0);
    }
    return 0;
}

void CtrlMetFlujo::ManageEvent(double time, double step, int)
{
    if (!head)
        return;
    const double previousEnd = endState;
    const int s = head->GetState();
    if (s == Semafor::Red) {
        ProgramReaccio(head, 1, 0, time + step, 0);
        startState = endState;
        endState += green;
        head->SetState(Semafor::Green);
        crossed = 0;
    } else if (Semafor::IsGreenState(s)) {
        startState = endState;
        if (cycle - green > 0) {
            ProgramReaccio(head, 0, 1, time + step, 0);
            endState += cycle - green;
            head->SetState(Semafor::Red);
        } else {
            endState += green; // no red: the head stays green
        }
        crossed = 0;
    }
    ScheduleEnd(Controlevent::MeteringFlowEnd, previousEnd, step);
}

int CtrlMetFlujo::ChangeState(int state, double time, double step, int)
{
    if (controlType <= 0 || !head)
        return UncontrolledOrFixed();
    if (state != Semafor::Red && !Semafor::IsGreenState(state))
        return CtrlWarning(-2003, QString::fromLatin1(CtrlMessages::meteringStateRedGreen));
    const int s = head->GetState();
    if (s == Semafor::Red && Semafor::IsGreenState(state))
        ProgramReaccio(head, 1, 0, time + step, 0);
    else if (Semafor::IsGreenState(s) && state == Semafor::Red)
        ProgramReaccio(head, 0, 1, time + step, 0);
    if (s == Semafor::Red || Semafor::IsGreenState(s))
        crossed = 0;
    startState = time;
    endState = time + (Semafor::IsGreenState(state) ? green : cycle - green);
    head->SetState(state);
    if (eventsEnabled) {
        // The old end leaves, also for a fixed metering whose events cannot be switched from outside.
        RemoveStateEvents();
        CreateControlEvent(this, Controlevent::MeteringFlowEnd, 0);
    }
    return 0;
}

int CtrlMetFlujo::GetFlow(double* maxFlowOut, double* flowOut, double* minFlowOut)
{
    if (maxFlowOut)
        *maxFlowOut = maxFlow;
    if (flowOut)
        *flowOut = flow;
    if (minFlowOut)
        *minFlowOut = minFlow;
    return 0;
}

int CtrlMetFlujo::SetFlow(double time, double step, double maxValue, double flowValue, double minValue, bool restart)
{
    if (controlType <= 1)
        return UncontrolledOrFixed();
    maxFlow = maxValue;
    minFlow = minValue;
    flow = Limited(flowValue);
    const CInterface* ci = CInterface::getCInterface();
    SizeCycle((ci ? ci->getReactionTimeAtTrafficLight() : 1.0) + step, true);
    if (restart)
        ChangeState(Semafor::Green, time, step, 0);
    return 0;
}

int CtrlMetFlujo::GetState(int)
{
    if (controlType <= 0 || !head)
        return UncontrolledOrFixed();
    return head->GetState();
}

double CtrlMetFlujo::getEndTimeCurrentState(int)
{
    return -2009.0;
}
