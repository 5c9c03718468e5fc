#include "simlibs/signalplans/network/CtrlArc.h"

#include "simlibs/signalplans/facade/CInterface.h"

#include <algorithm>

CtrlArc::~CtrlArc() = default;

int CtrlArc::SetEntities()
{
    entities.clear();
    const CInterface* ci = CInterface::getCInterface();
    int first1 = 0, last1 = -1, first2 = 0, last2 = -1;
    if (!ci || !ci->setupRangeLanes(id, &first1, &last1, &first2, &last2))
        return 0; // the simulator gives no lane ranges: the arc has no entity
    const int lowest = std::min(first1, first2);
    const int count = std::max(last1, last2) - lowest + 1;
    // Entity counts and lanes are held in 8 bits.
    if (lowest < 0 || count > 255 || lowest + count - 1 > 255 || first2 < 0 || last2 > 255)
        return -2024;
    if (count <= 0)
        return 0;
    entities.resize(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        CtrlEntitat& entity = entities[static_cast<size_t>(k)];
        const int lane = lowest + k;
        entity.SetIdEntitat(static_cast<unsigned char>(lane));
        double start = 0, end = 0;
        ci->getDistancesEntity(id, lane, &start, &end);
        entity.SetXIniEntitat(start);
        entity.SetXFinEntitat(end);
    }
    for (int lane = first1; lane <= last1; ++lane)
        entities[static_cast<size_t>(lane - lowest)].SetTypeEntitat(1);
    for (int lane = first2; lane <= last2; ++lane) {
        CtrlEntitat& entity = entities[static_cast<size_t>(lane - lowest)];
        entity.SetTypeEntitat(entity.GetType() == 1 ? 3 : 2);
    }
    firstLane2 = static_cast<unsigned char>(first2);
    lastLane2 = static_cast<unsigned char>(last2);
    return 0;
}

const CtrlEntitat* CtrlArc::GetEntity(int index) const
{
    return index >= 0 && index < GetNbEntities() ? &entities[static_cast<size_t>(index)] : nullptr;
}

const CtrlCnxa* CtrlArc::GetCnxa(int index) const
{
    return index >= 0 && index < GetNbCnxa() ? &connections[static_cast<size_t>(index)] : nullptr;
}
