#include "microkernel/input/QKADemand.h"

#include "microkernel/input/QKASection.h"
#include "microkernel/input/QKAVehicle.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/run/KernelMessages.h"
#include "microkernel/run/YXKTimeText.h"

#include <algorithm>
#include <map>

namespace {

// Counts of pollutants, cruise rates and extra values are kept in bytes.
const std::size_t kByteLimit = 255;

YXKDistribution distribution(const QKADistribution& d)
{
    YXKDistribution result;
    result.minimum = d.minimum;
    result.maximum = d.maximum;
    result.mean = d.mean;
    result.deviation = d.deviation;
    return result;
}

vehmodal entryOf(const QKAVehicle& v, int index)
{
    vehmodal entry;
    entry.name = v.name;
    entry.id = v.id;
    entry.index = index;
    entry.maxAcceleration = distribution(v.maxAcceleration);
    entry.normalDeceleration = distribution(v.normalDeceleration);
    entry.maxDeceleration = distribution(v.maxDeceleration);
    entry.maxDesiredSpeed = distribution(v.maxDesiredSpeed);
    entry.length = distribution(v.length);
    entry.width = distribution(v.width);
    entry.speedAcceptance = distribution(v.speedAcceptance);
    entry.minDistanceVeh = distribution(v.minDistanceVeh);
    entry.minSafetyDistance = distribution(v.minSafetyDistance);
    entry.givewayTime = distribution(v.givewayTime);
    entry.guidanceAcceptance = distribution(v.guidanceAcceptance);
    entry.pathAssignmentShare = v.pathAssignmentShare;
    entry.odRoutesShare = v.odRoutesShare;
    entry.equipped = v.equipped;
    entry.cruisingTolerance = v.cruisingTolerance;
    std::copy(std::begin(v.fuel), std::end(v.fuel), std::begin(entry.fuel));
    entry.hasFuelModel = std::all_of(std::begin(v.fuel), std::end(v.fuel), [](double f) { return f > 0.0; });
    entry.pollutants = QKADemand::setPollutant(v);
    entry.extraValues.assign(v.extraValues.begin(),
        v.extraValues.begin() + static_cast<std::ptrdiff_t>(std::min(v.extraValues.size(), kByteLimit)));
    for (const QKAReactionTime& row : v.reactionTimes)
        entry.reactionTimes.push_back({ row.reactionTime, row.atStop, row.atTrafficLight, row.probability });
    entry.reserved1 = v.reserved[0];
    entry.reserved2 = v.reserved[1];
    entry.reserved3 = v.reserved[2];
    entry.aggressiveness = v.aggressiveness;
    entry.minHeadway = distribution(v.minHeadway);
    entry.sensitivityFactor = distribution(v.sensitivityFactor);
    entry.keepFastLane = v.keepFastLane;
    entry.overtake = v.overtake;
    entry.imprudentLaneChanging = v.imprudentLaneChanging;
    entry.sensitivityImprudentLaneChanging = v.sensitivityImprudentLaneChanging;
    entry.maxCapacity = v.maxCapacity;
    return entry;
}

} // namespace

void QKADemand::setNbVehicles(int n)
{
    YXKModel::getModel()->vehicleTypeCount = n;
}

void QKADemand::setNbVehiclesNOPT(int n)
{
    YXKModel::getModel()->nonPTVehicleTypeCount = n;
}

int QKADemand::getNbVehicles() const
{
    return YXKModel::getModel()->vehicleTypeCount;
}

int QKADemand::getNbVehiclesNOPT() const
{
    return YXKModel::getModel()->nonPTVehicleTypeCount;
}

void QKADemand::setIniTimeFromSeconds(char* buffer, std::size_t capacity, double seconds)
{
    const std::string text = YXKTimeText::format(seconds);
    YXKTimeText::copy(buffer, capacity, text.c_str(), text.size() + 1);
    YXKModel& model = *YXKModel::getModel();
    YXKTimeText::copy(model.startTimeText, sizeof model.startTimeText, text.c_str(), text.size() + 1);
}

int QKADemand::setSlices(double start, double end, const std::vector<double>& durations)
{
    YXKModel& model = *YXKModel::getModel();
    int current = 0;
    const bool known = YXKTimeText::parse(model.startTimeText, sizeof model.startTimeText, current);
    bool changed = false;
    if (!known || static_cast<long>(start) != current) {
        char text[12];
        setIniTimeFromSeconds(text, sizeof text, start);
        changed = true;
    }
    if (static_cast<long>(end) != static_cast<long>(model.endTimeOfDay)) {
        model.endTimeOfDay = end;
        changed = true;
    }
    if (changed)
        PrintKernelMessage(2001);
    model.sliceStarts.assign(durations.size(), start);
    for (std::size_t i = 1; i < durations.size(); ++i)
        model.sliceStarts[i] = model.sliceStarts[i - 1] + durations[i - 1];
    return 0;
}

std::vector<YXKPollutant> QKADemand::setPollutant(const QKAVehicle& vehicle)
{
    std::vector<YXKPollutant> result;
    for (const QKAPollutant* pollutant : vehicle.pollutants) {
        if (!pollutant)
            continue;
        if (result.size() == kByteLimit)
            break;
        YXKPollutant entry;
        entry.name = pollutant->name;
        entry.idleRate = pollutant->idleRate;
        entry.accelerationRate = pollutant->accelerationRate;
        entry.decelerationRate = pollutant->decelerationRate;
        for (const QKACruiseRate& rate : pollutant->cruiseRates) {
            if (entry.cruiseRates.size() == kByteLimit)
                break;
            entry.cruiseRates.emplace_back(rate.speed, rate.rate);
        }
        std::map<std::pair<double, double>, double> given;
        for (const QKASlopeEffect& effect : pollutant->slopeEffects) {
            entry.slopeSpeeds.push_back(effect.speed);
            entry.slopes.push_back(effect.slope);
            // A later effect of the same speed and slope replaces the earlier one.
            given[{ effect.slope, effect.speed }] = effect.factor;
        }
        for (std::vector<double>* values : { &entry.slopeSpeeds, &entry.slopes }) {
            std::sort(values->begin(), values->end());
            values->erase(std::unique(values->begin(), values->end()), values->end());
        }
        entry.factors.assign(entry.slopes.size(), std::vector<double>(entry.slopeSpeeds.size(), 0.0));
        for (std::size_t s = 0; s < entry.slopes.size(); ++s)
            for (std::size_t v = 0; v < entry.slopeSpeeds.size(); ++v) {
                auto found = given.find({ entry.slopes[s], entry.slopeSpeeds[v] });
                if (found != given.end())
                    entry.factors[s][v] = found->second;
            }
        result.push_back(entry);
    }
    return result;
}

int QKADemand::setVehicles(const QList<QKAVehicle*>& vehicles)
{
    YXKModel& model = *YXKModel::getModel();
    const int n = vehicles.size();
    model.vehicleTypeCount = model.nonPTVehicleTypeCount = n;
    model.vehicleClassMembership.assign(static_cast<std::size_t>(model.vehicleClassCount) + 1,
        std::vector<std::uint8_t>(static_cast<std::size_t>(n) + 1, 0));
    std::vector<vehmodal> table(static_cast<std::size_t>(n) + 1);
    std::vector<QString> names(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const QKAVehicle* vehicle = vehicles.at(i);
        if (!vehicle)
            continue;
        table[static_cast<std::size_t>(i) + 1] = entryOf(*vehicle, i + 1);
        if (i == 0)
            table[0].pollutants = table[1].pollutants;
        names[static_cast<std::size_t>(i)] = vehicle->name;
        for (const QKAVehClass* vehicleClass : vehicle->vehicleClasses) {
            if (!vehicleClass)
                continue;
            auto found
                = std::find(model.vehicleClassNames.begin() + (model.vehicleClassNames.empty() ? 0 : 1),
                    model.vehicleClassNames.end(), vehicleClass->name);
            if (found != model.vehicleClassNames.end())
                model.vehicleClassMembership[static_cast<std::size_t>(
                    found - model.vehicleClassNames.begin())][static_cast<std::size_t>(i) + 1]
                    = 1;
        }
    }
    model.vehicleTypes = std::move(table);
    model.setVehicleTypeNames(names);
    model.vehicleTypeCount = model.nonPTVehicleTypeCount = n;
    model.CompleteLaneTypesInformation(n);
    return 0;
}
