#include "simlibs/signalplans/junctions/ControlCoordinatedRing.h"

#include "simlibs/signalplans/plans/CtrlActuatedPhase.h"

#include <QDebug>
#include <QString>

ControlCoordinatedRing::ControlCoordinatedRing(int value)
    : ControlActuatedRing(value)
{
}

void ControlCoordinatedRing::SetCoordination(int position)
{
    phaseCoordinated = static_cast<short>(position);
    const CtrlPhase* phase = GetPhase(position);
    durationPhaseCoordinated = phase ? phase->GetDuration() : 0;
    cycleDuration = GetTotalDuration();
}

double ControlCoordinatedRing::GetTotalDurationPreviousCoordinatedPhase() const
{
    double total = 0;
    for (int p = 0; p < phaseCoordinated && p < GetNbPhases(); ++p) {
        if (const CtrlPhase* phase = GetPhase(p))
            total += phase->GetDuration();
    }
    return total;
}

double ControlCoordinatedRing::TimeWithinCycle() const
{
    return currentTimeInCycle < cycleDuration ? currentTimeInCycle : currentTimeInCycle - cycleDuration;
}

bool ControlCoordinatedRing::ValidPermissivePeriod(double tc, int position) const
{
    const CtrlActuatedPhase* phase = ActuatedAt(position);
    return phase && phase->GetPermisiveFrom() <= tc && tc <= phase->GetPermisiveTo();
}

bool ControlCoordinatedRing::ServableAt(double tc, int position) const
{
    const CtrlActuatedPhase* phase = ActuatedAt(position);
    return phase && (phase->GetRecall() == 3 || ValidPermissivePeriod(tc, position));
}

void ControlCoordinatedRing::Init(double offset, double time, double timeOfDay, double warmUp, double step)
{
    int position = 0;
    double elapsed = 0;
    if (GetNbPhases() > 0) {
        Reset();
        GetInitialPhaseAndTime(
            position, elapsed, NextIndexPhase(phaseCoordinated), offset, time, timeOfDay, warmUp, step);
        indexCurrentPhase = static_cast<short>(position);
        SetIndexForcedPhase(-1);
        if (CtrlPhase* phase = GetPhase(position))
            phase->ActivatedAt(time - elapsed, true);
    }
    if (indexCurrentPhase == phaseCoordinated) {
        currentTimeInCycle = cycleDuration - durationPhaseCoordinated + elapsed;
    } else {
        // The phases strictly between the coordinated phase and the current one have run.
        currentTimeInCycle = elapsed;
        int p = PreviousIndexPhase(indexCurrentPhase);
        for (int walked = 0; p != phaseCoordinated && walked < GetNbPhases(); ++walked) {
            if (const CtrlPhase* phase = GetPhase(p))
                currentTimeInCycle += phase->GetDuration();
            p = PreviousIndexPhase(p);
        }
    }
    ClearRunFlags();
}

int ControlCoordinatedRing::OtherActuation(int p, double shift)
{
    if (const int forced = ForcedOther(); forced >= 0)
        return forced;
    if (inhibitActuations)
        return -1;
    const double tc = TimeWithinCycle() - shift;
    return FirstAfter(p, [&](int q) {
        const CtrlActuatedPhase* phase = ActuatedAt(q);
        return phase && ServableAt(tc, q) && phase->HasAnActuation();
    });
}

int ControlCoordinatedRing::OtherRecall(int p)
{
    if (const int forced = ForcedOther(); forced >= 0)
        return forced;
    const double tc = TimeWithinCycle();
    if (ptPriorityRequest && pending2ServeDwellPhase && indexDWellPhase >= 0 && typeofPriorityRequest == 0
        && ServableAt(tc, indexDWellPhase))
        return indexDWellPhase;
    const int found = FirstAfter(p, [&](int q) {
        const CtrlActuatedPhase* phase = ActuatedAt(q);
        return phase && phase->GetRecall() != 0 && ServableAt(tc, q);
    });
    return found >= 0 ? found : p;
}

bool ControlCoordinatedRing::DwellServableNow() const
{
    return ServableAt(TimeWithinCycle(), indexDWellPhase);
}

bool ControlCoordinatedRing::RequestRestartsDwell(const CtrlPhase& phase, double minDwell) const
{
    // Only when the dwell fits before the phase's force-off.
    return phase.GetForceOff() >= currentTimeInCycle + minDwell;
}

bool ControlCoordinatedRing::Coordination(double& cycle, double& timeInCycle) const
{
    cycle = cycleDuration;
    timeInCycle = currentTimeInCycle;
    return true;
}

void ControlCoordinatedRing::PhaseEnded(int current)
{
    if (current == phaseCoordinated)
        currentTimeInCycle -= cycleDuration;
}

void ControlCoordinatedRing::StatusDone()
{
    if (currentTimeInCycle > cycleDuration)
        currentTimeInCycle -= cycleDuration;
}

void ControlCoordinatedRing::SetNewStatus(double time, double step, int target, double excess)
{
    ControlActuatedRing::SetNewStatus(time, step, target, excess);
    // The only place where the time in cycle advances.
    currentTimeInCycle += step;
}

void ControlCoordinatedRing::PrintOutStatus(double time)
{
    PrintPhaseLine(time);
    const CtrlPhase* phase = GetCurrentPhase();
    if (!phase || phase->IsAnInterPhase())
        return;
    qDebug().noquote() << QString::asprintf("                       Cycle %.2f  Current Time of Cycle %.2f ",
        cycleDuration, currentTimeInCycle);
    if (phase->GetRecall() == 3)
        qDebug().noquote() << QStringLiteral("\n");
    else
        qDebug().noquote() << QString::asprintf(" ForceOff %.2f\n", phase->GetForceOff());
}
