#include "microkernel/model/YXKModel.h"

#include "microkernel/api/YXExtension.h"
#include "microkernel/behaviour/GiveWay.h"
#include "microkernel/demand/VirtualEntranceQueue.h"
#include "microkernel/input/QKASection.h"
#include "microkernel/input/QKATurning.h"
#include "microkernel/management/ClosedLanes.h"
#include "microkernel/model/QKIError.h"
#include "microkernel/model/SimulationState.h"
#include "microkernel/network/PoolSet.h"
#include "microkernel/network/YXKCnxa.h"
#include "microkernel/network/YXKJunction.h"
#include "microkernel/network/YXKLaneType.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/YXKSectionGroup.h"
#include "microkernel/network/enti.h"
#include "microkernel/resultsdb/YXDBConnection.h"
#include "microkernel/run/AMTBlock.h"
#include "microkernel/run/KernelMessages.h"
#include "microkernel/statistics/EstadManager.h"
#include "microkernel/statistics/StatisticsRecords.h"
#include "microkernel/transit/YXKPublicTransport.h"

#include <QDebug>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

std::atomic<YXKModel*> theModel { nullptr };
std::mutex creation;

} // namespace

YXKModel* YXKModel::getModel()
{
    YXKModel* model = theModel.load();
    if (model)
        return model;
    std::lock_guard<std::mutex> guard(creation);
    model = theModel.load();
    if (!model) {
        model = new YXKModel();
        theModel.store(model);
    }
    return model;
}

void YXKModel::deleteModel()
{
    // Extensions go first: their UnLoad may still call the API, which reaches the model.
    if (YXKModel* model = theModel.load())
        ReleaseExtensions(*model);
    std::lock_guard<std::mutex> guard(creation);
    delete theModel.exchange(nullptr);
}

YXKModel::YXKModel()
    : errors(std::make_unique<QKIError>())
    // Made at once rather than by the first initialisation, so that no caller finds them null.
    , statistics(std::make_unique<EstadManager>())
    , statisticsRecords(std::make_unique<StatisticsRecords>())
    , closedLanes(std::make_unique<ClosedLanes>())
    , poolSet(std::make_unique<PoolSet>(static_cast<int>(sizeof(enti))))
{
    vehicleManager.Reset();
    qDebug("New YXKModel");
}

YXKModel::~YXKModel()
{
    ReleaseExtensions(*this);
    delete outputConnection;
    // The sections first: their entities may still hold pooled vehicles with shadow lists.
    clearSections();
    vehicleManager.Reset();
}

void YXKModel::Init_AMTBlock()
{
    superBlock.reset();
    if (threadCount < 2)
        return;
    superBlock = std::make_unique<AMTSuperBlock>(*this, threadCount, blockSize);
    superBlock->AddNodesNG();
    superBlock->Process();
}

void YXKModel::Free_AMTBlock()
{
    superBlock.reset();
}

void YXKModel::clearSections()
{
    // Detectors name their sections and entities.
    detectorMeasures.Reset(*this);
    DeleteDetectors(*this);
    superBlock.reset();
    nodes.clear();
    laneTypes.clear();
    turningCopies.clear();
    capacitatMaxTurn = 0.0;
    // Sections release their entities' own data; the records go with the entity pool.
    for (auto& entry : sections)
        delete entry.second;
    sections.clear();
    inputSectionOf.clear();
    sectionsByPosition.clear();
    vrxSectionsByPosition.clear();
    sectionIdByExternalId.clear();
    sectionGroupItems.clear();
    capacitatMaxSect = 0.0;
    sectionsNoPolySections = groupsPolySections = 0;
}

YXKSection* YXKModel::GetSection(int id) const
{
    auto found = sections.find(id);
    return found != sections.end() ? found->second : nullptr;
}

YXKSection* YXKModel::GetSectionbyPosition(int position)
{
    if (sectionsByPosition.empty())
        for (const auto& entry : sections)
            sectionsByPosition.push_back(entry.second);
    return position >= 0 && static_cast<size_t>(position) < sectionsByPosition.size()
        ? sectionsByPosition[static_cast<size_t>(position)]
        : nullptr;
}

YXKSection* YXKModel::GetSectionVRXbyPosition(int position)
{
    if (vrxSectionsByPosition.empty())
        for (const auto& entry : sections)
            if (entry.second->IsLastSegment())
                vrxSectionsByPosition.push_back(entry.second);
    return position >= 0 && static_cast<size_t>(position) < vrxSectionsByPosition.size()
        ? vrxSectionsByPosition[static_cast<size_t>(position)]
        : nullptr;
}

int YXKModel::GetSectionByExternalId(const QString& externalId)
{
    if (sectionIdByExternalId.empty())
        for (const auto& entry : sections)
            if (entry.second->IsLastSegment())
                sectionIdByExternalId[entry.second->externalId] = entry.second->GetIdVRX();
    auto found = sectionIdByExternalId.find(externalId);
    return found != sectionIdByExternalId.end() ? found->second : -1;
}

YXKSection* YXKModel::GetVemoraSectionFromVRX(int gkSectionId, int gkSegment)
{
    auto found = kernelSectionsOfGKSection.find(gkSectionId);
    if (found == kernelSectionsOfGKSection.end())
        return nullptr;
    const std::map<int, int>& segments = found->second;
    if (gkSegment < 0) {
        gkSegment = static_cast<int>(segments.size()) - 1;
        if (gkSegment < 0)
            return nullptr;
    }
    auto segment = segments.find(gkSegment);
    return GetSection(segment != segments.end() ? segment->second : 0);
}

YXKSection* YXKModel::GetVemoraSectionForGKSectionGKSegment(int gkSectionId, int gkSegment)
{
    if (!sectionIdCallback || !sectionIdContext)
        return nullptr;
    const int id = sectionIdCallback(gkSectionId, gkSegment, sectionIdContext);
    return GetSection(id > 0 ? id : gkSectionId);
}

int YXKModel::Add(QKASection* input)
{
    if (!input)
        return 0;
    YXKSectionGroup* part
        = input->group != 0 ? new YXKSectionGroup(*input, input->group, input->part) : nullptr;
    std::unique_ptr<YXKSection> section(part ? part : new YXKSection(*input));
    try {
        section->ObtenirQKACarrilsLaterals(*input);
        section->ObtenerQKAEntidadesArco(*this, input->lanes, *input);
    } catch (int code) {
        // The plug-in goes on adding sections; the network build fails with the first refusal.
        if (pendingBuildError == 0)
            pendingBuildError = code;
        return code;
    }
    YXKSection* added = section.get();
    auto inserted = sections.emplace(input->id, section.release());
    if (!inserted.second) {
        delete added;
        return 0;
    }
    inputSectionOf[added] = input;
    capacitatMaxSect = std::max(capacitatMaxSect, added->attractiveness);
    if (part) {
        std::unique_ptr<SectionGroupItem>& item = sectionGroupItems[input->group];
        if (!item) {
            item = std::make_unique<SectionGroupItem>(input->group);
            ++groupsPolySections;
        }
        item->RegisterSection(input->part, part);
    } else {
        ++sectionsNoPolySections;
    }
    return 0;
}

int YXKModel::CompleteSectionGroups()
{
    int result = 0;
    for (auto& entry : sectionGroupItems) {
        if (result == 0)
            result = entry.second->ConnexEntidades();
        entry.second->CalculateDistances();
    }
    sectionGroupItems.clear();
    return result;
}

void YXKModel::endAddingSections()
{
    for (auto& entry : sectionGroupItems)
        entry.second->SetLastPreviousNextInGroup();
    for (const auto& entry : sections) {
        maxReactionTimeVariation = std::max(maxReactionTimeVariation, entry.second->reactionTimeVariation);
        const auto input = inputSectionOf.find(entry.second);
        if (input != inputSectionOf.end() && input->second)
            entry.second->ObtenerQKAPermisosVehiculos(*this, *input->second);
    }
    for (const auto& entry : sections) {
        entry.second->CreateCnxas(*this, simulationWithOD);
        entry.second->TieExitEntities();
    }
    if (!simulationWithOD)
        for (const auto& entry : sections)
            entry.second->ObtenerConexPrevias(*this);
    if (const int code = CompleteSectionGroups())
        throw code;
}

void YXKModel::KeepTurningCopy(const QKATurning& turning)
{
    auto copy = std::make_unique<QKATurning>();
    copy->copy(turning);
    turningCopies[{ turning.origin, turning.destination }] = std::move(copy);
}

QKATurning* YXKModel::GetTurningCopy(int origin, int destination) const
{
    auto found = turningCopies.find({ origin, destination });
    return found != turningCopies.end() ? found->second.get() : nullptr;
}

bool YXKModel::AddNode(std::unique_ptr<nodo> junction)
{
    if (!junction || nodes.count(junction->id))
        return false;
    const int id = junction->id;
    nodes.emplace(id, std::move(junction));
    return true;
}

nodo* YXKModel::GetNode(int id) const
{
    auto found = nodes.find(id);
    return found != nodes.end() ? found->second.get() : nullptr;
}

int YXKModel::ObtenerQKAPrioritatsNodes()
{
    std::vector<nodo*> junctions;
    for (const auto& entry : nodes)
        if (entry.second->kind == nodo::eWithEntities)
            junctions.push_back(entry.second.get());
    std::atomic<bool> allocationFailed { false };
    // Each task writes only the connections of its own junction's entrances.
    QtConcurrent::blockingMap(junctions, [&](nodo* junction) {
        if (computeNodePriorities(*this, *junction) != 0)
            allocationFailed = true;
    });
    turningCopies.clear();
    return allocationFailed ? 1002 : 0;
}

YXKLaneType* YXKModel::GetLaneType(const QKALaneType& input)
{
    std::unique_ptr<YXKLaneType>& type = laneTypes[input.laneTypeId];
    if (!type) {
        type = std::make_unique<YXKLaneType>();
        for (auto it = input.vehicleClasses.begin(); it != input.vehicleClasses.end(); ++it) {
            if (!it.key())
                continue;
            auto found = std::find(vehicleClassNames.begin() + (vehicleClassNames.empty() ? 0 : 1),
                vehicleClassNames.end(), it.key()->name);
            if (found != vehicleClassNames.end())
                type->AddReservedClassVehType(static_cast<int>(found - vehicleClassNames.begin()),
                    static_cast<YXKReservationType>(it.value()));
        }
        type->setApply2LanesCFModel(input.considerInTwoLanesCarFollowing);
    }
    return type.get();
}

void YXKModel::CompleteLaneTypesInformation(int n)
{
    for (auto& entry : laneTypes)
        entry.second->CompleteReservationPerVehicleTypes(*this, n);
    for (auto& entry : sections)
        entry.second->CompleteLaneTypesInformation(n);
}

bool YXKModel::ConnectEntitatsShadow()
{
    for (const auto& entry : sections)
        if (!entry.second->CreateEntitatsShadow())
            return false;
    for (const auto& entry : sections)
        if (!entry.second->ConnectEntitatsShadow())
            return false;
    return true;
}

int YXKModel::CalculateCapacityAllCnxa(int mode)
{
    for (const auto& entry : sections)
        capacitatMaxTurn = std::max(capacitatMaxTurn, entry.second->CalculateCapacityAllCnxa(mode));
    return 0;
}

void YXKModel::resetParameters()
{
    simulationStep = reactionTimeAtStop = reactionTimeAtTrafficLight = runTimeValue = 0.0;
    runInt = parameterInt = 0;
    carFollowingModel = 41;
    queueUpSpeed = 1.0;
    modelFlag = false;
    queueLeavingSpeed = 4.0;
    updateAlgorithm = 0;
    considerOwnStateAsRealTime = ignoreOverlapping = false;
    randomSeed = derivedSeed = 0;
    std::fill(std::begin(trafficOptions), std::end(trafficOptions), 0);
    roadSide = metricUnits = odMatrixOption = 0;
    pollutionSwitches[0] = pollutionSwitches[1] = 0;
    const double constants[5] = { 1.0, -3.0, -6.0, 17.0, 4.0 };
    std::copy(std::begin(constants), std::end(constants), std::begin(behaviourConstants));
    lookAheadTurnings = 5;
    maxReactionTimeVariation = 0;
}

void YXKModel::initModel()
{
    clearSections();
    gkSectionOfKernelSection.clear();
    kernelSectionsOfGKSection.clear();
    detectorExternFunction = nodeExternFunction = sectionExternFunction = nullptr;
    detectorExternContext = nodeExternContext = sectionExternContext = nullptr;
    sectionIdCallback = firstSegmentCallback = lastSegmentCallback = nullptr;
    sectionIdContext = firstSegmentContext = lastSegmentContext = nullptr;
    blockCount = junctionCount = 0;
    vehicleTypeNames.clear();
    vehicleClassNames.clear();
    vehicleClassMembership.clear();
    vehicleTypes.clear();
    nodeCounter = 0;
    vehicleClassCount = vehicleTypeCount = nonPTVehicleTypeCount = 0;
    networkName.clear();
    networkPath.clear();
    stateDemandName.clear();
    odDemandName.clear();
    resetParameters();
    simulationState.reset();
    publicTransport.reset();
    vehicleCreatedCallback = vehicleDeletedCallback = vehicleEnteringCallback = nullptr;
    vehicleCreatedContext = vehicleDeletedContext = vehicleEnteringContext = nullptr;
    vehicleSwapCallback = nullptr;
    stopFactor = 1.1;
    stopFlag = true;
    constantAssignmentSeed = false;
    simulationWithOD = false;
    sliceStarts.clear();
    sourceContainer.Reset();
    ClearVirtualEntranceQueue();
    sources.clear();
    centroids.clear();
    lastVehicleId = 0;
    entities.clear();
    leaderInfoOrder.clear();
    junctionEntityCount = 0;
    poolSet = std::make_unique<PoolSet>(static_cast<int>(sizeof(enti)));
    givewayEntities.Reset();
    conflicts.clear();
    statistics = std::make_unique<EstadManager>();
    statisticsRecords = std::make_unique<StatisticsRecords>();
    closedLanes = std::make_unique<ClosedLanes>();
    detectorMeasures.Reset(*this);
    if (errors)
        errors->Reset();
    else
        errors = std::make_unique<QKIError>();
    lostVehicles.reset();
    fleets.Reset();
    streamManager.Reset();
    exitedVehicles.clear();
    vehicleManager.Reset();
}

void YXKModel::Reset()
{
    clearSections();
    // The network is rebuilt between iterations; parameters, vehicle types, texts, managers and
    // callbacks survive.
    constantAssignmentSeed = false;
    givewayEntities.Reset();
    conflicts.clear();
    fleets.Reset();
    lostVehicles.reset();
    // The records name the entities and turnings that went with the network.
    statisticsRecords = std::make_unique<StatisticsRecords>();
    // Queued vehicles wait for sections of the network that went.
    ClearVirtualEntranceQueue();
    entities.clear();
    leaderInfoOrder.clear();
    junctionEntityCount = 0;
}

void YXKModel::SetWorldCoordinates(double a, double b, double c, double d, double e, double f)
{
    const double values[6] = { a, b, c, d, e, f };
    std::copy(std::begin(values), std::end(values), std::begin(worldCoordinates));
}

void YXKModel::GetWorldCoordinates(double* a, double* b, double* c, double* d, double* e, double* f) const
{
    double* targets[6] = { a, b, c, d, e, f };
    for (int i = 0; i < 6; ++i)
        if (targets[i])
            *targets[i] = worldCoordinates[i];
}

void YXKModel::intercanviaHybridVehs(void* first, void* second)
{
    if (interchangeHybridVehsCallback)
        interchangeHybridVehsCallback(first, second);
}

void YXKModel::ClearVirtualEntranceQueue()
{
    vehicleQueues.clear();
    ptVehicleQueues.clear();
    fleetVehicleQueues.clear();
}

void YXKModel::SetPublicTransport(YXKPublicTransport* transport)
{
    publicTransport.reset(transport);
}

void YXKModel::lock()
{
    if (threadCount > 1)
        mutex.lock();
}

void YXKModel::unlock()
{
    if (threadCount > 1)
        mutex.unlock();
}

int YXKModel::ReadSections()
{
    if (sectionExternFunction && sectionExternContext)
        sectionExternFunction(sectionExternContext);
    return 0;
}

int YXKModel::GetFirstVemoraSegmentForGKSectionSegment(int gkSectionId, int gkSegment) const
{
    if (gkSegment < 0 || !firstSegmentCallback || !firstSegmentContext)
        return -1;
    return firstSegmentCallback(gkSectionId, gkSegment, firstSegmentContext);
}

int YXKModel::GetLastVemoraSegmentForGKSectionSegment(int gkSectionId, int gkSegment) const
{
    if (gkSegment < 0 || !lastSegmentCallback || !lastSegmentContext)
        return -1;
    return lastSegmentCallback(gkSectionId, gkSegment, lastSegmentContext);
}

std::pair<int, int> YXKModel::getGKSectionFromVemoraId(int id)
{
    return gkSectionOfKernelSection.emplace(id, std::make_pair(0, 0)).first->second;
}

void YXKModel::addSectionIds(int kernelId, int gkSectionId, int gkSegment)
{
    gkSectionOfKernelSection[kernelId] = std::make_pair(gkSectionId, gkSegment);
    kernelSectionsOfGKSection[gkSectionId][gkSegment] = kernelId;
}

int YXKModel::getTulvexSectionId(int gkSectionId, int part)
{
    return kernelSectionsOfGKSection[gkSectionId].emplace(part, 0).first->second;
}

int YXKModel::GetVemoraSectionIdFromVRX(int gkSectionId, int gkSegment) const
{
    auto found = kernelSectionsOfGKSection.find(gkSectionId);
    if (found == kernelSectionsOfGKSection.end() || found->second.empty())
        return -1;
    const std::map<int, int>& segments = found->second;
    if (gkSegment < 0)
        gkSegment = static_cast<int>(segments.size()) - 1;
    auto segment = segments.find(gkSegment);
    return segment != segments.end() ? segment->second : -1;
}

void YXKModel::setVehicleTypeNames(const std::vector<QString>& names)
{
    vehicleTypeNames = names;
    vehicleTypeCount = static_cast<int>(names.size());
}

QString YXKModel::GetNameVehType(int type) const
{
    if (type < 1 || type > vehicleTypeCount || static_cast<size_t>(type) > vehicleTypeNames.size())
        return QString();
    return vehicleTypeNames[static_cast<size_t>(type - 1)];
}

bool YXKModel::IsUpdated(double time) const
{
    const double now = simulationState ? simulationState->GetTime() : 0.0;
    return time > now + 0.01;
}

void YXKModel::setSimulationState(SimulationState* state)
{
    simulationState.reset(state);
}

void YXKModel::DeleteSimulationState()
{
    simulationState.reset();
}

void YXKModel::ApplyAllLCH()
{
    // Lane changes are only queued once vehicles change lanes in a parallel update.
}

std::vector<int*> YXKModel::sectionSeedStreams() const
{
    std::vector<int*> streams;
    for (const auto& entry : sections)
        streams.push_back(entry.second->GetSemilla());
    return streams;
}

std::vector<int*> YXKModel::centroidSeedStreams() const
{
    return {};
}
