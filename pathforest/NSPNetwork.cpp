#include "pathforest/NSPNetwork.h"

#include <algorithm>

NSPNetwork::NSPNetwork() = default;
NSPNetwork::NSPNetwork(const NSPNetwork& other) = default;
NSPNetwork& NSPNetwork::operator=(const NSPNetwork& other) = default;
NSPNetwork::~NSPNetwork() = default;

void NSPNetwork::AddSection(int id, double cost)
{
    arcs.emplace_back(id, cost);
}

void NSPNetwork::AddTurning(long fromId, long toId, double cost)
{
    turnings.emplace_back(fromId, toId, cost);
}

void NSPNetwork::CompleteConstruction()
{
    std::sort(arcs.begin(), arcs.end(),
              [](const NSPNetArc& a, const NSPNetArc& b) { return a.id < b.id; });
    for (NSPNetTurning& turning : turnings) {
        turning.fromArc = static_cast<int>(InternIndexArc(turning.fromArc));
        turning.toArc = static_cast<int>(InternIndexArc(turning.toArc));
    }
    std::sort(turnings.begin(), turnings.end(), [](const NSPNetTurning& a, const NSPNetTurning& b) {
        return a.toArc < b.toArc || (a.toArc == b.toArc && a.fromArc < b.fromArc);
    });
    CreateBackwardStar();
    // Nothing is added any more: give back what geometric growth reserved.
    arcs.shrink_to_fit();
    turnings.shrink_to_fit();
}

long NSPNetwork::InternIndexArc(long id) const
{
    if (id == -1)
        return -1;
    long lo = 0;
    long hi = static_cast<long>(arcs.size()) - 1;
    while (lo <= hi) {
        const long mid = (lo + hi) / 2;
        const long midId = arcs[mid].id;
        if (midId == id)
            return mid;
        if (midId > id)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return -1;
}

long NSPNetwork::GetSPNetNbSections() const
{
    return static_cast<long>(arcs.size());
}

long NSPNetwork::GetIdArc(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= arcs.size())
        return -1;
    return arcs[index].id;
}

double NSPNetwork::GetCostSection(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= arcs.size())
        return 0.0;
    return arcs[index].cost;
}

NSPNetArc* NSPNetwork::GetSPNetArcs(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= arcs.size())
        return nullptr;
    return &arcs[index];
}

NSPNetTurning* NSPNetwork::GetSPNetTurning(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= turnings.size())
        return nullptr;
    return &turnings[index];
}

void NSPNetwork::CreateBackwardStar()
{
    const long nbArcs = static_cast<long>(arcs.size());
    for (long a = 0; a < nbArcs; ++a) {
        long first = 0;
        long count = 0;
        if (!FindIncomingTurnings(a, &first, &count)) {
            first = 0;
            count = 0;
        }
        arcs[a].firstTurning = static_cast<int>(first);
        arcs[a].nbTurnings = static_cast<int>(count);
    }
}

bool NSPNetwork::FindIncomingTurnings(long arc, long* first, long* count) const
{
    *first = 0;
    *count = 0;
    long lo = 0;
    long hi = static_cast<long>(turnings.size()) - 1;
    long found = -1;
    while (lo <= hi) {
        const long mid = (lo + hi) / 2;
        const long midArc = turnings[mid].toArc;
        if (midArc == arc) {
            found = mid;
            break;
        }
        if (midArc > arc)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    if (found < 0)
        return false;

    long begin = found;
    while (begin > 0 && turnings[begin - 1].toArc == arc)
        --begin;
    long end = found + 1;
    while (end < static_cast<long>(turnings.size()) && turnings[end].toArc == arc)
        ++end;
    *first = begin;
    *count = end - begin;
    return true;
}
