#include "simlibs/dynassign/manager/DTAManager.h"

#include "kernel/core/GKKernelUtils.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/demand/GKFunctionCost.h"
#include "kernel/demand/GKVehicle.h"
#include "kernel/network/GKTurning.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"
#include "pathforest/NSPForest.h"
#include "simlibs/dynassign/DTARandom.h"
#include "simlibs/dynassign/centroids/DTACentroid.h"
#include "simlibs/dynassign/costs/DTATurningCost.h"
#include "simlibs/dynassign/history/DTAHistoricalCostManager.h"
#include "simlibs/dynassign/manager/DTASPManagerThread.h"
#include "simlibs/dynassign/network/DTASection.h"
#include "simlibs/dynassign/network/DTATurning.h"
#include "simlibs/dynassign/network/DTAVehicleType.h"
#include "simlibs/dynassign/routechoice/DTARouteChoiceFunction.h"
#include "simlibs/dynassign/shortestpath/DTAHeapTypes.h"
#include "simlibs/dynassign/shortestpath/DTASPManager.h"
#include "simlibs/dynassign/simulator/DTASimulator.h"
#include "simlibs/dynassign/statistics/DTAStatistics.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QTime>

#include <atomic>
#include <iterator>
#include <limits>
#include <mutex>

namespace {

std::atomic<DTAManager*> adtamanager { nullptr };
std::once_flag creation;

QString nameOr(const QString& name, unsigned int id)
{
    return name.isEmpty() ? QString::number(id) : name;
}

DTAStatistics* statsOf()
{
    DTAManager* manager = DTAManager::getManagerWithoutCreate();
    return manager && manager->getSimulator() ? manager->getStats() : nullptr;
}

} // namespace

DTAManager& DTAManager::getManager()
{
    std::call_once(creation, [] { adtamanager.store(new DTAManager()); });
    return *adtamanager.load();
}

DTAManager* DTAManager::getManagerWithoutCreate()
{
    return adtamanager.load();
}

void DTAManager::clearManager()
{
    DTAManager* manager = adtamanager.load();
    if (!manager || manager->isSimulating)
        return;
    qDebug("DTAManager::clearManager");
    manager->clear();
    manager->init();
}

DTAManager::DTAManager()
    : QObject(nullptr)
{
    init();
}

DTAManager::~DTAManager()
{
    clear();
}

void DTAManager::init()
{
    isSimulating = false;
    seed = 1234;
    simulator = nullptr;
    spManager = nullptr;
    stats = nullptr;
    historicalCostManager = nullptr;
    nextRCTime = 0.0;
    measuresFlags = 0;
    costPerVehicleType = true;
    iterativeProcess = false;
    repeatingLastIteration = false;
    iterationsSinceSP = 1;
    iterationsWithoutCalculation = 1;
    incrementalCalculation = false;
    vtDistinctionCurrentTurningCost = false;
    vtDistinctionInitialTurningCost = false;
    routeChoiceUsesPastCosts = false;
    costFunctionsUsePastCosts = false;
    currentSliceRC = 0;
    currentSliceRCStationary = 0;
    nbIntervalsRC = 0;
    nbIntervalsRCStationary = 0;
    simulationDuration = 0.0;
    msaTime = spTime = rgapTime = 0.0;
    parallelTicks = 0;
    pathStats = true;
    routeBased = true;
}

void DTAManager::clear()
{
    emit beginClear();
    delete spManager;
    spManager = nullptr;
    for (DTARouteChoiceFunction* function : routeChoiceFunctions)
        delete function;
    routeChoiceFunctions.clear();
    rgap.clear();
    turningCostModelItems.clear();
    if (stats)
        network.clearCentroidsStats(stats->getStatsManager());
    network.clear();
    delete stats;
    stats = nullptr;
    delete historicalCostManager;
    historicalCostManager = nullptr;
    description.clear();
    isSimulating = false;
    pathStats = true;
    repeatingLastIteration = false;
    vtDistinctionInitialTurningCost = vtDistinctionCurrentTurningCost = false;
    measuresFlags = 0;
    costFunctionsUsePastCosts = false;
    DTAHeapTypes::freeStatic();
    emit clearDone();
}

void DTAManager::setSimulator(DTASimulator* s)
{
    simulator = s;
    if (!s) {
        qDebug("DTAManager::setSimulator ---> NULL");
        return;
    }
    // What an earlier run left names that run's objects: the new run builds its own.
    delete spManager;
    spManager = nullptr;
    if (stats)
        network.clearCentroidsStats(stats->getStatsManager());
    delete stats;
    stats = nullptr;
    network.clear();
    network.build(s->getReplication());
    if (network.getVehicles().empty()) {
        qDebug("DTAManager::setSimulator ---> 0 vehicles --> no DTA Network built");
        return;
    }
    if (!iterativeProcess)
        description.setODParameters(network, description.odParameterList);
    stats = new DTAStatistics(s);
    seed = randomValidSeed(s->getReplication().randomSeed);
}

void DTAManager::addRouteChoiceFunctionDefault()
{
    DTARouteChoiceFunction* function = nullptr;
    switch (description.routeChoiceType) {
    case 0:
        function = new DTARouteChoiceFunctionFixed(description);
        break;
    case 1:
        function = new DTARouteChoiceFunctionFixedTime(description);
        break;
    case 2:
        function = new DTARouteChoiceFunctionBinomial(description);
        break;
    case 3:
        function = new DTARouteChoiceFunctionInvProp(description);
        break;
    case 4:
        function = new DTARouteChoiceFunctionLogit(description);
        break;
    case 5:
        function = new DTARouteChoiceFunctionCLogit(description);
        break;
    case 6:
        function = new DTARouteChoiceFunctionParsed(description);
        break;
    default:
        // The experiment offers no other type; an unknown one keeps the paths of free flow.
        reportError(
            tr("Unknown route choice type %1: fixed route choice is used.").arg(description.routeChoiceType));
        function = new DTARouteChoiceFunctionFixed(description);
        break;
    }
    routeChoiceFunctions.push_back(function);
    addRouteChoiceFunctionSystem(function);
}

void DTAManager::addRouteChoiceFunctionSystem(DTARouteChoiceFunction* function)
{
    description.fixedRouteChoice = function->isFixed();
    routeChoiceUsesPastCosts = function->isAllowedHistoricalCost();
    for (const auto& entry : network.getDestinationCentroids())
        entry.second->setFunction(function, static_cast<int>(network.getVehicles().size()));
}

void DTAManager::collectTurningStats(DTASection* section, int turningIndex, int slot, double sectionDistance,
    double turningDistance, double freeFlowTime, double travelTime, double fallbackTime)
{
    if (!stats) {
        qDebug("DTAManager::collectTurningStats stats null");
        return;
    }
    if (!section) {
        qDebug("DTAManager::collectTurningStats section null");
        return;
    }
    stats->collectTurningStats(slot, section, section->getTurning(static_cast<unsigned int>(turningIndex)),
        static_cast<float>(sectionDistance), static_cast<float>(turningDistance),
        static_cast<float>(freeFlowTime), static_cast<float>(travelTime), static_cast<float>(fallbackTime));
}

void DTAManager::collectSectionStats(int slot, DTASection* from, DTASection* to)
{
    if (!stats) {
        qDebug("DTAManager::collectSectionStats stats null");
        return;
    }
    stats->collectEntityStats(slot, from, to);
}

void DTAManager::collectVehicleLinkPath(DTASection* section, DTACentroid* origin, DTACentroid* destination,
    int slot, double entryTime, double exitTime)
{
    const double w = simulator ? simulator->getWarmUpPeriod() : 0.0;
    if (!(w < exitTime && exitTime <= simulationDuration))
        return;
    if (!stats) {
        qDebug("DTAManager::collectVehicleLinkPath stats null");
        return;
    }
    // A detection interval of 0 would divide by zero: every trip then falls in interval 0.
    const double d = description.detectionInterval;
    const int from = d > 0 ? static_cast<int>((entryTime - w) / d) : 0;
    const int to = d > 0 ? static_cast<int>((exitTime - w) / d) : 0;
    stats->collectVehicleLinkPath(section, origin, destination, slot, from, to);
}

void DTAManager::collectNewTrip(DTAPath* path, DTASection* first, DTACentroid* origin,
    DTACentroid* destination, double time, int vehicleType)
{
    const double w = simulator ? simulator->getWarmUpPeriod() : 0.0;
    if (!(w < time && time <= simulationDuration))
        return;
    if (!stats) {
        qDebug("DTAManager::collectNewTrip stats null");
        return;
    }
    const double d = description.detectionInterval;
    stats->collectNewTrip(
        path, first, origin, destination, d > 0 ? static_cast<int>((time - w) / d) : 0, vehicleType, time);
}

void DTAManager::reportPathError(DTACentroid* origin, DTACentroid* destination, int vehicleType) const
{
    GKModel* model = simulator ? simulator->getModel() : nullptr;
    if (!model || !origin || !destination)
        return;
    GKVehicle* vehicle = network.getGKVehicle(vehicleType);
    const unsigned int vehicleId = vehicle ? vehicle->getId() : 0;
    model->getLog().addWarning(
        tr("There is no path from centroid <A HREF=\"OBJ_REF://%1\">%2</A> to centroid <A "
           "HREF=\"OBJ_REF://%3\">%4</A> for vehicle type <A HREF=\"OBJ_REF://%5\">%6</A>. "
           "This OD pair will not be taken into account.")
            .arg(origin->getId())
            .arg(nameOr(origin->getName(), origin->getId()))
            .arg(destination->getId())
            .arg(nameOr(destination->getName(), destination->getId()))
            .arg(vehicleId)
            .arg(vehicle ? nameOr(vehicle->getName(), vehicleId) : QString::number(vehicleId)));
}

void DTAManager::reportError(const QString& text) const
{
    GKModel* model = simulator ? simulator->getModel() : nullptr;
    if (model)
        model->getLog().addWarning(text);
}

QString DTAManager::getSliceName(int slice) const
{
    const int t0 = simulator ? static_cast<int>(simulator->getAbsInitialTime()) : 0;
    const int c = static_cast<int>(description.cycleTime);
    const int w = simulator ? static_cast<int>(simulator->getWarmUpPeriod()) : 0;
    const int warmUpSlices = static_cast<int>(nbIntervalsRC) - static_cast<int>(nbIntervalsRCStationary);
    int seconds = 0;
    if (warmUpSlices <= 0)
        seconds = t0 + c * slice;
    else if (iterativeProcess)
        seconds = slice == 0 ? t0 - w : t0 + c * (slice - 1);
    else
        seconds = slice < warmUpSlices ? t0 + c * slice - w : t0 + c * (slice - warmUpSlices);
    return QTime(0, 0).addSecs(seconds).toString(QStringLiteral("HH:mm:ss"));
}

float DTAManager::getProcessMemory()
{
    return static_cast<float>(GKGetMemoryInfo()) * (1.0f / 1048576.0f);
}

double DTAManager::getNextRandom()
{
    return randomUniform(&seed);
}

void DTAManager::savePathsIfNecessary(bool savePathsFlag, bool keepInMemory, const QString& filePath,
    unsigned int replicationId, NSPForest** kept) const
{
    if (kept)
        *kept = nullptr;
    if (!routeBased)
        return;
    const bool withPaths = keepInMemory || (savePathsFlag && !filePath.isEmpty());
    if (!withPaths)
        return;
    auto* forest = new NSPForest(iterativeProcess ? NSPForest::ForestType(1) : NSPForest::ForestType(0));
    savePaths(*forest, PathsOnly);
    if (savePathsFlag && !filePath.isEmpty()) {
        const QString name
            = QStringLiteral("%1_%2.vpt").arg(filePath.left(filePath.size() - 4)).arg(replicationId);
        GKModel* model = simulator ? simulator->getModel() : nullptr;
        if (forest->writeFile(name, false)) {
            if (model)
                model->getLog().addInfo(
                    tr("Path Assignment Results have been stored in file:  %1").arg(name));
        } else if (model) {
            model->getLog().addError(
                tr("Path Assignment Results file (%1) could not be open to store the information").arg(name));
        }
    }
    if (keepInMemory && kept)
        *kept = forest;
    else
        delete forest;
}

void DTAManager::savePaths(NSPForest& forest, ForestPathType) const
{
    forest.setNumberSections(static_cast<unsigned int>(network.getSections().size()));
    for (const auto& entry : network.getSections()) {
        DTASection* section = entry.second;
        forest.addSection(static_cast<int>(section->getId()),
            static_cast<unsigned int>(std::max(section->getInternId(), 0)));
        for (size_t i = 0; i < section->getTurnings().size(); ++i) {
            DTASection* next = section->getTurnings()[i]->getDestination();
            if (next)
                forest.addConnection(section->getInternId(), static_cast<signed char>(i),
                    static_cast<unsigned int>(std::max(next->getInternId(), 0)));
        }
    }
    for (unsigned int k = 0; k < nbIntervalsRC; ++k)
        forest.addIntervalName(getSliceName(static_cast<int>(k)));
    if (costPerVehicleType) {
        for (DTAVehicleType* type : network.getVehicles())
            forest.addVehicleType(type->getRelatedVehicle() ? type->getRelatedVehicle()->getId() : 0);
    } else {
        forest.addVehicleType(0);
    }
    if (simulator && simulator->getWarmUpPeriod() > 0)
        forest.setWarmupIntervals(static_cast<int>(nbIntervalsRC - nbIntervalsRCStationary));
    for (const auto& entry : network.getCentroids())
        entry.second->saveConnections(forest);
}

// Cost functions ------------------------------------------------------------------------------

DTATurningCostGenericFunction* DTAManager::sharedFunction(
    const void* key, const std::function<void(DTATurningCostModelItem&)>& make)
{
    auto found = turningCostModelItems.find(key);
    if (found == turningCostModelItems.end()) {
        auto item = std::make_unique<DTATurningCostModelItem>();
        make(*item);
        found = turningCostModelItems.emplace(key, std::move(item)).first;
    }
    DTATurningCostGenericFunction* function = found->second->getTurningCostFunction();
    measuresFlags = static_cast<std::uint16_t>(measuresFlags | function->getMeasuresFlags());
    costFunctionsUsePastCosts = costFunctionsUsePastCosts || function->usesPastCosts();
    return function;
}

DTATurningCostGenericFunction* DTAManager::addGenericTurningCostFunctionParsedNoVT(GKFunctionCost* function)
{
    return sharedFunction(function,
        [function](DTATurningCostModelItem& item) { item.setTurningCostParsedFunctionNoVT(function); });
}

DTATurningCostGenericFunction* DTAManager::addGenericTurningCostFunctionParsedVT(GKFunctionCost* function)
{
    return sharedFunction(function,
        [function](DTATurningCostModelItem& item) { item.setTurningCostParsedFunctionVT(function); });
}

DTATurningCostGenericFunction* DTAManager::addGenericTurningCostFunctionNoVT(
    double (*function)(DTASection*, DTATurning*))
{
    return sharedFunction(reinterpret_cast<const void*>(function),
        [function](DTATurningCostModelItem& item) { item.setTurningCostFunctionNoVT(function); });
}

DTATurningCostGenericFunction* DTAManager::addGenericTurningCostFunctionVT(
    double (*function)(DTASection*, DTATurning*, int))
{
    return sharedFunction(reinterpret_cast<const void*>(function),
        [function](DTATurningCostModelItem& item) { item.setTurningCostFunctionVT(function); });
}

void DTAManager::addCostFunction(GKFunctionCost* function, double (*noVT)(DTASection*, DTATurning*),
    double (*withVT)(DTASection*, DTATurning*, int), DTATurning* turning, unsigned int slot,
    bool noReservedLanes)
{
    DTATurningCostGenericFunction* chosen = nullptr;
    bool perVehicleType = false;
    if (function) {
        if (function->getFunctionType() == 2) {
            chosen = addGenericTurningCostFunctionParsedVT(function);
            vtDistinctionInitialTurningCost = true;
            perVehicleType = true;
        } else {
            chosen = addGenericTurningCostFunctionParsedNoVT(function);
        }
        setKernelFunctions(function);
    } else if (noReservedLanes) {
        chosen = addGenericTurningCostFunctionNoVT(noVT);
    } else {
        chosen = addGenericTurningCostFunctionVT(withVT);
        perVehicleType = true;
    }
    DTATurningCost* holder = perVehicleType
        ? static_cast<DTATurningCost*>(new DTATurningCostVT(static_cast<int>(network.getVehicles().size())))
        : static_cast<DTATurningCost*>(new DTATurningCostNoVT());
    holder->setFunction(chosen);
    if (slot == 0)
        turning->setInitialCost(holder);
    else if (slot == 1)
        turning->setDynamicCost(holder);
    else
        turning->setKSPInitialCost(holder);
    if (perVehicleType) {
        if (slot == 1)
            vtDistinctionCurrentTurningCost = true;
        else
            vtDistinctionInitialTurningCost = true;
    }
}

void DTAManager::addTurningCostFunctions(bool noReservedLanes)
{
    for (const auto& entry : network.getSections()) {
        for (DTATurning* turning : entry.second->getTurnings()) {
            GKTurning* gkTurning = turning->getRelatedTurning();
            GKFunctionCost* initial = gkTurning
                ? dynamic_cast<GKFunctionCost*>(gkTurning->getDataValueObject(GKTurning::initialFunctionAtt))
                : nullptr;
            GKFunctionCost* dynamic = gkTurning
                ? dynamic_cast<GKFunctionCost*>(gkTurning->getDataValueObject(GKTurning::dynamicFunctionAtt))
                : nullptr;
            addCostFunction(initial, DTANetwork::initialDefaultTurningCost,
                DTANetwork::initialDefaultTurningCostVT, turning, 0, noReservedLanes);
            addCostFunction(dynamic, DTANetwork::dynamicDefaultTurningCost,
                DTANetwork::dynamicDefaultTurningCostVT, turning, 1, noReservedLanes);
            if (description.initialSPTrees > 1)
                addCostFunction(initial, DTANetwork::vdfDefaultTurningCost,
                    DTANetwork::vdfDefaultTurningCostVT, turning, 2, noReservedLanes);
        }
    }
}

DTATurningCost* DTAManager::getTurningCostFromGKFunctionCost(GKFunctionCost* function, bool initial)
{
    const bool perType = function && function->getFunctionType() == 2;
    DTATurningCostGenericFunction* chosen = nullptr;
    if (perType) {
        chosen = addGenericTurningCostFunctionParsedVT(function);
        (initial ? vtDistinctionInitialTurningCost : vtDistinctionCurrentTurningCost) = true;
    } else {
        chosen = addGenericTurningCostFunctionParsedNoVT(function);
    }
    if (function)
        setKernelFunctions(function);
    DTATurningCost* holder = perType
        ? static_cast<DTATurningCost*>(new DTATurningCostVT(static_cast<int>(network.getVehicles().size())))
        : static_cast<DTATurningCost*>(new DTATurningCostNoVT());
    holder->setFunction(chosen);
    return holder;
}

void DTAManager::setKernelFunctions(GKFunctionCost* function)
{
    static const KernelFunction common[] = {
        { "NETMAXSECTATTRACTIVENESS", 491, &DTANetwork::getMaxSectCapacity },
        { "NETMAXLINKATTRACTIVENESS", 491, &DTANetwork::getMaxTurnCapacity },
        { "NETATTRACTIVENESSWEIGHT", 491, &DTAManager::getCapacityWeigthValue },
        { "NETUSERDEFCOSTWEIGHT", 491, &DTAManager::getSectUserDefinedCostValue },
        { "RAND", 492, &DTANetwork::getNextRandom },
        { "SECTLENGTH", 492, &DTANetwork::getSectionLength },
        { "SECTMAXSPEED", 492, &DTANetwork::getMaxSectionSpeedinKmH },
        { "SECTATTRACTIVENESS", 492, &DTANetwork::getSectionCapacity },
        { "SECTSLOPE", 492, &DTANetwork::getSectionSlope },
        { "SECTUSERDEFINEDCOST", 492, &DTANetwork::getSectionUserDefinedCost },
        { "SECTSECONDUSERDEFINEDCOST", 492, &DTANetwork::getSection2UserDefinedCost },
        { "SECTTHIRDUSERDEFINEDCOST", 492, &DTANetwork::getSection3UserDefinedCost },
        { "SECTMONETARYCOST", 492, &DTANetwork::getSectionUserDefinedCost },
        { "TURNLENGTH", 493, &DTANetwork::getTurnLength },
        { "TURNMAXSPEED", 493, &DTANetwork::getTurnMaxSpeed },
        { "TURNATTRACTIVENESS", 493, &DTANetwork::getTurnCapacity },
        { "SECTSTAFLOW", 402, &DTAManager::getSectionStaFlow },
        { "SECTSTADENSITY", 412, &DTAManager::getSectionStaDensity },
        { "SECTSTASPEED", 432, &DTAManager::getSectionStaSpeed },
        { "SECTSTATRAVELT", 422, &DTAManager::getSectionStaTravelT },
        { "SECTSTADELAYT", 442, &DTAManager::getSectionStaDelayT },
        { "SECTSTASTOPT", 452, &DTAManager::getSectionStaStopT },
        { "SECTSTANBSTOPSVEH", 462, &DTAManager::getSectionStaNbStopVeh },
        { "SECTSTAQUEUELMEAN", 472, &DTAManager::getSectionStaQueueLMean },
        { "SECTSTAQUEUELMAX", 472, &DTAManager::getSectionStaQueueLMax },
        { "LINKSTAFLOW", 403, &DTAManager::getTurnStaFlow },
        { "LINKSTASPEED", 433, &DTAManager::getTurnStaSpeed },
        { "LINKSTATRAVELT", 423, &DTAManager::getTurnStaTravelT },
        { "GKLINKSTATRAVELT", 423, &DTAManager::getGKTurnStaTravelT },
        { "LINKSTADELAYT", 443, &DTAManager::getTurnStaDelayT },
        { "LINKSTASTOPT", 453, &DTAManager::getTurnStaStopT },
        { "LINKSTANBSTOPSVEH", 463, &DTAManager::getTurnStaNbStopVeh },
        { "LINKSTAQUEUELMEAN", 473, &DTAManager::getTurnStaQueueLMean },
        { "LINKSTAQUEUELMAX", 473, &DTAManager::getTurnStaQueueLMax },
        { "LINKCOSTINITIAL", 493, &DTAManager::getTurnStaInitialCost },
        { "LINKINITIALDEFAULTCOST", 493, &DTAManager::getTurnInitialDefaultCost },
        { "LINKDYNAMICDEFAULTCOST", 493, &DTAManager::getTurnDynamicDefaultCost },
        { "LINKPASTCOST", 487, &DTAManager::getTurnPastCost },
    };
    static const KernelFunction byVehicleType[] = {
        { "VEHTYPEMAXSPEED", 494, &DTANetwork::getVehTypeMaxSpeed },
        { "VEHTYPELENGTH", 494, &DTANetwork::getVehTypeLength },
        { "VEHTYPEWIDTH", 494, &DTANetwork::getVehTypeWidth },
        { "VEHTYPEMAXACCEL", 494, &DTANetwork::getVehTypeMaxAccel },
        { "VEHTYPEDECEL", 494, &DTANetwork::getVehTypeDecel },
        { "VEHTYPEMAXDECEL", 494, &DTANetwork::getVehTypeMaxDecel },
        { "VEHTYPESPEEDAC", 494, &DTANetwork::getVehTypeSpeedAc },
        { "VEHTYPEGIVEWAYTIME", 494, &DTANetwork::getVehTypeGiveWayTime },
        { "VEHTYPEGUIDANCEAC", 494, &DTANetwork::getVehTypeGuidanceAc },
        { "SECTSTAFLOWVT", 405, &DTAManager::getSectionStaFlowVT },
        { "SECTSTADENSITYVT", 415, &DTAManager::getSectionStaDensityVT },
        { "SECTSTASPEEDVT", 435, &DTAManager::getSectionStaSpeedVT },
        { "SECTSTATRAVELTVT", 425, &DTAManager::getSectionStaTravelTVT },
        { "SECTSTADELAYTVT", 445, &DTAManager::getSectionStaDelayTVT },
        { "SECTSTASTOPTVT", 455, &DTAManager::getSectionStaStopTVT },
        { "SECTSTANBSTOPSVEHVT", 465, &DTAManager::getSectionStaNbStopVehVT },
        { "SECTSTAQUEUELMEANVT", 475, &DTAManager::getSectionStaQueueLMeanVT },
        { "SECTSTAQUEUELMAXVT", 475, &DTAManager::getSectionStaQueueLMaxVT },
        { "LINKSTAFLOWVT", 406, &DTAManager::getTurnStaFlowVT },
        { "LINKSTASPEEDVT", 436, &DTAManager::getTurnStaSpeedVT },
        { "LINKSTATRAVELTVT", 426, &DTAManager::getTurnStaTravelTVT },
        { "LINKSTADELAYTVT", 446, &DTAManager::getTurnStaDelayTVT },
        { "LINKSTASTOPTVT", 456, &DTAManager::getTurnStaStopTVT },
        { "LINKSTANBSTOPSVEHVT", 466, &DTAManager::getTurnStaNbStopVehVT },
        { "LINKSTAQUEUELMEANVT", 476, &DTAManager::getTurnStaQueueLMeanVT },
        { "LINKSTAQUEUELMAXVT", 476, &DTAManager::getTurnStaQueueLMaxVT },
        { "LINKCOSTINITIALVT", 496, &DTAManager::getTurnStaInitialCostVT },
        { "LINKINITIALDEFAULTCOSTVT", 496, &DTAManager::getTurnInitialDefaultCostVT },
        { "LINKDYNAMICDEFAULTCOSTVT", 496, &DTAManager::getTurnDynamicDefaultCostVT },
        { "LINKPASTCOSTVT", 488, &DTAManager::getTurnPastCostVT },
        { "CHECKVEHTYPE", 691, &DTANetwork::checkVehType },
    };
    static const KernelFunction volumeDelay[] = {
        { "LINKVOLUME", 90, &DTANetwork::getVolumeLink },
        { "LINKLENGTH", 91, &DTANetwork::getSectionLength },
        { "LINKADDVOLUME", 92, &DTANetwork::getSectionadditionalVolumeAtt },
        { "LINKNBLANES", 93, &DTANetwork::getSectionNbLanes },
        { "LINKCAPACITY", 94, &DTANetwork::getSectionCapacity },
        { "LINKUSERDEFINEDCOST", 95, &DTANetwork::getSectionUserDefinedCost },
        { "LINKSPEED", 96, &DTANetwork::getMaxSectionSpeedinKmH },
        { "LINKSECONDUSERDEFINEDCOST", 97, &DTANetwork::getSection2UserDefinedCost },
        { "LINKTHIRDUSERDEFINEDCOST", 98, &DTANetwork::getSection3UserDefinedCost },
    };
    GKReplication* replication = simulator ? simulator->getReplication().replication : nullptr;
    if (function && replication && replication->getExperiment())
        function->setExperimentVariables(replication->getExperiment());
    installKernelFunctions(common, std::size(common));
    const int type = function ? function->getFunctionType() : 0;
    if (type == GKFunctionCost::eCostVT)
        installKernelFunctions(byVehicleType, std::size(byVehicleType));
    if (type == GKFunctionCost::eMacroVDF)
        installKernelFunctions(volumeDelay, std::size(volumeDelay));
}

void DTAManager::installKernelFunctions(const KernelFunction* functions, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        GKFunctionCost::addFunctionInListFunctions(
            QLatin1String(functions[i].name), functions[i].code, functions[i].implementation);
}

double DTAManager::getCapacityWeigthValue()
{
    return DTADescription::getCapacityWeigth();
}

double DTAManager::getSectUserDefinedCostValue()
{
    return DTADescription::getSectUserDefinedCost();
}

double DTAManager::getSectionStaFlow(void* section)
{
    DTAStatistics* stats = statsOf();
    DTAManager* manager = getManagerWithoutCreate();
    return stats ? stats->getFlowS(
               static_cast<float>(manager->getSimulator()->getTime()), static_cast<DTASection*>(section), -1)
                 : 0.0;
}

double DTAManager::getSectionStaTravelT(void* section)
{
    DTAStatistics* stats = statsOf();
    return stats ? stats->getTravelTimeS(static_cast<DTASection*>(section), -1) : 0.0;
}

double DTAManager::getSectionStaTravelTVT(void* section, int vehicleType)
{
    DTAStatistics* stats = statsOf();
    return stats ? stats->getTravelTimeS(static_cast<DTASection*>(section), vehicleType) : 0.0;
}

double DTAManager::getTurnStaFlow(void* section, void* turning)
{
    DTAStatistics* stats = statsOf();
    DTAManager* manager = getManagerWithoutCreate();
    return stats ? stats->getFlowT(static_cast<float>(manager->getSimulator()->getTime()),
               static_cast<DTASection*>(section), static_cast<DTATurning*>(turning), -1)
                 : 0.0;
}

double DTAManager::getTurnStaTravelT(void* section, void* turning)
{
    DTAStatistics* stats = statsOf();
    const double value = stats
        ? stats->getTravelTimeT(static_cast<DTASection*>(section), static_cast<DTATurning*>(turning), -1)
        : 0.0;
    return value > 0 ? value : std::numeric_limits<double>::max();
}

double DTAManager::getTurnStaTravelTVT(void* section, void* turning, int vehicleType)
{
    DTAStatistics* stats = statsOf();
    const double value = stats ? stats->getTravelTimeT(static_cast<DTASection*>(section),
                             static_cast<DTATurning*>(turning), vehicleType)
                               : 0.0;
    return value > 0 ? value : std::numeric_limits<double>::max();
}

double DTAManager::getTurnPastCost(void* section, void* turning, int offset)
{
    DTAManager* manager = getManagerWithoutCreate();
    if (!manager)
        return 0.0;
    if (manager->iterativeProcess) {
        manager->reportError(tr("LINKPASTCOST function is not allowed using the DUE"));
        return 0.0;
    }
    auto* from = static_cast<DTASection*>(section);
    auto* through = static_cast<DTATurning*>(turning);
    if (!manager->historicalCostManager || !from || !through)
        return getTurnStaTravelT(section, turning);
    DTASection* to = through->getDestination();
    return manager->historicalCostManager->GetArcHistoricalCost(static_cast<int>(from->getId()),
        to ? static_cast<int>(to->getId()) : -1, static_cast<int>(manager->currentSliceRC), offset, 0);
}

double DTAManager::getTurnPastCostVT(void* section, void* turning, int vehicleType, int offset)
{
    DTAManager* manager = getManagerWithoutCreate();
    if (!manager)
        return 0.0;
    if (manager->iterativeProcess) {
        manager->reportError(tr("LINKPASTCOSTVT function is not allowed using the DUE"));
        return 0.0;
    }
    auto* through = static_cast<DTATurning*>(turning);
    if (!manager->historicalCostManager || !section || !through)
        return 0.0;
    DTASection* from = through->getOrigin();
    DTASection* to = through->getDestination();
    return manager->historicalCostManager->GetArcHistoricalCost(from ? static_cast<int>(from->getId()) : -1,
        to ? static_cast<int>(to->getId()) : -1, static_cast<int>(manager->currentSliceRC), offset,
        vehicleType);
}
