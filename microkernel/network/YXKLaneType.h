#pragma once
// Lanes reserved for classes of vehicles: the model's lane types with their reservation per
// vehicle type, and per section the lane type of each lane with the lane-choice questions the
// behaviour asks of them.

#include "microkernel/yxkernel_export.h"

#include <cstdint>
#include <vector>

class YXKModel;
class YXKSection;
struct veh;

/// 0 none, 1 reserved (may use), 2 compulsory (must use), 3 tram (compulsory, a tram lane).
enum YXKReservationType : std::uint8_t { eNoReservation = 0, eReserved = 1, eCompulsory = 2, eTram = 3 };

struct YXKReservedVehType
{
    int vehicleClass = 0;
    YXKReservationType type = eNoReservation;
    bool operator==(const YXKReservedVehType& other) const
    {
        return vehicleClass == other.vehicleClass && type == other.type;
    }
};

class YXKERNEL_EXPORT YXKLaneType
{
public:
    void AddReservedClassVehType(int vehicleClass, YXKReservationType type)
    {
        reservedClasses.push_back({ vehicleClass, type });
    }
    /// The reservation of every vehicle type 1 … n from its classes; the strongest wins.
    void CompleteReservationPerVehicleTypes(const YXKModel& model, int n);
    /// 0 without the table or for a type outside it (a debug line).
    YXKReservationType GetReservationType(int vehicleType) const;
    bool HasTable() const { return !reservationByVehicleType.empty(); }
    void setApply2LanesCFModel(bool value) { apply2LanesCFModel = value; }
    bool getApply2LanesCFModel() const { return apply2LanesCFModel; }
    bool operator==(const YXKLaneType& other) const;

private:
    std::vector<YXKReservedVehType> reservedClasses;
    std::vector<YXKReservationType> reservationByVehicleType;
    bool apply2LanesCFModel = true;
};

class YXKERNEL_EXPORT YXKSectionContainerLaneType
{
public:
    explicit YXKSectionContainerLaneType(int lanes)
        : laneTypeOfLane(static_cast<size_t>(lanes > 0 ? lanes : 0), nullptr)
    {
    }

    /// Lanes 1 … n; another lane writes a debug line and changes nothing.
    void AddLaneType(int lane, YXKLaneType* type);
    YXKLaneType* LaneType(int lane) const;
    void CompleteReservationPerVehicleTypes(int n);
    bool HasReservedLane(int vehicleType) const;
    bool HasCompulsoryLane(int vehicleType) const;
    bool IsCompulsory(int vehicleType, int lane) const;
    bool IsTram(int vehicleType, int lane) const;
    /// From the lowest lane with a lane type up through the lanes that have one.
    void GetReservedLanes(int& first, int& last) const;
    bool IsAllowedtoDrive(int vehicleType, int fromLane, int toLane, const YXKSection& section) const;
    int GetCloserAllowedLane(
        int vehicleType, int lane, int laneCount, const YXKSection& section, int roadSide) const;
    /// The farthest lane in the direction of `step` with the type's reservation 3 (else the
    /// other direction); the lane itself when it has it; −1 when none.
    int GetCloserTramLane(int vehicleType, int lane, int step) const;
    int GetCloserCompulsoryLane(int vehicleType, int lane, int step) const;
    /// Sorts the lanes of the range into the lanes reserved for the type and the others it may
    /// use, ascending.
    void GetPossibleEntrancesLanes(int vehicleType, std::vector<int>& firstChoice,
        std::vector<int>& secondChoice, int fromLane, int toLane) const;

private:
    int closerWith(int vehicleType, int lane, int step, YXKReservationType wanted) const;
    std::vector<YXKLaneType*> laneTypeOfLane;
    std::vector<std::uint8_t> hasReservedLane;
    std::vector<std::uint8_t> hasCompulsoryLane;
};
