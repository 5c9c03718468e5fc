#include "simlibs/signalplans/plans/DetectorActuated.h"

#include "simlibs/signalplans/facade/CInterface.h"

#include <algorithm>

void DetectorActuated::Init(int id, bool isLocking, double delay, double extension, int lanes)
{
    measures.clear();
    idDet = id;
    locking = isLocking;
    callDelay = delay;
    callExtension = extension;
    // A count is shared out over the lanes; a detector always covers at least one.
    nbLanes = std::max(lanes, 1);
    count = 0;
    presence = false;
    if (const CInterface* ci = CInterface::getCInterface())
        ci->addDetectorActuatInDetectorMeasuresManager(id);
}

void DetectorActuated::Reset()
{
    measures.clear();
}

void DetectorActuated::RemoveAllDetection(double time)
{
    if (!IsUsingDelayOrExtension())
        return;
    while (!measures.empty() && measures.front().time + callDelay + callExtension < time)
        measures.pop_front();
}

void DetectorActuated::Detection(double time, double step)
{
    RemoveAllDetection(time - step);
    const CInterface* ci = CInterface::getCInterface();
    int counted = 0;
    if (locking && ci) {
        const int n = ci->getCountDetectorActuatedFromDetectorMeasuresManager(idDet);
        if (n > 0)
            counted = (n + nbLanes - 1) / nbLanes;
    }
    const int present = ci ? ci->getPresenceDetectorActuatedFromDetectorMeasuresManager(idDet) : 0;
    const auto counted8 = static_cast<unsigned char>(std::min(counted, 255));
    if (IsUsingDelayOrExtension()) {
        if (present > 0 || counted > 0)
            measures.emplace_back(time, counted8, present > 0);
    } else {
        count = counted8;
        presence = present > 0;
    }
}

bool DetectorActuated::GetPresence(double time) const
{
    if (!IsUsingDelayOrExtension())
        return presence;
    return std::any_of(measures.begin(), measures.end(),
        [&](const DetectorMeasure& m) { return m.presence && m.time + callDelay <= time; });
}

int DetectorActuated::GetCount(double time) const
{
    if (!IsUsingDelayOrExtension())
        return count;
    int total = 0;
    for (const DetectorMeasure& m : measures) {
        if (m.count > 0 && m.time + callDelay <= time)
            total += m.count;
    }
    return total;
}
