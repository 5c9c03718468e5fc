#include "simlibs/dynassign/paths/DTAPathTree.h"

#include "pathforest/NSPTree.h"
#include "simlibs/dynassign/centroids/DTACentroid.h"
#include "simlibs/dynassign/manager/DTAManager.h"
#include "simlibs/dynassign/network/DTASection.h"
#include "simlibs/dynassign/network/DTATurning.h"
#include "simlibs/dynassign/shortestpath/DTAHeapTypes.h"
#include "simlibs/dynassign/shortestpath/DTASPManager.h"

#include <limits>

namespace {

const double largest = std::numeric_limits<double>::max();

QString treeName(int slice, int number)
{
    DTAManager* manager = DTAManager::getManagerWithoutCreate();
    QString name = manager ? manager->getSliceName(slice) : QString();
    if (number > 0)
        name += QString::asprintf(" (%d)", number);
    return name;
}

} // namespace

DTAPathTree::DTAPathTree(DTACentroid* destination, std::vector<DTAPath*>* pathList, int slice, int number,
    bool allowTravelTime, bool allowEstad)
    : DTAPath(treeName(slice, number), destination, allowTravelTime, allowEstad)
    , slice(slice)
    , pathList(pathList)
{
}

DTAPathTree::DTAPathTree(DTACentroid* destination, std::vector<DTAPath*>* pathList, const QString& name,
    bool allowTravelTime, bool allowEstad, int)
    : DTAPath(name, destination, allowTravelTime, allowEstad)
    , slice(-1)
    , pathList(pathList)
{
}

DTAPathTree::~DTAPathTree()
{
    if (heapOwner)
        delete heap;
}

void DTAPathTree::assignHeap(DTAHeapTypes* value, bool owner)
{
    heap = value;
    heapOwner = owner;
}

signed char DTAPathTree::codeAt(int type, DTASection* section) const
{
    if (!heap)
        return -2;
    return heap->getItemHeapNextIndexTurning(
        destination, section, DTAHeapTypes::getnbTypes() != 0 ? type : 0);
}

int DTAPathTree::getNextIndexCnxa(int type, DTASection* section, int)
{
    return section ? codeAt(type, section) : -2;
}

DTASection* DTAPathTree::getNextSectionPointer(int type, DTASection* section, int position)
{
    DTATurning* turning = getNextCnxaPointer(type, section, position);
    return turning ? turning->getDestination() : nullptr;
}

DTATurning* DTAPathTree::getNextCnxaPointer(int type, DTASection* section, int position)
{
    const int code = getNextIndexCnxa(type, section, position);
    return code >= 0 ? section->getTurning(static_cast<unsigned int>(code)) : nullptr;
}

bool DTAPathTree::isEqualAs(DTAGenericPath* other, int type, DTASection* section, int position)
{
    auto* tree = dynamic_cast<DTAPathTree*>(other);
    if (tree && tree->isCalculatedSPath() && !(heapOwner && tree->heapOwner) && heap && tree->heap
        && *heap == *tree->heap)
        return true;
    return DTAGenericPath::isEqualAs(other, type, section, position);
}

void DTAPathTree::setAllowTravelTime(bool value)
{
    if (value != allowTravelTime && heap) {
        DTAManager* manager = DTAManager::getManagerWithoutCreate();
        DTASPManager* spManager = manager ? manager->getSPManager() : nullptr;
        if (value && spManager) {
            heap->allocateTravelTime();
            heap->calculateTravelTime(destination, spManager->getCalculated(0), -1, spManager);
        } else if (!value) {
            heap->deleteTravelTime();
        }
    }
    DTAPath::setAllowTravelTime(value);
}

bool DTAPathTree::isCostAvailable() const
{
    return heap && heap->isCostAvailable();
}

DTASection* DTAPathTree::getBestEntanceSection(int type, DTACentroid* origin)
{
    if (!origin || origin->getNumEntranceSections() == 0)
        return nullptr;
    DTASection* best = nullptr;
    double bestCost = 0.0;
    for (unsigned int i = 0; i < origin->getNumEntranceSections(); ++i) {
        DTASection* section = origin->getEntranceSection(i);
        const double cost = getCostFromSection(type, section, 0, -1);
        if (!best || cost < bestCost) {
            best = section;
            bestCost = cost;
        }
    }
    return best;
}

bool DTAPathTree::checkCentroidDestinationReached(int type, DTASection* section)
{
    return getNextIndexCnxa(type, section, 0) == -1;
}

bool DTAPathTree::checkVehicleFeasiblePath(int type, DTASection* section, int position)
{
    return getNextIndexCnxa(type, section, position) != -2;
}

double DTAPathTree::getCostFromSection(int type, DTASection* section, int, int table)
{
    if (!section)
        return 0.0;
    if (codeAt(type, section) == -2)
        return largest;
    return heap->getItemHeapDistance(section->getInternId(), type, table);
}

double DTAPathTree::getRealDistanceFromSection(int type, DTASection* section, int)
{
    if (!section)
        return 0.0;
    int code = codeAt(type, section);
    if (code == -2)
        return largest;
    double sum = 0.0;
    int steps = 0;
    while (code >= 0 && steps++ < 1000000) {
        DTATurning* turning = section->getTurning(static_cast<unsigned int>(code));
        if (!turning || !turning->getDestination())
            break;
        sum += section->length3D() + turning->length3D();
        section = turning->getDestination();
        code = codeAt(type, section);
    }
    return sum + section->length3D();
}

double DTAPathTree::getTravelTimeFromSection(int type, DTASection* section, int, int table)
{
    if (!allowTravelTime || !section)
        return 0.0;
    if (codeAt(type, section) == -2)
        return largest;
    return heap->getItemHeapTravelTime(section->getInternId(), type, table);
}

int DTAPathTree::getNextSectionId(int type, DTASection* section, int position)
{
    if (!section)
        return -2;
    const int code = codeAt(type, section);
    if (code < 0)
        return code;
    DTASection* next = getNextSectionPointer(type, section, position);
    return next ? static_cast<int>(next->getId()) : -2;
}

DTAPath* DTAPathTree::copy()
{
    auto* result = new DTAPathTree(destination, pathList, name, allowTravelTime, allowEstad, 0);
    result->slice = slice;
    result->assignHeap(heap ? heap->copy() : nullptr, heapOwner);
    return result;
}

void DTAPathTree::savePath(NSPPath* path, int type, bool)
{
    auto* tree = dynamic_cast<NSPTree*>(path);
    DTAManager* manager = DTAManager::getManagerWithoutCreate();
    if (!tree || !manager)
        return;
    for (const auto& entry : manager->getNetwork().getSections()) {
        DTASection* section = entry.second;
        if (section->getInternId() >= 0)
            tree->setNext(static_cast<unsigned int>(section->getInternId()), codeAt(type, section));
    }
}

void DTAPathTree::collectExitVehicleStats(unsigned int originIndex, unsigned int entrance, int entryInterval,
    int exitInterval, int slot, double travelTime)
{
    recordExit(originIndex, entrance, entryInterval, exitInterval, slot, travelTime);
}

void DTAPathTree::collectEntranceVehicleStats(
    unsigned int originIndex, unsigned int entrance, int interval, int slot)
{
    recordEntrance(originIndex, entrance, interval, slot);
}

void DTAPathTree::changeOwnerHeap(std::vector<DTAPath*>* list)
{
    if (!heap || !heapOwner || !list)
        return;
    for (auto it = list->rbegin(); it != list->rend(); ++it) {
        auto* other = dynamic_cast<DTAPathTree*>(*it);
        if (other && other != this && other->heap == heap) {
            other->heapOwner = true;
            heapOwner = false;
            return;
        }
    }
}
