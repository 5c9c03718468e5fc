#include "microkernel/network/YXKLaneType.h"

#include "microkernel/model/YXKModel.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"

#include <QDebug>

#include <algorithm>

void YXKLaneType::CompleteReservationPerVehicleTypes(const YXKModel& model, int n)
{
    reservationByVehicleType.assign(static_cast<size_t>(n > 0 ? n : 0), eNoReservation);
    for (const YXKReservedVehType& reserved : reservedClasses) {
        const size_t c = static_cast<size_t>(reserved.vehicleClass);
        if (reserved.vehicleClass < 1 || c >= model.vehicleClassMembership.size())
            continue;
        const std::vector<std::uint8_t>& members = model.vehicleClassMembership[c];
        for (int t = 1; t <= n; ++t) {
            if (static_cast<size_t>(t) >= members.size() || !members[static_cast<size_t>(t)])
                continue;
            YXKReservationType& entry = reservationByVehicleType[static_cast<size_t>(t - 1)];
            // The strongest reservation of the type's classes wins: 3, then 2, then 1.
            if (reserved.type >= eReserved && reserved.type <= eTram && reserved.type > entry)
                entry = reserved.type;
        }
    }
}

YXKReservationType YXKLaneType::GetReservationType(int vehicleType) const
{
    if (reservationByVehicleType.empty())
        return eNoReservation;
    const int at = vehicleType - 1;
    if (at < 0 || at >= static_cast<int>(reservationByVehicleType.size())) {
        qDebug("ARRAY bounds read at %i (size %i)", at, static_cast<int>(reservationByVehicleType.size()));
        return eNoReservation;
    }
    return reservationByVehicleType[static_cast<size_t>(at)];
}

bool YXKLaneType::operator==(const YXKLaneType& other) const
{
    if (reservedClasses.size() != other.reservedClasses.size()
        || apply2LanesCFModel != other.apply2LanesCFModel)
        return false;
    for (const YXKReservedVehType& reserved : reservedClasses)
        if (std::find(other.reservedClasses.begin(), other.reservedClasses.end(), reserved)
            == other.reservedClasses.end())
            return false;
    return true;
}

void YXKSectionContainerLaneType::AddLaneType(int lane, YXKLaneType* type)
{
    const int n = static_cast<int>(laneTypeOfLane.size());
    if (lane < 1 || lane > n) {
        qDebug("YXKSectionContainerLaneType::AddLaneType Size %i Pos %i", n, lane - 1);
        return;
    }
    laneTypeOfLane[static_cast<size_t>(lane - 1)] = type;
}

YXKLaneType* YXKSectionContainerLaneType::LaneType(int lane) const
{
    return lane >= 1 && lane <= static_cast<int>(laneTypeOfLane.size())
        ? laneTypeOfLane[static_cast<size_t>(lane - 1)]
        : nullptr;
}

void YXKSectionContainerLaneType::CompleteReservationPerVehicleTypes(int n)
{
    hasReservedLane.assign(static_cast<size_t>(n > 0 ? n : 0), 0);
    hasCompulsoryLane.assign(static_cast<size_t>(n > 0 ? n : 0), 0);
    for (const YXKLaneType* type : laneTypeOfLane) {
        if (!type || !type->HasTable())
            continue;
        for (int t = 1; t <= n; ++t) {
            const YXKReservationType reservation = type->GetReservationType(t);
            if (reservation != eNoReservation)
                hasReservedLane[static_cast<size_t>(t - 1)] = 1;
            if (reservation == eCompulsory || reservation == eTram)
                hasCompulsoryLane[static_cast<size_t>(t - 1)] = 1;
        }
    }
}

bool YXKSectionContainerLaneType::HasReservedLane(int t) const
{
    return t > 0 && static_cast<size_t>(t) <= hasReservedLane.size()
        && hasReservedLane[static_cast<size_t>(t - 1)];
}

bool YXKSectionContainerLaneType::HasCompulsoryLane(int t) const
{
    return t > 0 && static_cast<size_t>(t) <= hasCompulsoryLane.size()
        && hasCompulsoryLane[static_cast<size_t>(t - 1)];
}

bool YXKSectionContainerLaneType::IsCompulsory(int t, int lane) const
{
    const YXKLaneType* type = LaneType(lane);
    return t > 0 && type && type->GetReservationType(t) != eNoReservation;
}

bool YXKSectionContainerLaneType::IsTram(int t, int lane) const
{
    const YXKLaneType* type = LaneType(lane);
    return type && t > 0 && type->GetReservationType(t) == eTram;
}

void YXKSectionContainerLaneType::GetReservedLanes(int& first, int& last) const
{
    const int n = static_cast<int>(laneTypeOfLane.size());
    for (int lane = 1; lane <= n; ++lane)
        if (LaneType(lane)) {
            first = lane;
            break;
        }
    if (first - 1 < 0 || first - 1 >= n) {
        qDebug("YXKSectionContainerLaneType::GetReservedLanes Size %i Pos %i", n, first - 1);
        return;
    }
    last = first;
    while (last + 1 <= n && LaneType(last + 1))
        ++last;
}

bool YXKSectionContainerLaneType::IsAllowedtoDrive(
    int t, int fromLane, int toLane, const YXKSection& section) const
{
    const int n = static_cast<int>(laneTypeOfLane.size());
    for (int lane = fromLane; lane <= toLane; ++lane) {
        if (lane - 1 < 0 || lane - 1 >= n) {
            qDebug(
                "ARRAY bounds read YXKSectionContainerLaneType::IsAllowedtoDrive at %i size %i", lane - 1, n);
            continue;
        }
        const YXKLaneType* type = LaneType(lane);
        if (type && t > 0 && (!type->HasTable() || type->GetReservationType(t) == eNoReservation))
            continue;
        const enti* entity = section.GetEntity(lane);
        // Lane closures come with the traffic-management actions; a closed lane is not allowed.
        if (entity && entity->closureState == 0)
            return true;
    }
    return false;
}

int YXKSectionContainerLaneType::GetCloserAllowedLane(
    int t, int lane, int laneCount, const YXKSection& section, int roadSide) const
{
    if (IsAllowedtoDrive(t, lane, lane, section))
        return lane;
    int up = -1;
    for (int candidate = lane + 1; candidate <= laneCount && up < 0; ++candidate)
        if (IsAllowedtoDrive(t, candidate, candidate, section))
            up = candidate;
    int down = -1;
    for (int candidate = lane - 1; candidate >= 1 && down < 0; --candidate)
        if (IsAllowedtoDrive(t, candidate, candidate, section))
            down = candidate;
    if (up == -1)
        return down > 0 ? down : lane;
    if (down == -1)
        return up;
    // The look-ahead rating comes with lane changing: the nearer lane, ties by the road side.
    if (up - lane != lane - down)
        return up - lane < lane - down ? up : down;
    return roadSide != 0 ? up : down;
}

int YXKSectionContainerLaneType::closerWith(int t, int lane, int step, YXKReservationType wanted) const
{
    auto has = [&](int candidate) {
        const YXKLaneType* type = LaneType(candidate);
        return type && type->GetReservationType(t) == wanted;
    };
    if (lane > 0 && has(lane))
        return lane;
    const int n = static_cast<int>(laneTypeOfLane.size());
    if (step == 0)
        return -1;
    int found = -1;
    for (int candidate = lane + step; candidate >= 1 && candidate <= n; candidate += step)
        if (has(candidate))
            found = candidate;
    if (found > 0)
        return found;
    for (int candidate = lane - step; candidate >= 1 && candidate <= n; candidate -= step)
        if (has(candidate))
            found = candidate;
    return found;
}

int YXKSectionContainerLaneType::GetCloserTramLane(int t, int lane, int step) const
{
    return closerWith(t, lane, step, eTram);
}

int YXKSectionContainerLaneType::GetCloserCompulsoryLane(int t, int lane, int step) const
{
    const int tram = GetCloserTramLane(t, lane, step);
    return tram != -1 ? tram : closerWith(t, lane, step, eCompulsory);
}

void YXKSectionContainerLaneType::GetPossibleEntrancesLanes(
    int t, std::vector<int>& firstChoice, std::vector<int>& secondChoice, int fromLane, int toLane) const
{
    const bool reserved = HasReservedLane(t);
    const bool compulsory = HasCompulsoryLane(t);
    for (int lane = fromLane; lane <= toLane; ++lane) {
        const YXKLaneType* type = LaneType(lane);
        const YXKReservationType reservation = type ? type->GetReservationType(t) : eNoReservation;
        if (reserved && compulsory) {
            if (type && (reservation == eCompulsory || reservation == eTram))
                firstChoice.push_back(lane);
            else if (!type || reservation == eReserved)
                secondChoice.push_back(lane);
        } else if (reserved) {
            if (type && reservation != eNoReservation)
                firstChoice.push_back(lane);
            else if (!type)
                secondChoice.push_back(lane);
        } else if (!type) {
            firstChoice.push_back(lane);
        }
    }
}
