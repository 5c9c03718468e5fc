#include "simlibs/dynassign/shortestpath/DTASPManager.h"

#include "simlibs/dynassign/centroids/DTACentroid.h"
#include "simlibs/dynassign/costs/DTATurningCost.h"
#include "simlibs/dynassign/manager/DTAManager.h"
#include "simlibs/dynassign/manager/DTASPManagerThread.h"
#include "simlibs/dynassign/network/DTANetwork.h"
#include "simlibs/dynassign/network/DTASection.h"
#include "simlibs/dynassign/network/DTATurning.h"
#include "simlibs/dynassign/paths/DTAPathTree.h"
#include "simlibs/dynassign/shortestpath/DTAHeapTypes.h"
#include "simlibs/dynassign/statistics/DTAStatistics.h"

#include <QDebug>

#include <algorithm>
#include <chrono>

namespace {

std::uint64_t ticksNow()
{
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

} // namespace

void DTASPNetwork::init(int n)
{
    nbTurnings = std::max(n, 0);
    turnings.assign(static_cast<size_t>(nbTurnings), DTASPNetTurning());
    nbTurningsAdded = 0;
}

void DTASPNetwork::addTurning(int fromId, int toId, DTATurning* turning)
{
    if (nbTurningsAdded >= nbTurnings)
        return;
    turnings[static_cast<size_t>(nbTurningsAdded++)] = DTASPNetTurning { fromId, toId, turning };
}

int DTASPNetwork::addArc(DTASection* section)
{
    if (nextArc >= nbArcs)
        arcs.resize(static_cast<size_t>(++nbArcs));
    arcs[static_cast<size_t>(nextArc)] = DTASPNetArc { section, 0, 0 };
    return nextArc++;
}

void DTASPNetwork::completeConstruction(int nbSections)
{
    nbArcs = std::max(nbSections, 0);
    arcs.assign(static_cast<size_t>(nbArcs), DTASPNetArc());
    std::vector<int> ids;
    ids.reserve(static_cast<size_t>(nbTurningsAdded) * 2);
    for (int i = 0; i < nbTurningsAdded; ++i) {
        ids.push_back(turnings[static_cast<size_t>(i)].from);
        ids.push_back(turnings[static_cast<size_t>(i)].to);
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    nextArc = 0;
    for (int id : ids) {
        if (nextArc >= nbArcs)
            break;
        arcs[static_cast<size_t>(nextArc++)].section
            = dtaManager->getNetwork().getSection(static_cast<unsigned int>(id));
    }
    nbIndexedArcs = nextArc;
    for (int i = 0; i < nbTurningsAdded; ++i) {
        DTASPNetTurning& t = turnings[static_cast<size_t>(i)];
        t.from = internIndexArc(static_cast<unsigned int>(t.from));
        t.to = internIndexArc(static_cast<unsigned int>(t.to));
    }
    std::sort(turnings.begin(), turnings.begin() + nbTurningsAdded,
        [](const DTASPNetTurning& a, const DTASPNetTurning& b) {
            return a.to < b.to || (a.to == b.to && a.from < b.from);
        });
    for (int j = 0; j < nbArcs; ++j) {
        auto first = std::lower_bound(turnings.begin(), turnings.begin() + nbTurningsAdded, j,
            [](const DTASPNetTurning& t, int value) { return t.to < value; });
        auto last = std::upper_bound(turnings.begin(), turnings.begin() + nbTurningsAdded, j,
            [](int value, const DTASPNetTurning& t) { return value < t.to; });
        arcs[static_cast<size_t>(j)].firstIncoming
            = first != last ? static_cast<int>(first - turnings.begin()) : 0;
        arcs[static_cast<size_t>(j)].nbIncoming = static_cast<int>(last - first);
    }
}

int DTASPNetwork::internIndexArc(unsigned int id) const
{
    int low = 0;
    int high = nbIndexedArcs - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const unsigned int value = getIdArc(middle);
        if (value == id)
            return middle;
        if (value < id)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return -1;
}

unsigned int DTASPNetwork::getIdArc(int k) const
{
    DTASection* section = getSection(k);
    return section ? section->getId() : 0;
}

DTASection* DTASPNetwork::getSection(int k) const
{
    return k >= 0 && k < nbArcs ? arcs[static_cast<size_t>(k)].section : nullptr;
}

void DTASPHeap::init(int n)
{
    capacity = std::max(n, 1) + 1;
    items.assign(static_cast<size_t>(capacity), Entry());
    count = 0;
}

void DTASPHeap::add(int arc, double key, int pred)
{
    if (count + 1 >= capacity) {
        capacity = std::max(capacity * 2, 2);
        items.resize(static_cast<size_t>(capacity));
    }
    const float value = static_cast<float>(key < 0 ? 0.0 : key);
    int slot = ++count;
    // Slot 0 holds key 0, which no key is below: the climb stops at the root.
    items[0].key = 0.0f;
    while (slot > 1 && items[static_cast<size_t>(slot / 2)].key > value) {
        items[static_cast<size_t>(slot)] = items[static_cast<size_t>(slot / 2)];
        slot /= 2;
    }
    items[static_cast<size_t>(slot)] = Entry { arc, value, pred };
}

void DTASPHeap::top(int& arc, double& key, int& pred)
{
    const Entry first = items[1];
    arc = first.arc;
    key = first.key;
    pred = first.pred;
    if (count == 1) {
        count = 0;
        return;
    }
    const Entry last = items[static_cast<size_t>(count--)];
    int slot = 1;
    while (true) {
        const int left = slot * 2;
        const int right = left + 1;
        int child = -1;
        if (left <= count && items[static_cast<size_t>(left)].key < last.key)
            child = left;
        if (right <= count && items[static_cast<size_t>(right)].key < last.key
            && (child < 0 || items[static_cast<size_t>(right)].key < items[static_cast<size_t>(left)].key))
            child = right;
        if (child < 0)
            break;
        items[static_cast<size_t>(slot)] = items[static_cast<size_t>(child)];
        slot = child;
    }
    items[static_cast<size_t>(slot)] = last;
}

DTASPManager::DTASPManager(DTAManager* manager, bool perVehicleType, int vehicleTypes, int mode)
    : dtaManager(manager)
    , costPerVehicleType(perVehicleType)
    , nbVehicleTypes(vehicleTypes)
    , network(manager)
    , compressionMode(mode)
{
}

DTASPManager::~DTASPManager() = default;

void DTASPManager::init(int threadCount)
{
    nbThreads = std::max(threadCount, 1);
    const DTANetwork& dtaNetwork = dtaManager->getNetwork();
    network.init(static_cast<int>(dtaNetwork.getNbTurnings()));
    const int sectionCount = static_cast<int>(dtaNetwork.getSections().size());
    calculated.clear();
    for (int i = 0; i < nbThreads; ++i)
        calculated.emplace_back(new bool[static_cast<size_t>(std::max(sectionCount, 1))]());
    nbSectionsCompressed = 0;
    for (const auto& entry : dtaNetwork.getSections()) {
        DTASection* section = entry.second;
        for (DTATurning* turning : section->getTurnings()) {
            if (turning->getRelatedTurning() && turning->getDestination())
                network.addTurning(static_cast<int>(section->getId()),
                    static_cast<int>(turning->getDestination()->getId()), turning);
        }
        const size_t n = section->getTurnings().size();
        const bool compressed
            = (compressionMode == 1 && (n > 1 || section->getIsEntrance() || section->getIsExit()))
            || (compressionMode == 2 && (n > 1 || section->getIsEntrance()));
        if (compressed)
            section->setCompressedInternId(nbSectionsCompressed++);
    }
    qDebug("* * * Number total Sections: %d Number Sections Compressed: %d:", sectionCount,
        nbSectionsCompressed);
    network.completeConstruction(sectionCount);
    for (const auto& entry : dtaNetwork.getSections()) {
        DTASection* section = entry.second;
        int index = network.internIndexArc(section->getId());
        if (index < 0)
            index = network.addArc(section);
        if (index >= sectionCount)
            qDebug("CHUNGO");
        section->setInternId(index);
    }
    heaps.assign(static_cast<size_t>(nbThreads), DTASPHeap());
    for (DTASPHeap& heap : heaps)
        heap.init(sectionCount);
}

bool* DTASPManager::getCalculated(int thread)
{
    return thread >= 0 && thread < nbThreads ? calculated[static_cast<size_t>(thread)].get() : nullptr;
}

double DTASPManager::getCostCnxa(int arc, int turningIndex, int type) const
{
    DTASection* section = network.getSection(arc);
    DTATurning* turning = section ? section->getTurning(static_cast<unsigned int>(turningIndex)) : nullptr;
    DTATurningCost* cost = turning ? turning->getConsideredCost() : nullptr;
    return cost ? cost->getCost(type) : -1.0;
}

double DTASPManager::getCostDestinationArc(int arc, int type) const
{
    DTASection* section = network.getSection(arc);
    if (!section)
        return 0.0;
    double sum = 0.0;
    int count = 0;
    for (DTATurning* turning : section->getTurnings()) {
        DTATurningCost* cost = turning->getConsideredCost();
        const double value = cost ? cost->getCost(type) : 0.0;
        if (value > 0) {
            sum += value;
            ++count;
        }
    }
    return count > 0 ? sum / count : DTANetwork::getFreeFlowTravelTimeS(section, type);
}

double DTASPManager::getTravelTimeCnxa(int arc, int turningIndex, int type) const
{
    DTASection* section = network.getSection(arc);
    DTATurning* turning = section ? section->getTurning(static_cast<unsigned int>(turningIndex)) : nullptr;
    DTAStatistics* stats = dtaManager->getStats();
    return turning && stats ? stats->getTravelTimeT(section, turning, type) : 0.0;
}

double DTASPManager::getTravelTimeDestinationArc(int arc, int type) const
{
    DTASection* section = network.getSection(arc);
    DTAStatistics* stats = dtaManager->getStats();
    return section && stats ? stats->getTravelTimeS(section, type) : 0.0;
}

int DTASPManager::getNextInternalIdSection(int arc, int turningIndex) const
{
    DTASection* section = network.getSection(arc);
    DTATurning* turning = section && turningIndex >= 0
        ? section->getTurning(static_cast<unsigned int>(turningIndex))
        : nullptr;
    return turning && turning->getDestination() ? turning->getDestination()->getInternId() : -1;
}

void DTASPManager::calculate(const std::vector<int>& destArcs, DTAHeapTypes& types, DTASPHeap* heap,
    bool* settled, int type, int destinationId)
{
    const int sectionCount = network.getNbArcs();
    const int layer = costPerVehicleType ? type : 0;
    for (int i = 0; i < sectionCount; ++i) {
        types.setItemHeapDistance(i, 0.0, layer, -1);
        types.setItemHeapNextIndexTurning(network.getSection(i), -2, layer);
        settled[i] = false;
    }
    heap->flush();
    for (int arc : destArcs)
        heap->add(arc, getCostDestinationArc(arc, type), -1);
    while (!heap->empty()) {
        int p = 0;
        int pred = 0;
        double key = 0.0;
        heap->top(p, key, pred);
        if (p < 0 || p >= sectionCount || settled[p])
            continue;
        DTASection* section = network.getSection(p);
        types.setItemHeapDistance(p, static_cast<float>(key), layer, -1);
        types.setItemHeapNextIndexTurning(
            section, pred == -1 ? -1 : section->obtenirNumeroCnxaSegonsDest(network.getSection(pred)), layer);
        settled[p] = true;
        if (type >= 0 ? !section->arcAllowsVehicleType(type) : section->allCentralLanesReserved())
            continue;
        DTASPNetArc* arc = network.getSPNetArcs(p);
        for (int k = arc->firstIncoming; k < arc->firstIncoming + arc->nbIncoming; ++k) {
            DTASPNetTurning* incoming = network.getSPNetTurning(k);
            if (incoming->from < 0 || settled[incoming->from]
                || !incoming->turning->isVehicleAllowed(type, destinationId))
                continue;
            DTATurningCost* cost = incoming->turning->getConsideredCost();
            const double c = cost ? cost->getCost(type) : -1.0;
            if (c >= 0)
                heap->add(incoming->from, key + c, p);
        }
    }
}

void DTASPManager::computeTree(DTACentroid* centroid, int connector, const std::vector<int>& destArcs,
    unsigned int interval, int kIndex, DTASPHeap* heap, bool* settled)
{
    const bool storeTime = centroid->isStoringTravelTime();
    auto* tree = new DTAPathTree(centroid, centroid->getListPathTree(connector), static_cast<int>(interval),
        kIndex, storeTime, centroid->isStoringExperimentedTravelTime());
    auto* types = new DTAHeapTypes();
    tree->assignHeap(types, true);
    types->init(costPerVehicleType ? nbVehicleTypes : 0, connector);
    if (storeTime)
        types->allocateTravelTime();
    const int destinationId = static_cast<int>(centroid->getId());
    if (costPerVehicleType) {
        for (int v = 0; v < nbVehicleTypes; ++v)
            calculate(destArcs, *types, heap, settled, v, destinationId);
        if (dtaManager->getDescription().compressPaths)
            types->compress();
    } else {
        calculate(destArcs, *types, heap, settled, 0, destinationId);
    }
    centroid->addPath(connector, tree, costPerVehicleType, nbVehicleTypes, settled);
}

void DTASPManager::calculateSP(
    DTACentroid* centroid, unsigned int interval, int kIndex, DTASPHeap* heap, bool* settled)
{
    if (!centroid->isNewPathRequired(0, static_cast<int>(interval) - 1)
        || centroid->getNumExitSections() == 0)
        return;
    std::vector<int> destArcs;
    for (unsigned int i = 0; i < centroid->getNumExitSections(); ++i)
        destArcs.push_back(centroid->getExitSection(i)->getInternId());
    computeTree(centroid, -1, destArcs, interval, kIndex, heap, settled);
}

void DTASPManager::calculateSPPerConnector(
    DTACentroid* centroid, unsigned int interval, int kIndex, DTASPHeap* heap, bool* settled)
{
    for (unsigned int i = 0; i < centroid->getNumExitSections(); ++i) {
        if (!centroid->isNewPathRequired(static_cast<int>(i), static_cast<int>(interval) - 1))
            continue;
        computeTree(centroid, static_cast<int>(i), { centroid->getExitSection(i)->getInternId() }, interval,
            kIndex, heap, settled);
    }
}

void DTASPManager::calculateSPbyDestination(
    DTACentroid* centroid, unsigned int interval, int kIndex, DTASPHeap* heap, bool* settled)
{
    if (centroid->getAsDestConsider_percentage())
        calculateSPPerConnector(centroid, interval, kIndex, heap, settled);
    else
        calculateSP(centroid, interval, kIndex, heap, settled);
}

void DTASPManager::deleteOldSPs(DTACentroid* centroid)
{
    if (centroid->getNumExitSections() > 0)
        centroid->deleteOldSPs();
}

void DTASPManager::updateCost4OldSPs(DTACentroid* centroid, int thread)
{
    if (centroid->getNumExitSections() > 0)
        centroid->updateCost(thread, getCalculated(std::max(thread, 0)), this);
}

void DTASPManager::calculateSP(bool spFlag, bool keepOldPaths, int kIndex)
{
    const unsigned int interval = dtaManager->getCurrentSliceRC();
    const auto& destinations = dtaManager->getNetwork().getDestinationCentroids();
    if (nbThreads > 1) {
        parallelTicks = runWorkers(nbThreads, [&](DTASPManagerThread* worker) {
            worker->setShortestPaths(interval, spFlag, keepOldPaths, kIndex);
        });
        return;
    }
    for (const auto& entry : destinations) {
        DTACentroid* centroid = entry.second;
        if (!centroid->checkEnabledCalculationSP(spFlag))
            continue;
        if (!keepOldPaths)
            deleteOldSPs(centroid);
        updateCost4OldSPs(centroid, -1);
        calculateSPbyDestination(centroid, interval, kIndex, &heaps[0], calculated[0].get());
    }
}

std::uint64_t DTASPManager::runWorkers(int workers, const std::function<void(DTASPManagerThread*)>& configure)
{
    // Heaps and settled flags exist for the engine's threads only.
    workers = std::max(1, std::min(workers, nbThreads));
    while (static_cast<int>(workerStates.size()) < workers)
        workerStates.push_back(
            std::make_unique<DTASPManagerThread>(static_cast<int>(workerStates.size()), this, &mutex));
    const auto& destinations = dtaManager->getNetwork().getDestinationCentroids();
    DTASPManagerThread::Iterator current = destinations.begin();
    DTASPManagerThread::Iterator end = destinations.end();
    int position = 0;
    for (int i = 0; i < workers; ++i) {
        workerStates[static_cast<size_t>(i)]->setShared(&current, &end, &position);
        configure(workerStates[static_cast<size_t>(i)].get());
    }
    const std::uint64_t before = ticksNow();
    pool.run(workers, [this](int i) { workerStates[static_cast<size_t>(i)]->work(); });
    return ticksNow() - before;
}
