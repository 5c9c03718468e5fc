// What the assignment manager does during a run: O/D initialisation, route-choice instants,
// worker pools and the relative gap.
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"
#include "simlibs/dynassign/centroids/DTACentroid.h"
#include "simlibs/dynassign/costs/DTATurningCost.h"
#include "simlibs/dynassign/demand/DTATrafficDemand.h"
#include "simlibs/dynassign/history/DTAHistoricalCostManager.h"
#include "simlibs/dynassign/manager/DTAManager.h"
#include "simlibs/dynassign/manager/DTASPManagerThread.h"
#include "simlibs/dynassign/network/DTASection.h"
#include "simlibs/dynassign/network/DTATurning.h"
#include "simlibs/dynassign/paths/DTAPath.h"
#include "simlibs/dynassign/shortestpath/DTAHeapTypes.h"
#include "simlibs/dynassign/shortestpath/DTASPManager.h"
#include "simlibs/dynassign/simulator/DTASimulator.h"
#include "simlibs/dynassign/statistics/DTAStatistics.h"
#include "simlibs/simstats/manager/SSManager.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QtConcurrent/QtConcurrentMap>

#include <chrono>
#include <cmath>

namespace {

std::uint64_t ticksNow()
{
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

/// ceil of a quotient narrowed to single precision before and after, as the slice counts were always made.
unsigned int singleCeil(double numerator, double denominator)
{
    if (denominator <= 0)
        return 0;
    const float quotient = static_cast<float>(numerator / denominator);
    return static_cast<unsigned int>(std::max(0.0f, static_cast<float>(std::ceil(quotient))));
}

/// The replication whose past costs a one-shot run reads: the experiment's past-cost replication, or the
/// source's stand-in id; none when the id names no replication.
GKReplication* pastCostReplication(const DTANetworkSource& source)
{
    GKExperiment* experiment = source.replication ? source.replication->getExperiment() : nullptr;
    if (experiment && GKExperiment::pastCostReplicationAtt) {
        if (auto* found = dynamic_cast<GKReplication*>(
                experiment->getDataValueObject(GKExperiment::pastCostReplicationAtt)))
            return found;
    }
    if (!source.model || source.pastCostReplicationId == 0)
        return nullptr;
    return dynamic_cast<GKReplication*>(source.model->getCatalog().find(source.pastCostReplicationId));
}

} // namespace

unsigned int DTAManager::calculateNumberSlices(unsigned int* stationarySlices) const
{
    const double t = simulator ? simulator->getDurationSimulation() : simulationDuration;
    const double w = simulator ? simulator->getWarmUpPeriod() : 0.0;
    const double c = description.cycleTime;
    const unsigned int n = singleCeil(t - w, c);
    if (stationarySlices)
        *stationarySlices = n;
    if (iterativeProcess)
        return n + (c * n < t - w ? 1 : 0) + (w > 0 ? 1 : 0);
    return n + (w > 0 ? singleCeil(w, c) : 0);
}

int DTAManager::getSliceRCStationary(double time) const
{
    const double w = simulator ? simulator->getWarmUpPeriod() : 0.0;
    const double t = w > 0 ? time - w : time;
    if (t <= 0 || description.cycleTime <= 0)
        return -1;
    return static_cast<int>(t / description.cycleTime);
}

int DTAManager::getSliceDetection(double time) const
{
    return description.detectionInterval > 0 ? static_cast<int>(time / description.detectionInterval) : 0;
}

void DTAManager::calculateSPAndCount(bool spFlag, bool keepOldPaths, int kIndex)
{
    spManager->calculateSP(spFlag, keepOldPaths, kIndex);
    parallelTicks += spManager->getParallelTicks();
}

void DTAManager::initOD(unsigned int iteration, bool storeTravelTimes)
{
    if (!simulator || !stats || network.getVehicles().empty())
        return;
    const int nbTypes = static_cast<int>(network.getVehicles().size());
    const int threads = std::max(description.nbThreadsPaths, 1);
    currentIter = iteration;
    currentSliceRC = 0;
    currentSliceRCStationary = 0;
    if (iteration == 1) {
        simulationDuration = simulator->getDurationSimulation();
        nbIntervalsRC = calculateNumberSlices(&nbIntervalsRCStationary);
        addTurningCostFunctions(!network.hasReservedLanes());
        costPerVehicleType = vtDistinctionInitialTurningCost || vtDistinctionCurrentTurningCost;
        qDebug(costPerVehicleType ? " ************** SP per VT" : " *************** SP per No VT");
        stats->setVehTypeInf(costPerVehicleType, nbTypes);
        delete spManager;
        spManager = new DTASPManager(this, costPerVehicleType, nbTypes, description.compressPathsGeometry);
        spManager->init(threads);
        std::vector<DTACentroid*> destinations;
        for (const auto& entry : network.getDestinationCentroids())
            destinations.push_back(entry.second);
        const bool storeTT = description.provideTravelTime && storeTravelTimes;
        QtConcurrent::blockingMap(destinations, [this, storeTT](DTACentroid* centroid) {
            centroid->init(static_cast<int>(centroid->getNbConnectorsConsiderAsDest()), true, storeTT, this);
        });
        const int sections = static_cast<int>(network.getSections().size());
        const int compressed = description.compressPathsGeometry > 0 && iterativeProcess
            ? spManager->getNumberSecionsCompressed()
            : sections;
        DTAHeapTypes::initStatic(iterativeProcess, costPerVehicleType, description.provideTravelTime, threads,
            sections, compressed, nbTypes);
        network.clearVolumes();
        if (!iterativeProcess) {
            delete historicalCostManager;
            historicalCostManager = new DTAHistoricalCostManager(costPerVehicleType, nbTypes);
            historicalCostManager->Init(pastCostReplication(simulator->getReplication()));
            addRouteChoiceFunctionDefault();
            // A gatherer for this call only: the engine hands the run's own gatherer over later.
            SSManager gatherer(simulator->getReplication().replication);
            historicalCostManager->Init4Simul(
                routeChoiceUsesPastCosts || costFunctionsUsePastCosts, &gatherer);
            historicalCostManager->setDataBaseManager(nullptr);
        }
    } else if (storeTravelTimes && description.provideTravelTime) {
        for (const auto& entry : network.getDestinationCentroids())
            entry.second->setStoreTravelTime();
    }
    const double w = simulator->getWarmUpPeriod();
    const double c = description.cycleTime;
    description.nextRouteChoiceTime = simulator->getTimeSta() + c;
    if (iterativeProcess) {
        nextRCTime = w + c;
        description.fixedRouteChoice = false;
    } else {
        nextRCTime = c;
        if (description.routeChoiceType == 1 && w > 0) {
            description.nbIntervals = 1;
            description.fixedRouteChoice = false;
        }
    }
    const int statisticsIntervals = std::max(description.nbIntervals, 1);
    stats->init(iterativeProcess, costPerVehicleType, statisticsIntervals, measuresFlags, nbTypes, pathStats);
    stats->setNbIntervals(statisticsIntervals);
    stats->addNewStats(nbTypes, 0.0f);
    QElapsedTimer clock;
    clock.start();
    const int kInitial = description.initialSPTrees;
    if (!iterativeProcess || currentIter == 1) {
        if (kInitial < 2) {
            setConsideredCostAsInitialCost();
            calculateSPAndCount(false, true, 1);
        } else {
            calculateKSP(kInitial);
        }
    }
    if (iterativeProcess) {
        spTime += clock.elapsed() / 1000.0;
        startSlice(currentIter, static_cast<unsigned int>(description.maxRoutes), 0, costPerVehicleType);
    }
    isSimulating = true;
    emit newSliceCalculated(currentSliceRC);
    if (!iterativeProcess) {
        for (const auto& entry : network.getCentroids()) {
            if (entry.second->getNumExitSections() > 0)
                entry.second->initSimulation();
        }
    }
    msaTime = spTime = rgapTime = 0.0;
    readRecomputationPace(iteration);
}

void DTAManager::readRecomputationPace(unsigned int iteration)
{
    const GKReplication* replication = simulator ? simulator->getReplication().replication : nullptr;
    const GKExperiment* experiment = replication ? replication->getExperiment() : nullptr;
    incrementalCalculation = experiment && GKExperiment::dueIncrementalCalculationAtt
        && experiment->getDataValueBool(GKExperiment::dueIncrementalCalculationAtt);
    if (incrementalCalculation) {
        // Without a path limit there are no path-adding iterations to pace by: recompute every time.
        const int k = description.maxRoutes;
        iterationsWithoutCalculation = k > 0 ? static_cast<int>(iteration) / k : 0;
    } else if (experiment && GKExperiment::dueNumberIterationsWithoutCalculationAtt) {
        iterationsWithoutCalculation
            = experiment->getDataValueInt(GKExperiment::dueNumberIterationsWithoutCalculationAtt);
    } else {
        iterationsWithoutCalculation = 1;
    }
}

void DTAManager::calculateKSP(int k)
{
    setConsideredCostAsInitialCost();
    for (int j = 0; j < k; ++j) {
        qDebug("Iteration %d\n", j);
        qDebug("\tCalculating SP\n");
        calculateSPAndCount(false, true, j + 1);
        emit newSliceCalculated(currentSliceRC);
        if (j == 0)
            setConsideredCostAsKSPInitialCost();
        if (j < k - 1) {
            qDebug("\tNetwork Loading\n");
            network.startIteration();
            networkLoading();
            network.setVolumeIter(j);
            qDebug("\tEvaluating Cost\n");
            updateConsideredCost();
        }
    }
    network.resetAllVolumes();
    setConsideredCostAsInitialCost();
    updatePathCosts();
}

void DTAManager::networkLoading()
{
    const int nbTypes = static_cast<int>(network.getVehicles().size());
    for (const auto& origin : network.getOriginCentroids()) {
        for (const auto& destination : network.getDestinationCentroids()) {
            if (costPerVehicleType) {
                for (int v = 0; v < nbTypes; ++v)
                    inputTrafficODPair(origin.second, destination.second, v);
            } else {
                inputTrafficODPair(origin.second, destination.second, 0);
            }
        }
    }
}

void DTAManager::walkPath(DTAPath* path, DTASection* section, int vehicleType, double volume)
{
    // A tree has no cycles; the bound guards the loading against a corrupt one.
    for (size_t steps = 0; path && section && steps <= network.getSections().size(); ++steps) {
        network.addVolume(section, volume);
        section = path->getNextSectionPointer(vehicleType, section, 0);
    }
}

void DTAManager::inputTrafficODPair(DTACentroid* o, DTACentroid* d, int v)
{
    DTATrafficDemand* demand = network.getDemand();
    const double q = demand ? demand->getAllTrips(costPerVehicleType ? v + 1 : 0, o, d) : 0.0;
    if (q <= 0)
        return;
    auto cheapestEntrance = [o, v](DTAPath* path) {
        DTASection* best = nullptr;
        double bestCost = 0.0;
        for (unsigned int j = 0; j < o->getNumEntranceSections(); ++j) {
            const double cost = path->getCostFromSection(v, o->getEntranceSection(j), 0, -1);
            if (!best || cost < bestCost) {
                best = o->getEntranceSection(j);
                bestCost = cost;
            }
        }
        return best;
    };
    const auto route = DTACentroid::RouteTypeIterative;
    if (o->getAsOrigConsider_percentage() && d->getAsDestConsider_percentage()) {
        std::vector<std::vector<double>> p;
        if (!d->GiveProportionsToPercentageandFromPercentage(route, o, v, p)) {
            qDebug("BAD PROPORTIONS  origin %d destination %d Veh: %d", o->getId(), d->getId(), v);
            return;
        }
        for (size_t i = 0; i < d->getNumExitSections(); ++i) {
            for (size_t j = 0; j < o->getNumEntranceSections(); ++j) {
                if (p[j][i] > 0)
                    walkPath(d->getLastPath(0, static_cast<unsigned int>(i)),
                        o->getEntranceSection(static_cast<unsigned int>(j)), v, q * p[j][i]);
            }
        }
    } else if (d->getAsDestConsider_percentage()) {
        std::vector<double> p;
        if (!d->GiveProportionsToNoPercentageandFromPercentage(route, o, v, p))
            return;
        for (size_t i = 0; i < p.size(); ++i) {
            DTAPath* path = d->getLastPath(0, static_cast<unsigned int>(i));
            if (p[i] > 0 && path)
                walkPath(path, cheapestEntrance(path), v, q * p[i]);
        }
    } else if (o->getAsOrigConsider_percentage()) {
        std::vector<double> p;
        if (!d->GiveProportionsToPercentageandFromNoPercentage(route, o, v, p))
            return;
        for (size_t j = 0; j < p.size(); ++j) {
            if (p[j] > 0)
                walkPath(
                    d->getLastPath(0, 0), o->getEntranceSection(static_cast<unsigned int>(j)), v, q * p[j]);
        }
    } else {
        bool feasible = false;
        for (unsigned int j = 0; j < o->getNumEntranceSections() && !feasible; ++j)
            feasible = d->checkPathFeasibleFromArctoCentroid(
                DTACentroid::RouteTypeRouteChoice, o->getEntranceSection(j), v, 0);
        DTAPath* path = d->getLastPath(0, 0);
        if (feasible && path)
            walkPath(path, cheapestEntrance(path), v, q);
    }
}

void DTAManager::setConsideredCostAsDynamicCost()
{
    for (const auto& entry : network.getSections()) {
        for (DTATurning* turning : entry.second->getTurnings())
            turning->setConsideredCost(turning->getDynamicCost());
    }
}

void DTAManager::setConsideredCostAsInitialCost()
{
    const int nbTypes = static_cast<int>(network.getVehicles().size());
    for (const auto& entry : network.getSections()) {
        for (DTATurning* turning : entry.second->getTurnings()) {
            turning->setConsideredCost(turning->getInitialCost());
            if (turning->getConsideredCost())
                turning->getConsideredCost()->evaluate(entry.second, turning, nbTypes);
        }
    }
}

void DTAManager::setConsideredCostAsKSPInitialCost()
{
    const int nbTypes = static_cast<int>(network.getVehicles().size());
    for (const auto& entry : network.getSections()) {
        for (DTATurning* turning : entry.second->getTurnings()) {
            turning->setConsideredCost(turning->getKSPInitialCost());
            if (turning->getConsideredCost())
                turning->getConsideredCost()->evaluate(entry.second, turning, nbTypes);
        }
    }
}

void DTAManager::updateConsideredCost()
{
    // User cost functions are evaluated here, on the calling thread, one turning after another.
    const int nbTypes = static_cast<int>(network.getVehicles().size());
    for (const auto& entry : network.getSections()) {
        if (!entry.second->getSimulatorSection())
            continue;
        for (DTATurning* turning : entry.second->getTurnings()) {
            if (turning->getConsideredCost())
                turning->getConsideredCost()->evaluate(entry.second, turning, nbTypes);
        }
    }
}

bool DTAManager::calculatedSPAllowed() const
{
    if (repeatingLastIteration)
        return false;
    if (simulator
        && simulator->getCurrentIteration() <= static_cast<unsigned int>(std::max(description.maxRoutes, 0)))
        return true;
    return iterationsSinceSP >= iterationsWithoutCalculation;
}

void DTAManager::manage(double time, bool stationary)
{
    if (!(nextRCTime <= time) || description.fixedRouteChoice || !simulator || !spManager)
        return;
    const unsigned int it = simulator->getCurrentIteration();
    const int nbTypes = static_cast<int>(network.getVehicles().size());
    if (currentIter == 1)
        setConsideredCostAsDynamicCost();
    updateConsideredCost();
    ++currentSliceRC;
    if (stationary)
        ++currentSliceRCStationary;
    QElapsedTimer clock;
    clock.start();
    if (currentSliceRC < nbIntervalsRC) {
        if (!iterativeProcess) {
            calculateSPAndCount(false, false, 0);
        } else if (calculatedSPAllowed()) {
            simulator->writeInLog(QStringLiteral("PRE RC SPT calculation"));
            calculateSPAndCount(false, false, 0);
            simulator->writeInLog(QStringLiteral("POST RC SPT calculation"));
        }
        emit newSliceCalculated(currentSliceRC);
        spTime += clock.elapsed() / 1000.0;
        if (iterativeProcess) {
            rgapCalculation(it, currentSliceRC - 1);
            startSlice(
                it, static_cast<unsigned int>(description.maxRoutes), currentSliceRC, costPerVehicleType);
        }
        if (description.isDynamic())
            simulator->dynamicalRouteChange();
    } else if (iterativeProcess) {
        if (calculatedSPAllowed()) {
            simulator->writeInLog(QStringLiteral("PRE RC SPT calculation"));
            calculateSPAndCount(false, false, 0);
            simulator->writeInLog(QStringLiteral("POST RC SPT calculation"));
            iterationsSinceSP = 1;
        } else {
            ++iterationsSinceSP;
        }
        emit newSliceCalculated(currentSliceRC);
        spTime += clock.elapsed() / 1000.0;
        rgapCalculation(it, currentSliceRC - 1);
    }
    if (!iterativeProcess && stationary && historicalCostManager)
        historicalCostManager->WriteHistoricalCost();
    if (stationary || currentSliceRCStationary < nbIntervalsRC - nbIntervalsRCStationary)
        stats->addNewStats(nbTypes, static_cast<float>(time));
    const double w = simulator->getWarmUpPeriod();
    nextRCTime += description.cycleTime;
    if (!stationary && nextRCTime >= w)
        nextRCTime = w + description.cycleTime;
    if (time < simulationDuration && simulationDuration < nextRCTime)
        nextRCTime = simulationDuration;
}

void DTAManager::manageEndTransitory(double time)
{
    if (!simulator || !spManager)
        return;
    const int nbTypes = static_cast<int>(network.getVehicles().size());
    ++currentSliceRC;
    if (currentIter == 1)
        setConsideredCostAsDynamicCost();
    updateConsideredCost();
    QElapsedTimer clock;
    clock.start();
    if (!description.fixedRouteChoice) {
        if (!iterativeProcess) {
            if (historicalCostManager)
                historicalCostManager->WriteHistoricalCost();
            calculateSPAndCount(true, false, 0);
        } else if (calculatedSPAllowed()) {
            simulator->writeInLog(QStringLiteral("PRE RC SPT calculation"));
            calculateSPAndCount(true, false, 0);
            simulator->writeInLog(QStringLiteral("POST RC SPT calculation"));
        }
        spTime += clock.elapsed() / 1000.0;
        if (description.isDynamic())
            simulator->dynamicalRouteChange();
    }
    if (iterativeProcess)
        startSlice(simulator->getCurrentIteration(), static_cast<unsigned int>(description.maxRoutes),
            currentSliceRC, costPerVehicleType);
    if (description.routeChoiceType == 1)
        description.fixedRouteChoice = true;
    if (!description.fixedRouteChoice)
        stats->addNewStats(nbTypes, static_cast<float>(time));
    nextRCTime = simulator->getWarmUpPeriod() + description.cycleTime;
}

void DTAManager::runOnDestinations(const std::function<void(DTASPManagerThread*)>& configure,
    const std::function<void(DTACentroid*)>& serial)
{
    const auto& destinations = network.getDestinationCentroids();
    const int threads = std::max(description.nbThreadsPaths, 1);
    if (threads <= 1 || !spManager) {
        for (const auto& entry : destinations)
            serial(entry.second);
        return;
    }
    parallelTicks += spManager->runWorkers(threads, configure);
}

void DTAManager::startSlice(
    unsigned int iteration, unsigned int maxPaths, unsigned int slice, bool perVehicleType)
{
    if (simulator)
        simulator->writeInLog(QStringLiteral("PRE Process MSA"));
    QElapsedTimer clock;
    clock.start();
    runOnDestinations(
        [=](DTASPManagerThread* worker) {
            worker->setStartSlice(
                static_cast<int>(iteration), static_cast<int>(maxPaths), slice, perVehicleType);
        },
        [=](DTACentroid* centroid) {
            centroid->startSlice(
                static_cast<int>(iteration), static_cast<int>(maxPaths), slice, perVehicleType);
        });
    msaTime += clock.elapsed() / 1000.0;
    if (simulator)
        simulator->writeInLog(QStringLiteral("POST Process MSA"));
}

void DTAManager::updatePathCosts()
{
    runOnDestinations([](DTASPManagerThread* worker) { worker->setUpdatePathCosts(); },
        [this](DTACentroid* centroid) { centroid->updateCost(-1, spManager->getCalculated(0), spManager); });
}

void DTAManager::rgapCalculation(unsigned int iteration, unsigned int slice)
{
    QElapsedTimer clock;
    clock.start();
    // One slot per destination, summed in destination order: the gap is the same for any
    // number of threads.
    const size_t destinations = network.getDestinationCentroids().size();
    std::vector<double> numerators(destinations, 0.0);
    std::vector<double> denominators(destinations, 0.0);
    std::vector<char> computed(destinations, 0);
    size_t serialSlot = 0;
    runOnDestinations(
        [&](DTASPManagerThread* worker) {
            worker->setRelativeGap(slice, &numerators, &denominators, &computed);
        },
        [&](DTACentroid* centroid) {
            bool flag = computed[serialSlot] != 0;
            centroid->rgapCalculation(slice, numerators[serialSlot], denominators[serialSlot], flag);
            computed[serialSlot] = flag ? 1 : 0;
            ++serialSlot;
        });
    double numerator = 0.0;
    double denominator = 0.0;
    for (size_t i = 0; i < destinations; ++i) {
        numerator += numerators[i];
        denominator += denominators[i];
    }
    const double gap = denominator > 0 ? numerator / denominator : 0.0;
    if (rgap.size() < iteration)
        rgap.resize(iteration);
    if (!rgap.empty())
        rgap.back().push_back(gap);
    qDebug(
        "--- Memory Usage In Iteration %d slice %d is ---> %f", iteration, slice, double(getProcessMemory()));
    rgapTime += clock.elapsed() / 1000.0;
}

double DTAManager::getRGAP(unsigned int slice, unsigned int iteration) const
{
    if (iteration == 0 || iteration > rgap.size() || slice >= rgap[iteration - 1].size())
        return 0.0;
    return rgap[iteration - 1][slice];
}

double DTAManager::getMaxRGAP(unsigned int iteration) const
{
    double largest = 0.0;
    if (iteration == 0 || iteration > rgap.size())
        return largest;
    qDebug("Max Iteracio %d", iteration);
    for (double value : rgap[iteration - 1]) {
        qDebug("rgap   %f ", value);
        largest = std::max(largest, value);
    }
    return largest;
}

double DTAManager::getMeanRGAP(unsigned int iteration) const
{
    if (iteration == 0 || iteration > rgap.size())
        return -1.0;
    const std::vector<double>& row = rgap[iteration - 1];
    if (row.empty())
        return 0.0;
    double sum = 0.0;
    for (double value : row)
        sum += value;
    return sum / row.size();
}

unsigned int DTAManager::getTotalPathsInDUE() const
{
    unsigned int total = 0;
    for (const auto& entry : network.getDestinationCentroids())
        total += entry.second->getHistoricSPContainer().getTotalNumberPaths();
    return total;
}
