#include "microkernel/model/YXKModel.h"

#include "microkernel/model/QKIError.h"
#include "microkernel/model/SimulationState.h"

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
    std::lock_guard<std::mutex> guard(creation);
    delete theModel.exchange(nullptr);
}

YXKModel::YXKModel()
    : errors(std::make_unique<QKIError>())
{
}

YXKModel::~YXKModel() = default;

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
    gkSectionOfKernelSection.clear();
    kernelSectionsOfGKSection.clear();
    detectorExternFunction = nodeExternFunction = sectionExternFunction = nullptr;
    detectorExternContext = nodeExternContext = sectionExternContext = nullptr;
    sectionIdCallback = firstSegmentCallback = lastSegmentCallback = nullptr;
    sectionIdContext = firstSegmentContext = lastSegmentContext = nullptr;
    blockCount = junctionCount = 0;
    vehicleTypeNames.clear();
    vehicleClassCount = vehicleTypeCount = nonPTVehicleTypeCount = 0;
    networkName.clear();
    networkPath.clear();
    stateDemandName.clear();
    odDemandName.clear();
    resetParameters();
    simulationState.reset();
    vehicleCreatedCallback = vehicleDeletedCallback = vehicleEnteringCallback = nullptr;
    vehicleCreatedContext = vehicleDeletedContext = vehicleEnteringContext = nullptr;
    vehicleSwapCallback = nullptr;
    stopFactor = 1.1;
    stopFlag = true;
    if (errors)
        errors->Reset();
    else
        errors = std::make_unique<QKIError>();
}

void YXKModel::Reset()
{
    // The network containers are rebuilt between iterations; the section-id maps go with them.
    gkSectionOfKernelSection.clear();
    kernelSectionsOfGKSection.clear();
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
