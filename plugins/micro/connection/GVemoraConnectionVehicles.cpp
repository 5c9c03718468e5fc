// Vehicle types, vehicle classes and pedestrian types as the kernel's vehicle records.
#include "plugins/micro/connection/GVemoraConnection.h"

#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/demand/GKVehicle.h"
#include "kernel/demand/GKVehicleClass.h"
#include "kernel/scenario/GKExperiment.h"
#include "microkernel/input/QKANetwork.h"
#include "microkernel/input/QKASection.h"
#include "plugins/micro/connection/GVemoraConnectionSupport.h"

using namespace GVemoraConnectionSupport;

namespace {

double valueOf(const GKObject* object, const GKColumn* column)
{
    return object && column ? object->getDataValueDouble(column, GKContext::anyContext) : 0.0;
}

/// A column found by name on the agent's type; 0 when the type has none.
double typeValue(const GKObject* object, const char* name)
{
    const GKType* type = object->getType();
    return valueOf(object, type ? type->getColumn(QLatin1String(name), GKType::eOnlyThisType) : nullptr);
}

double modelValue(const GKModel* model, const GKObject* object, const char* name)
{
    return valueOf(object, model ? model->getColumn(QLatin1String(name)) : nullptr);
}

void fill(QKADistribution& group, const GKObject* object, const GKColumn* mean, const GKColumn* deviation,
    const GKColumn* minimum, const GKColumn* maximum, double scale = 1.0, double deviationScale = 1.0)
{
    group.mean = valueOf(object, mean) * scale;
    group.deviation = valueOf(object, deviation) * deviationScale;
    group.minimum = valueOf(object, minimum) * scale;
    group.maximum = valueOf(object, maximum) * scale;
}

void fill(QKADistribution& group, double mean, double deviation, double minimum, double maximum)
{
    group.mean = mean;
    group.deviation = deviation;
    group.minimum = minimum;
    group.maximum = maximum;
}

QKAReactionTime reactionRecord(const GKVehicleReactionTimes& times)
{
    QKAReactionTime record;
    record.reactionTime = double(times.reactionTime);
    record.probability = double(times.probability);
    record.atStop = double(times.reactionTimeAtStop);
    record.atTrafficLight = double(times.reactionTimeAtTrafficLight);
    return record;
}

QKAReactionTime fixedReactionRecord(const GKExperiment* experiment)
{
    QKAReactionTime record;
    record.reactionTime = valueOf(experiment, GKExperiment::simStepAtt);
    record.probability = 1.0;
    record.atStop = valueOf(experiment, GKExperiment::reactionAtStopAtt);
    record.atTrafficLight = valueOf(experiment, GKExperiment::reactionAtTrafficLightAtt);
    return record;
}

} // namespace

void GVemoraConnection::setQKAVehicleFromGKVehicle(QKAVehicle& record, GKMobileAgent* agent)
{
    auto* vehicle = dynamic_cast<GKVehicle*>(agent);
    if (!vehicle) {
        setQKAVehicleFromLegionPedestrian(record, agent);
        return;
    }
    GKExperiment* experiment = getExperiment();
    record.id = int(vehicle->getId());
    record.name = vehicle->getName();
    fill(record.length, vehicle, GKVehicle::lengthMean, GKVehicle::lengthDev, GKVehicle::lengthMin,
        GKVehicle::lengthMax);
    fill(record.width, vehicle, GKVehicle::widthMean, GKVehicle::widthDev, GKVehicle::widthMin,
        GKVehicle::widthMax);
    // The model holds km/h, the kernel m/s.
    const double perHour = 0.2777777777777778;
    fill(record.maxDesiredSpeed, vehicle, GKVehicle::maxSpeedMean, GKVehicle::maxSpeedDev,
        GKVehicle::maxSpeedMin, GKVehicle::maxSpeedMax, perHour, perHour);
    fill(record.maxAcceleration, vehicle, GKVehicle::maxAccelMean, GKVehicle::maxAccelDev,
        GKVehicle::maxAccelMin, GKVehicle::maxAccelMax);
    fill(record.normalDeceleration, vehicle, GKVehicle::normalDecelMean, GKVehicle::normalDecelDev,
        GKVehicle::normalDecelMin, GKVehicle::normalDecelMax, -1.0);
    fill(record.maxDeceleration, vehicle, GKVehicle::maxDecelMean, GKVehicle::maxDecelDev,
        GKVehicle::maxDecelMin, GKVehicle::maxDecelMax, -1.0);
    fill(record.speedAcceptance, vehicle, GKVehicle::speedAcceptanceMean, GKVehicle::speedAcceptanceDev,
        GKVehicle::speedAcceptanceMin, GKVehicle::speedAcceptanceMax);
    fill(record.minDistanceVeh, vehicle, GKVehicle::minDistMean, GKVehicle::minDistDev, GKVehicle::minDistMin,
        GKVehicle::minDistMax);
    const GKModel* owner = vehicle->getModel();
    fill(record.minSafetyDistance, modelValue(owner, vehicle, "GKVehicle::minimumSafetyDistanceMean"),
        modelValue(owner, vehicle, "GKVehicle::minimumSafetyDistanceDev"),
        modelValue(owner, vehicle, "GKVehicle::minimumSafetyDistanceMin"),
        modelValue(owner, vehicle, "GKVehicle::minimumSafetyDistanceMax"));
    fill(record.givewayTime, vehicle, GKVehicle::giveWayMean, GKVehicle::giveWayDev, GKVehicle::giveWayMin,
        GKVehicle::giveWayMax);
    fill(record.guidanceAcceptance, vehicle, GKVehicle::guidanceMean, GKVehicle::guidanceDev,
        GKVehicle::guidanceMin, GKVehicle::guidanceMax, 0.01, 0.01);
    const double capacity = valueOf(vehicle, GKVehicle::maxCapacityAtt);
    const int capacityType = GKVehicle::maxCapacityTypeAtt
        ? vehicle->getDataValueInt(GKVehicle::maxCapacityTypeAtt, GKContext::anyContext)
        : 0;
    record.maxCapacity = capacityType == 0 ? capacity * record.length.mean : capacity;
    const GKColumn* fuel[7] = { GKVehicle::fiFuel, GKVehicle::c1Fuel, GKVehicle::c2Fuel, GKVehicle::f1Fuel,
        GKVehicle::f2Fuel, GKVehicle::vmFuel, GKVehicle::fdFuel };
    for (int i = 0; i < 7; ++i)
        record.fuel[i] = valueOf(vehicle, fuel[i]);
    record.equipped = valueOf(vehicle, GKVehicle::equippedVehs) / 100.0;
    record.pathAssignmentShare
        = experiment ? double(experiment->getPathAssignmentResultsPercentage(vehicle)) / 100.0 : 0.0;
    record.odRoutesShare = experiment ? double(experiment->getODRoutesPercentage(vehicle)) / 100.0 : 0.0;
    record.cruisingTolerance = valueOf(vehicle, GKVehicle::cruisingTolerance);

    record.reactionTimes.clear();
    const QString typeName = vehicle->getName();
    const QString link = experiment ? objectLink(experiment->getId(), experiment->getName()) : QString();
    auto addReaction = [&](const QKAReactionTime& reaction) {
        record.reactionTimes.push_back(reaction);
        if (reaction.reactionTime > reaction.atStop && model)
            model->getLog().addError(tr("Vehicle Type %1 has a wrong Reaction Time At Stop defined in the "
                                        "experiment %2. Please review "
                                        "the experiment data.")
                                         .arg(typeName, link));
    };
    const int reactionType = experiment && GKExperiment::reactionTimeTypeAtt
        ? experiment->getDataValueInt(GKExperiment::reactionTimeTypeAtt, GKContext::anyContext)
        : 0;
    if (reactionType == 0) {
        addReaction(fixedReactionRecord(experiment));
    } else {
        for (const GKVehicleReactionTimes& times : experiment->getVariableReactionTimes().value(vehicle))
            addReaction(reactionRecord(times));
        if (record.reactionTimes.empty()) {
            for (const GKVehicleReactionTimes& times : vehicle->getVariableReactionTimes())
                addReaction(reactionRecord(times));
            if (!record.reactionTimes.empty() && model)
                model->getLog().addError(tr("Vehicle Type %1 has no reaction times defined in the experiment "
                                            "%2 although the experiment "
                                            "has been designed to use variable reaction times. Values from "
                                            "the vehicle type have been "
                                            "assigned. Please review the experiment data.")
                                             .arg(typeName, link));
        }
        if (record.reactionTimes.empty()) {
            if (model)
                model->getLog().addError(tr(
                    "Vehicle Type %1 has no reaction times defined, neither in the experiment %2 nor in the "
                    "vehicle type, although the experiment has been designed to use variable reaction times. "
                    "Fixed values from the experiment have been assigned. Please review the experiment data.")
                                             .arg(typeName, link));
            addReaction(fixedReactionRecord(experiment));
        }
    }
    record.aggressiveness = typeValue(vehicle, "GKVehicle::VehicleAggressiveness");
    record.reserved[0] = record.reserved[1] = record.reserved[2] = 0.0;
    fill(record.minHeadway, typeValue(vehicle, "GKVehicle::minimunHeadwayMean"),
        typeValue(vehicle, "GKVehicle::minimunHeadwayDev"),
        typeValue(vehicle, "GKVehicle::minimunHeadwayMin"),
        typeValue(vehicle, "GKVehicle::minimunHeadwayMax"));
    fill(record.sensitivityFactor, typeValue(vehicle, "GKVehicle::sensitivityFactorMean"),
        typeValue(vehicle, "GKVehicle::sensitivityFactorDev"),
        typeValue(vehicle, "GKVehicle::sensitivityFactorMin"),
        typeValue(vehicle, "GKVehicle::sensitivityFactorMax"));
    record.keepFastLane = typeValue(vehicle, "GKVehicle::keepFastLane") / 100.0;
    record.overtake = typeValue(vehicle, "GKVehicle::overtakeNotLegacy") / 100.0;
    record.imprudentLaneChanging = typeValue(vehicle, "GKVehicle::imprudenceLaneChange");
    record.sensitivityImprudentLaneChanging
        = typeValue(vehicle, "GKVehicle::sensitivityImprudenceLaneChange");

    record.pollutants.clear();
    for (const GKVehiclePollutant& pollutant : vehicle->getPollutants()) {
        auto made = std::make_unique<QKAPollutant>();
        made->name = pollutant.getName();
        made->idleRate = pollutant.getIER();
        made->accelerationRate = pollutant.getAER();
        made->decelerationRate = pollutant.getDER();
        for (const GKVehiclePollutantRate& rate : pollutant.getRates())
            made->cruiseRates.append(QKACruiseRate { double(rate.getSpeed()), double(rate.getRate()) });
        for (const GKVehiclePollutantSlopeEffect& effect : pollutant.getSlopeEffects())
            made->slopeEffects.append(QKASlopeEffect {
                double(effect.getSpeed()), double(effect.getSlope()), double(effect.getFactor()) });
        record.pollutants.append(made.get());
        ownedPollutants.push_back(std::move(made));
    }
    record.vehicleClasses.clear();
    for (const GKVehicleClass* vehicleClass : vehicle->getVehicleClasses()) {
        if (!vehicleClass)
            continue;
        QKAVehClass* made = own(new QKAVehClass());
        made->name = vehicleClass->getName();
        record.vehicleClasses.push_back(made);
    }
}

void GVemoraConnection::setQKAVehicleFromLegionPedestrian(QKAVehicle& record, GKMobileAgent* agent)
{
    record.id = agent ? int(agent->getId()) : 0;
    record.name = agent ? agent->getName() : QString();
    fill(record.length, 0.34, 0.34, 0.34, 0.34);
    fill(record.width, 0.5, 0.02, 0.47, 0.53);
    fill(record.maxDesiredSpeed, 6.5 / 3.6, 2.0 / 3.6, 4.0 / 3.6, 8.0 / 3.6);
    fill(record.maxAcceleration, 0.5, 0.5, 0.5, 0.5);
    fill(record.normalDeceleration, -1.2, 0.2, -0.2, -1.6);
    fill(record.maxDeceleration, -1.5, 0.2, -1.0, -2.0);
    fill(record.speedAcceptance, 1.0, 0.75, 0.25, 1.5);
    fill(record.minDistanceVeh, 0.2, 0.15, 0.05, 0.35);
    fill(record.minSafetyDistance, 0.2, 0.15, 0.05, 0.35);
    fill(record.givewayTime, 20, 5, 10, 30);
    fill(record.guidanceAcceptance, 0.8, 0.1, 0.7, 1.0);
    fill(record.minHeadway, 0, 0, 0, 0);
    fill(record.sensitivityFactor, 1, 0, 1, 1);
    // A record filled again and again keeps no value of an earlier vehicle type.
    record.maxCapacity = 0.0;
    for (double& value : record.fuel)
        value = 0.0;
    record.equipped = record.pathAssignmentShare = record.odRoutesShare = 0.0;
    record.aggressiveness = 0.0;
    record.reserved[0] = record.reserved[1] = record.reserved[2] = 0.0;
    record.keepFastLane = record.overtake = record.imprudentLaneChanging = 0.0;
    record.cruisingTolerance = 0.1;
    record.sensitivityImprudentLaneChanging = 1.0;
    record.reactionTimes.clear();
    const GKExperiment* experiment = getExperiment();
    const QKAReactionTime fixed = fixedReactionRecord(experiment);
    record.reactionTimes.push_back(fixed);
    if (fixed.reactionTime > fixed.atStop && model)
        model->getLog().addError(
            tr("Vehicle Type %1 has a wrong Reaction Time At Stop defined in the experiment %2. Please "
               "review the "
               "experiment data.")
                .arg(record.name,
                    experiment ? objectLink(experiment->getId(), experiment->getName()) : QString()));
    record.pollutants.clear();
    record.vehicleClasses.clear();
}

int GVemoraConnection::vehiclePos(const GKMobileAgent* agent) const
{
    if (!agent)
        return -1;
    for (int i = 0; i < vehicles.size(); ++i)
        if (vehicles[i].id == int(agent->getId()))
            return i;
    return -1;
}

void GVemoraConnection::setTulvexVehClasses()
{
    std::map<unsigned int, QKAVehClass*> byId;
    forEachOfType<GKVehicleClass>(model, "GKVehicleClass", [&](GKVehicleClass* vehicleClass) {
        QKAVehClass* made = own(new QKAVehClass());
        made->name = vehicleClass->getName();
        byId[vehicleClass->getId()] = made;
    });
    std::vector<QKAVehClass*> classes;
    classes.reserve(byId.size());
    for (const auto& entry : byId)
        classes.push_back(entry.second);
    QKANetwork network;
    network.setQKAVehicleClasses(classes);
}
