#include "microkernel/detection/CycleMeasure.h"

#include "microkernel/api/QKIVehicleRecords.h"
#include "microkernel/behaviour/veh.h"
#include "microkernel/model/YXKModel.h"

namespace {

int quarter(double x)
{
    if (x <= 0.25)
        return 0;
    if (x <= 0.5)
        return 1;
    if (x <= 0.75)
        return 2;
    return 3;
}

template <typename Record> Record recordAt(const std::vector<Record>& records, int index)
{
    Record record {};
    if (index < 0 || index >= static_cast<int>(records.size())) {
        record.report = -3011;
        return record;
    }
    record = records[static_cast<size_t>(index)];
    record.report = 0;
    return record;
}

} // namespace

void CycleMeasureVehType::DetectedVehicle(
    const veh* vehicle, bool countIt, bool addSpeed, bool addLength, bool addEquipped)
{
    if (countIt)
        ++count;
    if (addSpeed)
        speedSum += vehicle->speed;
    if (addLength)
        lengthSum += vehicle->length;
    if (addEquipped && QKIVehIsEquipped(const_cast<veh*>(vehicle)))
        AddNewIdVehicleDetected(vehicle);
}

void CycleMeasureVehType::AddOccupancy(double ini, double fin, bool scoot)
{
    occupiedTime += fin - ini;
    if (!intervalsOccupied.empty() && intervalsOccupied.back().GetFinTime() == ini)
        intervalsOccupied.back().SetFinTime(fin);
    else
        intervalsOccupied.emplace_back(ini, fin);
    if (scoot)
        for (int q = quarter(ini); q <= quarter(fin); ++q)
            scootOccupancy = static_cast<std::uint8_t>(scootOccupancy | (1u << q));
}

void CycleMeasureVehType::AddNewIdVehicleDetected(const veh* vehicle)
{
    const YXKModel& model = *YXKModel::getModel();
    StaticInfVeh parameters = MakeStaticInfVeh(model, vehicle);
    parameters.report = 0;
    parameters.internalInfo = nullptr;
    InfVeh state = MakeInfVeh(model, vehicle, false);
    state.report = 0;
    staticInfEquipped.push_back(parameters);
    infEquipped.push_back(state);
}

void CycleMeasureVehType::clear()
{
    count = 0;
    speedSum = occupiedTime = lengthSum = headwaySum = 0.0;
    presence = false;
    scootOccupancy = 0;
    // Keeps the allocations for the next cycle.
    intervalsOccupied.clear();
    staticInfEquipped.clear();
    infEquipped.clear();
}

double CycleMeasureVehType::GetSpeed() const
{
    return count > 0 ? speedSum / count * 3.6 : 0.0;
}

double CycleMeasureVehType::GetHeadway() const
{
    return count >= 2 ? headwaySum / (count - 1) : 0.0;
}

double CycleMeasureVehType::GetDensity(double detectorLength, double intervalLength) const
{
    if (count <= 0 || intervalLength <= 0.0)
        return 0.0;
    return occupiedTime / intervalLength / (lengthSum / count + detectorLength) * 1000.0;
}

double CycleMeasureVehType::GetIniTimeOccuped(int index) const
{
    if (index < 0 || index >= GetNbIntervalsOccuped())
        return -3011;
    return intervalsOccupied[static_cast<size_t>(index)].GetIniTime();
}

double CycleMeasureVehType::GetFinTimeOccuped(int index) const
{
    if (index < 0 || index >= GetNbIntervalsOccuped())
        return -3011;
    return intervalsOccupied[static_cast<size_t>(index)].GetFinTime();
}

StaticInfVeh CycleMeasureVehType::GetStaticInfEquippedVeh(int index) const
{
    return recordAt(staticInfEquipped, index);
}

InfVeh CycleMeasureVehType::GetInfEquippedVeh(int index) const
{
    return recordAt(infEquipped, index);
}

void CycleMeasure::clear(int slotCount)
{
    perType.resize(static_cast<size_t>(slotCount > 0 ? slotCount : 1));
    for (CycleMeasureVehType& slot : perType)
        slot.clear();
}
