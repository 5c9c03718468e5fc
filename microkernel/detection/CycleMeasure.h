#pragma once
// The measures of one detection cycle: per vehicle-type slot, counts, speeds, lengths, occupied
// time and spans, presence, headways, the quarter-second occupancy bits and the equipped
// vehicles seen.

#include "microkernel/api/QKIApi.h"
#include "microkernel/yxkernel_export.h"

#include <cstdint>
#include <vector>

struct veh;

/// One span the detector was occupied, seconds from the start of the cycle.
class YXKERNEL_EXPORT InterValOcupacio
{
public:
    InterValOcupacio() = default;
    InterValOcupacio(double start, double end)
        : ini(start)
        , fin(end)
    {
    }
    double GetIniTime() const { return ini; }
    double GetFinTime() const { return fin; }
    void SetFinTime(double end) { fin = end; }

private:
    double ini = 0.0;
    double fin = 0.0;
};

class YXKERNEL_EXPORT CycleMeasureVehType
{
public:
    void DetectedVehicle(const veh* vehicle, bool countIt, bool addSpeed, bool addLength, bool addEquipped);
    /// Contiguous pieces merge into one span; with `scoot` the quarter bits of the piece are set.
    void AddOccupancy(double ini, double fin, bool scoot);
    void AddHeadway(double headway) { headwaySum += headway; }
    void SetPresence() { presence = true; }
    /// Appends the vehicle's static and dynamic records as the API gives them now.
    void AddNewIdVehicleDetected(const veh* vehicle);
    void clear();

    int GetCount() const { return count; }
    /// km/h; 0 without vehicles.
    double GetSpeed() const;
    /// Seconds occupied.
    double GetOccupancy() const { return occupiedTime; }
    int GetScootOccupancy() const { return scootOccupancy; }
    /// Mean seconds between arrivals; 0 below two vehicles.
    double GetHeadway() const;
    /// Vehicles per km; 0 without vehicles.
    double GetDensity(double detectorLength, double intervalLength) const;
    bool GetPresence() const { return presence; }
    int GetNbIntervalsOccuped() const { return static_cast<int>(intervalsOccupied.size()); }
    /// −3011 outside the spans.
    double GetIniTimeOccuped(int index) const;
    double GetFinTimeOccuped(int index) const;
    int GetNbEquippedVehDetected() const { return static_cast<int>(staticInfEquipped.size()); }
    /// A copy with `report` 0, or −3011 outside the sequence.
    StaticInfVeh GetStaticInfEquippedVeh(int index) const;
    InfVeh GetInfEquippedVeh(int index) const;
    std::vector<StaticInfVeh>* GetVectorStaticInfVeh() { return &staticInfEquipped; }
    std::vector<InfVeh>* GetVectorInfVeh() { return &infEquipped; }

    int count = 0;
    double speedSum = 0.0;
    double occupiedTime = 0.0;
    double lengthSum = 0.0;
    bool presence = false;
    std::vector<InterValOcupacio> intervalsOccupied;
    double headwaySum = 0.0;
    std::uint8_t scootOccupancy = 0;
    std::vector<StaticInfVeh> staticInfEquipped;
    std::vector<InfVeh> infEquipped;
};

/// One cycle: a record per slot, slot 0 all vehicle types.
class YXKERNEL_EXPORT CycleMeasure
{
public:
    explicit CycleMeasure(int slotCount)
        : perType(static_cast<size_t>(slotCount > 0 ? slotCount : 1))
    {
    }
    int Slots() const { return static_cast<int>(perType.size()); }
    CycleMeasureVehType& Slot(int slot) { return perType[static_cast<size_t>(slot)]; }
    const CycleMeasureVehType& Slot(int slot) const { return perType[static_cast<size_t>(slot)]; }
    /// Clears slots 0 … slotCount − 1; the record is resized to that many.
    void clear(int slotCount);

private:
    std::vector<CycleMeasureVehType> perType;
};
