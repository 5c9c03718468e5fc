#include "kernel/commands/scenario/GKExperimentReferences.h"

#include "kernel/commands/objects/GKCatalogScan.h"
#include "kernel/demand/GKTrafficDemand.h"
#include "kernel/geometry/GKColumnChecks.h"
#include "kernel/network/GKCentroid.h"
#include "kernel/scenario/GKPolicy.h"
#include "kernel/scene/GKMobileAgent.h"

#include <utility>

void GKExperimentReferences::record(GKModel* model, GKObject* target)
{
    object = target;
    entries.clear();
    if (!target)
        return;
    auto* vehicle = dynamic_cast<GKMobileAgent*>(target);
    auto* vehicleType = dynamic_cast<GKVehicle*>(target);
    for (GKExperiment* experiment :
        GKObjectsOfType<GKExperiment>(model, "GKExperiment", [](const GKExperiment*) { return true; })) {
        Entry entry;
        entry.experiment = experiment;
        entry.arrivalType = experiment->getArrivalType(target);
        entry.arrival = entry.arrivalType != GKExperiment::eArrivalOfTheExperiment;
        auto* policy = dynamic_cast<GKPolicy*>(target);
        entry.policy = policy && experiment->usesPolicy(policy);
        if (entry.policy)
            entry.policies = experiment->getPolicies();
        entry.warmupDemand = experiment->getWarmupDemand() && experiment->getWarmupDemand() == target;
        if (vehicle) {
            const QVector<GKExperiment::Percentages*> maps = experiment->getAllPercentages();
            for (int i = 0; i < maps.size(); ++i) {
                if (maps[i]->contains(vehicle))
                    entry.shares.insert(i, maps[i]->value(vehicle));
            }
        }
        if (vehicleType && experiment->getVariableReactionTimes().contains(vehicleType)) {
            entry.reactionTimes = true;
            entry.reactionTimeList = experiment->getVariableReactionTimes().value(vehicleType);
        }
        for (const GKExperimentODParameters& parameters : experiment->getRouteChoiceODParameters()) {
            if (parameters.getOrigin() == target || parameters.getDestination() == target)
                entry.odParameters = true;
        }
        if (entry.odParameters)
            entry.odParameterList = experiment->getRouteChoiceODParameters();
        for (const auto& known :
            { std::make_pair(GKExperiment::userFunctionAtt, "GKExperiment::userFunctionAtt"),
                std::make_pair(
                    GKExperiment::pastCostReplicationAtt, "GKExperiment::pastCostReplicationAtt") }) {
            GKColumn* column = GKModelColumn(experiment, known.first, known.second);
            if (column && experiment->getDataValueObject(column) == target)
                entry.objectColumns.append(column);
        }
        if (entry.arrival || entry.policy || entry.warmupDemand || !entry.shares.isEmpty()
            || entry.reactionTimes || entry.odParameters || !entry.objectColumns.isEmpty())
            entries.append(entry);
    }
}

void GKExperimentReferences::remove()
{
    auto* vehicle = dynamic_cast<GKMobileAgent*>(object);
    for (const Entry& entry : entries) {
        GKExperiment* experiment = entry.experiment;
        if (entry.arrival)
            experiment->setArrivalType(object, GKExperiment::eArrivalOfTheExperiment);
        if (entry.policy)
            experiment->removePolicy(static_cast<GKPolicy*>(object));
        if (entry.warmupDemand)
            experiment->setWarmupDemand(nullptr);
        const QVector<GKExperiment::Percentages*> maps = experiment->getAllPercentages();
        for (auto it = entry.shares.constBegin(); it != entry.shares.constEnd(); ++it)
            maps[it.key()]->remove(vehicle);
        if (entry.reactionTimes)
            experiment->getVariableReactionTimes().remove(static_cast<GKVehicle*>(object));
        if (entry.odParameters) {
            QVector<GKExperimentODParameters> kept;
            for (const GKExperimentODParameters& parameters : entry.odParameterList) {
                if (parameters.getOrigin() != object && parameters.getDestination() != object)
                    kept.append(parameters);
            }
            experiment->setRouteChoiceODParameters(kept);
        }
        for (GKColumn* column : entry.objectColumns)
            experiment->setDataValueObject(column, nullptr);
    }
}

void GKExperimentReferences::restore()
{
    auto* vehicle = dynamic_cast<GKMobileAgent*>(object);
    for (const Entry& entry : entries) {
        GKExperiment* experiment = entry.experiment;
        if (entry.arrival)
            experiment->setArrivalType(object, entry.arrivalType);
        if (entry.policy) {
            experiment->removePolicies();
            for (GKPolicy* policy : entry.policies)
                experiment->addPolicy(policy);
        }
        if (entry.warmupDemand)
            experiment->setWarmupDemand(static_cast<GKTrafficDemand*>(object));
        const QVector<GKExperiment::Percentages*> maps = experiment->getAllPercentages();
        for (auto it = entry.shares.constBegin(); it != entry.shares.constEnd(); ++it)
            maps[it.key()]->insert(vehicle, it.value());
        if (entry.reactionTimes)
            experiment->getVariableReactionTimes().insert(
                static_cast<GKVehicle*>(object), entry.reactionTimeList);
        if (entry.odParameters)
            experiment->setRouteChoiceODParameters(entry.odParameterList);
        for (GKColumn* column : entry.objectColumns)
            experiment->setDataValueObject(column, object);
    }
}
