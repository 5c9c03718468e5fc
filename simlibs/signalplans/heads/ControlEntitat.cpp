#include "simlibs/signalplans/heads/ControlEntitat.h"

#include "simlibs/signalplans/heads/Semafor.h"
#include "simlibs/signalplans/network/CtrlSignalGroup.h"

#include <algorithm>

ControlEntitat::ControlEntitat(int arc, int laneNumber)
    : arcId(arc)
    , lane(static_cast<unsigned char>(laneNumber))
{
}

ControlEntitat::~ControlEntitat() = default;

Semafor* ControlEntitat::GetSemafor(int index) const
{
    return index >= 0 && index < GetNbSemafors() ? heads[static_cast<size_t>(index)] : nullptr;
}

void ControlEntitat::SortSemafor()
{
    if (heads.size() < 2)
        return;
    const int arc = arcId;
    auto angle = [arc](const Semafor* head) {
        const CtrlSignalGroup* group = head->GetSignalGroup();
        return group ? group->GetMinimAngleGirCnxas(arc) : 99999999;
    };
    // Stable, so heads that compare equal keep the order they were added in.
    std::stable_sort(heads.begin(), heads.end(), [&angle](const Semafor* a, const Semafor* b) {
        if (a->GetType() != b->GetType())
            return a->GetType() < b->GetType();
        if (a->GetType() == Semafor::SignalGroupHead)
            return angle(a) > angle(b);
        return false;
    });
}
