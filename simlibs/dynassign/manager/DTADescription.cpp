#include "simlibs/dynassign/manager/DTADescription.h"

#include "kernel/demand/GKFunctionCost.h"

#include "simlibs/dynassign/centroids/DTACentroid.h"
#include "simlibs/dynassign/manager/DTAManager.h"
#include "simlibs/dynassign/network/DTANetwork.h"

#include <QSet>

#include <algorithm>
#include <iterator>

DTADescription::DTADescription()
{
    clear();
}

DTADescription::~DTADescription()
{
    deleteMatrix();
}

void DTADescription::deleteMatrix()
{
    for (unsigned int i = 0; i < nbODParameters; ++i)
        delete odParameters[i];
    delete[] odParameters;
    odParameters = nullptr;
    nbODParameters = 0;
}

void DTADescription::clear()
{
    deleteMatrix();
    fixedRouteChoice = false;
    cycleTime = 0.0;
    nextRouteChoiceTime = 0.0;
    provideTravelTime = false;
    nbIntervals = 0;
    alfaFactor = 0.0;
    scaleFactor = 0.0;
    capacityWeigth = 0.0;
    defaultLinkCostFunction = 51;
    userDefinedCostWeigth = 0.0;
    probability = 0.0;
    maxRoutesToKeep = 0;
    maxRoutes = 0;
    initialSPTrees = 0;
    routeChoiceType = 0;
    betaFactor = 0.0;
    gammaFactor = 0.0;
    userFunction = nullptr;
    pathAssignmentAvailable = false;
    pathAssignmentFileName.clear();
    nbDetectionIntervals = 0;
    detectionInterval = 0.0;
    compressPaths = false;
    compressPathsGeometry = 0;
    nbOrigins = 0;
    nbDestinations = 0;
    dynamic = false;
}

void DTADescription::configure(const GKGenericExperiment* experiment)
{
    nbIntervals = std::max(nbIntervals, 1);
    if (routeChoiceType == 0 || routeChoiceType == 1) {
        fixedRouteChoice = true;
        initialSPTrees = 1;
        maxRoutesToKeep = 0;
    }
    if (routeChoiceType == 6)
        setUserDefinedRouteChoiceFunc(experiment, userFunction);
    dynamic = dynamic && routeChoiceType > 1;
}

void DTADescription::setUserDefinedRouteChoiceFunc(
    const GKGenericExperiment* experiment, GKFunctionCost* function)
{
    userFunction = function;
    if (!function)
        return;
    if (experiment)
        function->setExperimentVariables(experiment);
    static const DTAManager::KernelFunction entries[] = {
        { "SPCURRCOST", 592, &DTAManager::getSPCurrentCost },
        { "SPCURRTRAVELTIME", 512, &DTAManager::getSPCurrentTravelTime },
        { "SPDIST", 592, &DTAManager::getSPDistance },
        { "SPEXPTRAVELTIME", 502, &DTAManager::getSPExperimentedTravelTime },
        { "SPCOMMONDIST", 593, &DTAManager::getSPCommonDist },
        { "SPCOMMONCOST", 593, &DTAManager::getSPCommonCost },
        { "SPPASTCOST", 525, &DTAManager::getSPHistoricalCost },
        { "CHECKVEHTYPE", 691, &DTANetwork::checkVehType },
    };
    DTAManager::installKernelFunctions(entries, std::size(entries));
}

void DTADescription::setODParameters(const DTANetwork& network, const QVector<DTAODParameterEntry>& entries)
{
    deleteMatrix();
    nbOrigins = static_cast<unsigned int>(network.getOriginCentroids().size());
    nbDestinations = static_cast<unsigned int>(network.getDestinationCentroids().size());
    nbODParameters = nbOrigins * nbDestinations;
    odParameters = nbODParameters ? new DTAODParameters*[nbODParameters]() : nullptr;
    if (routeChoiceType < 2 || routeChoiceType > 5)
        return;
    QSet<QPair<unsigned int, unsigned int>> explicitPairs;
    auto make = [this](const DTAODParameterEntry& entry) {
        auto* parameters = new DTAODParameters();
        parameters->setProbability(entry.value);
        if (routeChoiceType == 5) {
            parameters->setBetaFactor(entry.beta);
            parameters->setGammaFactor(entry.gamma);
        }
        return parameters;
    };
    auto put = [this](int o, int d, DTAODParameters* parameters) {
        DTAODParameters*& slot
            = odParameters[nbDestinations * static_cast<unsigned int>(o) + static_cast<unsigned int>(d)];
        delete slot;
        slot = parameters;
    };
    for (const DTAODParameterEntry& entry : entries) {
        DTACentroid* origin = entry.originId ? network.getOriginCentroid(entry.originId) : nullptr;
        DTACentroid* destination
            = entry.destinationId ? network.getDestCentroid(entry.destinationId) : nullptr;
        if (entry.originId && entry.destinationId) {
            if (!origin || !destination)
                continue;
            put(origin->getInternIdOrigin(), destination->getInternIdDestination(), make(entry));
            explicitPairs.insert(qMakePair(entry.originId, entry.destinationId));
        } else if (entry.originId) {
            if (!origin)
                continue;
            for (unsigned int d = 0; d < nbDestinations; ++d) {
                DTACentroid* other = network.getDestinationCentroidIndex(d);
                if (!explicitPairs.contains(qMakePair(entry.originId, other->getId())))
                    put(origin->getInternIdOrigin(), static_cast<int>(d), make(entry));
            }
        } else if (entry.destinationId) {
            if (!destination)
                continue;
            for (unsigned int o = 0; o < nbOrigins; ++o) {
                DTACentroid* other = network.getOriginCentroidIndex(o);
                if (!explicitPairs.contains(qMakePair(other->getId(), entry.destinationId)))
                    put(static_cast<int>(o), destination->getInternIdDestination(), make(entry));
            }
        } else if (routeChoiceType == 2) {
            probability = entry.value;
        } else if (routeChoiceType == 3) {
            alfaFactor = entry.value;
        } else {
            scaleFactor = entry.value;
            if (routeChoiceType == 5) {
                betaFactor = entry.beta;
                gammaFactor = entry.gamma;
            }
        }
    }
}

const DTAODParameters* DTADescription::slotOf(const DTACentroid* origin, const DTACentroid* destination) const
{
    if (!origin || !destination || nbOrigins == 0 || nbDestinations == 0)
        return nullptr;
    const int o = origin->getInternIdOrigin();
    const int d = destination->getInternIdDestination();
    if (o < 0 || d < 0 || static_cast<unsigned int>(o) >= nbOrigins
        || static_cast<unsigned int>(d) >= nbDestinations)
        return nullptr;
    return odParameters[nbDestinations * static_cast<unsigned int>(o) + static_cast<unsigned int>(d)];
}

double DTADescription::getBinomialOD(const DTACentroid* origin, const DTACentroid* destination) const
{
    const DTAODParameters* slot = slotOf(origin, destination);
    return slot ? slot->getProbability() : probability;
}

double DTADescription::getProportionalOD(const DTACentroid* origin, const DTACentroid* destination) const
{
    const DTAODParameters* slot = slotOf(origin, destination);
    return slot ? slot->getAlfaFactor() : alfaFactor;
}

double DTADescription::getScaleFactorOD(const DTACentroid* origin, const DTACentroid* destination) const
{
    const DTAODParameters* slot = slotOf(origin, destination);
    return slot ? slot->getScaleFactor() : scaleFactor;
}

void DTADescription::getCLogitOD(const DTACentroid* origin, const DTACentroid* destination, double* scale,
    double* beta, double* gamma) const
{
    *scale = scaleFactor;
    *beta = betaFactor;
    *gamma = gammaFactor;
    if (const DTAODParameters* slot = slotOf(origin, destination)) {
        *scale = slot->getScaleFactor();
        *beta = slot->getBetaFactor();
        *gamma = slot->getGammaFactor();
    }
}

double DTADescription::getCapacityWeigth()
{
    DTAManager* manager = DTAManager::getManagerWithoutCreate();
    return manager ? manager->getDescription().capacityWeigth : 0.0;
}

double DTADescription::getSectUserDefinedCost()
{
    DTAManager* manager = DTAManager::getManagerWithoutCreate();
    return manager ? manager->getDescription().userDefinedCostWeigth : 0.0;
}
