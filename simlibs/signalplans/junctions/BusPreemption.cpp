#include "simlibs/signalplans/junctions/BusPreemption.h"

#include "simlibs/signalplans/facade/CtrlReport.h"
#include "simlibs/signalplans/input/CtrlInput.h"

#include <algorithm>

BusPreemption::~BusPreemption() = default;

void BusPreemption::SetControl(const CtrlJunctionInput& junction, const CtrlBusPreemptionInput& definition)
{
    const int rings = junction.nbRings();
    dwellPhases.assign(static_cast<size_t>(rings), -1);
    CInterface* ci = CInterface::getCInterface();
    for (const CtrlDwellPhaseInput& dwell : definition.dwellPhases) {
        const int r = dwell.ring - 1;
        if (r < 0 || r >= rings)
            continue;
        int& entry = dwellPhases[static_cast<size_t>(r)];
        if (entry == -1) {
            entry = dwell.indexInRing;
        } else if (ci) {
            // The first dwell phase of the ring stays.
            ci->appendError(
                -2020, QString::fromLatin1(CtrlMessages::twoDwellPhases).arg(r + 1).arg(junction.nodeId));
        }
    }
    ptLines.assign(definition.ptLines.begin(), definition.ptLines.end());
    detPriorityRequest.assign(definition.requestDetectors.begin(), definition.requestDetectors.end());
    detPriorityEnd.assign(definition.endDetectors.begin(), definition.endDetectors.end());
    if (ci) {
        for (int detector : detPriorityRequest)
            ci->addDetectorActuatInDetectorMeasuresManager(detector);
        for (int detector : detPriorityEnd)
            ci->addDetectorActuatInDetectorMeasuresManager(detector);
    }
    delayTime = definition.delayTime;
    inhibitTime = definition.inhibitTime;
    minDwellGreenTime = definition.minDwellGreen;
    maxDwellGreenTime = definition.maxDwellGreen;
    reserveTime = definition.reserveTime;
    type = definition.type;
}

int BusPreemption::CountBuses(const std::vector<int>& detectors) const
{
    const CInterface* ci = CInterface::getCInterface();
    if (!ci)
        return 0;
    int buses = 0;
    for (int detector : detectors) {
        const std::vector<int>* lines = ci->getEquippedPTLinesDetectorActuatedFromDetectorMeasuresManager(detector);
        if (!lines)
            continue;
        for (int line : *lines) {
            if (std::find(ptLines.begin(), ptLines.end(), line) != ptLines.end())
                ++buses;
        }
    }
    return buses;
}

void BusPreemption::Detection(double time, double)
{
    const int requests = CountBuses(detPriorityRequest);
    const int ends = CountBuses(detPriorityEnd);
    if (requests > 0 && firstRequest < 0)
        firstRequest = time;
    nbRequests += requests - ends;
    // More ends than requests never leave a negative count.
    if (nbRequests < 0) {
        firstRequest = -1;
        nbRequests = 0;
    } else if (nbRequests == 0) {
        firstRequest = -1;
    }
}

void BusPreemption::ResetDetection()
{
    nbRequests = 0;
    firstRequest = -1;
}

void BusPreemption::UpdateFirstRequest(double time)
{
    if (firstRequest < 0)
        firstRequest = time;
}

bool BusPreemption::IsDelayOut(double time) const
{
    return firstRequest >= 0 && time - firstRequest >= delayTime;
}

double BusPreemption::GetTime2EndDelay(double time) const
{
    if (firstRequest < 0)
        return 0;
    return std::max(0.0, delayTime - (time - firstRequest));
}

bool BusPreemption::IsInhibit(double time) const
{
    return firstRequest >= 0 && time - firstRequest <= inhibitTime;
}

int BusPreemption::GetIndexDWellPhase(int ring) const
{
    return ring >= 0 && ring < static_cast<int>(dwellPhases.size()) ? dwellPhases[static_cast<size_t>(ring)] : -1;
}

void BusPreemption::Copy(const BusPreemption& source, int rings)
{
    const size_t copied = static_cast<size_t>(std::max(0, std::min(rings, static_cast<int>(source.dwellPhases.size()))));
    if (dwellPhases.size() < copied)
        dwellPhases.resize(copied, -1);
    std::copy(source.dwellPhases.begin(), source.dwellPhases.begin() + static_cast<long>(copied), dwellPhases.begin());
    ptLines = source.ptLines;
    detPriorityRequest = source.detPriorityRequest;
    detPriorityEnd = source.detPriorityEnd;
    delayTime = source.delayTime;
    inhibitTime = source.inhibitTime;
    minDwellGreenTime = source.minDwellGreenTime;
    maxDwellGreenTime = source.maxDwellGreenTime;
    reserveTime = source.reserveTime;
    type = source.type;
    nbRequests = source.nbRequests;
    firstRequest = source.firstRequest;
}
