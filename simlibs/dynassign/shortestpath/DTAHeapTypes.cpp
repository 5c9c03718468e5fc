#include "simlibs/dynassign/shortestpath/DTAHeapTypes.h"

#include "simlibs/dynassign/centroids/DTACentroid.h"
#include "simlibs/dynassign/network/DTASection.h"
#include "simlibs/dynassign/network/DTATurning.h"
#include "simlibs/dynassign/shortestpath/DTASPManager.h"

#include <QDebug>

#include <algorithm>
#include <new>

unsigned int DTAHeapTypes::nbItems = 0;
unsigned int DTAHeapTypes::nbItemsHeap = 0;
std::uint8_t DTAHeapTypes::globalNbTypes = 0;
std::vector<std::vector<float>> DTAHeapTypes::StaticDistance;
std::vector<std::vector<float>> DTAHeapTypes::StaticTravelTime;

namespace {

size_t layers(unsigned int types)
{
    return std::max(types, 1u);
}

} // namespace

void DTAHeapTypes::initStatic(bool useStaticDistance, bool costPerType, bool useStaticTravelTime, int nbRows,
    int items, int itemsHeap, int types)
{
    nbItems = static_cast<unsigned int>(std::max(items, 0));
    nbItemsHeap = static_cast<unsigned int>(std::max(itemsHeap, 0));
    globalNbTypes = costPerType ? static_cast<std::uint8_t>(types) : 0;
    const size_t rows = static_cast<size_t>(std::max(nbRows, 1));
    const size_t size = nbItems * layers(static_cast<unsigned int>(std::max(types, 1)));
    StaticDistance.clear();
    StaticTravelTime.clear();
    if (useStaticDistance)
        StaticDistance.assign(rows, std::vector<float>(size, 0.0f));
    if (useStaticTravelTime)
        StaticTravelTime.assign(rows, std::vector<float>(size, 0.0f));
}

void DTAHeapTypes::freeStatic()
{
    StaticDistance.clear();
    StaticTravelTime.clear();
}

void DTAHeapTypes::init(int types, int connectorIndex)
{
    if (!nextTurning.empty())
        return;
    nbTypes = static_cast<std::uint8_t>(std::max(types, 0));
    connector = static_cast<signed char>(connectorIndex);
    try {
        nextTurning.assign(layers(nbTypes) * nbItemsHeap, 0);
        distance.assign(layers(nbTypes) * nbItems, 0.0f);
    } catch (const std::bad_alloc&) {
        qDebug("Out of memory in DTAHeapTypes::init %d, %p, %p", int(nbTypes),
            static_cast<void*>(nextTurning.data()), static_cast<void*>(distance.data()));
    }
}

void DTAHeapTypes::allocateDistance()
{
    distance.assign(layers(globalNbTypes) * nbItems, 0.0f);
}

void DTAHeapTypes::allocateTravelTime()
{
    travelTime.assign(layers(globalNbTypes) * nbItems, 0.0f);
}

int DTAHeapTypes::entryOf(const DTASection* section) const
{
    if (!section)
        return -1;
    const int entry = nbItemsHeap == nbItems ? section->getInternId() : section->getCompressedInternId();
    return entry >= 0 && static_cast<unsigned int>(entry) < nbItemsHeap ? entry : -1;
}

void DTAHeapTypes::setItemHeapNextIndexTurning(const DTASection* section, signed char code, int type)
{
    const int entry = entryOf(section);
    if (entry < 0 || nextTurning.empty())
        return;
    const size_t layer = nbTypes > 0 ? static_cast<size_t>(std::max(type, 0)) : 0;
    const size_t position = layer * nbItemsHeap + static_cast<size_t>(entry);
    if (position < nextTurning.size())
        nextTurning[position] = code;
}

signed char DTAHeapTypes::getItemHeapNextIndexTurning(
    const DTACentroid* centroid, const DTASection* section, int type) const
{
    const int entry = entryOf(section);
    if (entry >= 0 && !nextTurning.empty()) {
        const size_t layer = nbTypes > 0 ? static_cast<size_t>(std::max(type, 0)) : 0;
        const size_t position = layer * nbItemsHeap + static_cast<size_t>(entry);
        return position < nextTurning.size() ? nextTurning[position] : -2;
    }
    if (!section)
        return -2;
    // Sections without an entry of their own: derived from the network.
    if (section->getIsExit() && centroid) {
        if (connector == -1 ? centroid->hasExitSection(const_cast<DTASection*>(section))
                            : centroid->getExitSection(static_cast<unsigned int>(connector)) == section)
            return -1;
    }
    const auto& turnings = section->getTurnings();
    if (turnings.empty() || (turnings.size() == 1 && !turnings.front()->getDestination()))
        return -2;
    return 0;
}

float* DTAHeapTypes::costSlot(
    std::vector<float>& own, std::vector<std::vector<float>>& rows, int item, int type, int row)
{
    return const_cast<float*>(static_cast<const DTAHeapTypes*>(this)->costSlot(own, rows, item, type, row));
}

const float* DTAHeapTypes::costSlot(const std::vector<float>& own,
    const std::vector<std::vector<float>>& rows, int item, int type, int row) const
{
    if (item < 0 || static_cast<unsigned int>(item) >= nbItems)
        return nullptr;
    const size_t layer = globalNbTypes > 0 ? static_cast<size_t>(std::max(type, 0)) : 0;
    const size_t position = layer * nbItems + static_cast<size_t>(item);
    const std::vector<float>& values
        = row < 0 ? own : (static_cast<size_t>(row) < rows.size() ? rows[static_cast<size_t>(row)] : own);
    return position < values.size() ? &values[position] : nullptr;
}

void DTAHeapTypes::setItemHeapDistance(int item, double value, int type, int row)
{
    if (float* slot = costSlot(distance, StaticDistance, item, type, row))
        *slot = static_cast<float>(value);
}

double DTAHeapTypes::getItemHeapDistance(int item, int type, int row) const
{
    const float* slot = costSlot(distance, StaticDistance, item, type, row);
    return slot ? *slot : 0.0;
}

void DTAHeapTypes::setItemHeapTravelTime(int item, double value, int type, int row)
{
    if (float* slot = costSlot(travelTime, StaticTravelTime, item, type, row))
        *slot = static_cast<float>(value);
}

float DTAHeapTypes::getItemHeapTravelTime(int item, int type, int row) const
{
    const float* slot = costSlot(travelTime, StaticTravelTime, item, type, row);
    return slot ? *slot : 0.0f;
}

DTAHeapTypes* DTAHeapTypes::copy() const
{
    auto* result = new DTAHeapTypes();
    result->nbTypes = nbTypes;
    result->connector = connector;
    result->nextTurning = nextTurning;
    result->distance = distance;
    result->travelTime = travelTime;
    return result;
}

bool DTAHeapTypes::operator==(const DTAHeapTypes& other) const
{
    return nbTypes == other.nbTypes && nextTurning == other.nextTurning;
}

void DTAHeapTypes::compress()
{
    if (nbTypes < 2)
        return;
    for (unsigned int k = 1; k < nbTypes; ++k) {
        if (!std::equal(nextTurning.begin(), nextTurning.begin() + nbItemsHeap,
                nextTurning.begin() + k * nbItemsHeap))
            return;
    }
    nextTurning.resize(nbItemsHeap);
    nextTurning.shrink_to_fit();
    nbTypes = 0;
}

template <typename Local>
void DTAHeapTypes::accumulate(
    int type, int row, bool travel, bool* done, DTASPManager* spManager, Local local, bool zeroOnNoPath)
{
    std::vector<double> localValue(nbItems, 0.0);
    std::vector<signed char> code(nbItems, -2);
    for (unsigned int i = 0; i < nbItems; ++i) {
        done[i] = false;
        localValue[i] = local(static_cast<int>(i), code[i], done[i]);
        if (travel)
            setItemHeapTravelTime(static_cast<int>(i), localValue[i], type, row);
        else
            setItemHeapDistance(static_cast<int>(i), localValue[i], type, row);
    }
    std::vector<int> chain;
    for (unsigned int i = 0; i < nbItems; ++i) {
        if (done[i])
            continue;
        chain.clear();
        int current = static_cast<int>(i);
        double sum = 0.0;
        // A tree has no cycles; the bound only guards against a corrupt one.
        while (current >= 0 && !done[current] && chain.size() <= nbItems) {
            chain.push_back(current);
            sum += localValue[static_cast<size_t>(current)];
            current = spManager->getNextInternalIdSection(current, code[static_cast<size_t>(current)]);
        }
        double total = sum;
        bool noPath = current < 0;
        if (current >= 0) {
            noPath = code[static_cast<size_t>(current)] == -2;
            // Travel times accumulate in single precision.
            total = travel
                ? static_cast<double>(static_cast<float>(sum) + getItemHeapTravelTime(current, type, row))
                : sum + getItemHeapDistance(current, type, row);
        }
        for (int item : chain) {
            const double value = (noPath && zeroOnNoPath) ? 0.0 : total;
            if (travel)
                setItemHeapTravelTime(item, value, type, row);
            else
                setItemHeapDistance(item, value, type, row);
            total -= localValue[static_cast<size_t>(item)];
            done[item] = true;
        }
    }
}

void DTAHeapTypes::recalculateCost(
    const DTACentroid* centroid, bool useRow, bool ownLayers, int row, bool* done, DTASPManager* spManager)
{
    const int costRow = useRow ? std::max(row, 0) : -1;
    const int types = ownLayers ? nbTypes : globalNbTypes;
    for (int type = 0; type < std::max(types, 1); ++type) {
        auto local = [&](int i, signed char& c, bool& isDone) -> double {
            c = getItemHeapNextIndexTurning(centroid, spManager->getArc(i), type);
            if (c < 0) {
                isDone = true;
                return c == -1 ? spManager->getCostDestinationArc(i, type) : 0.0;
            }
            const double cost = spManager->getCostCnxa(i, c, type);
            if (cost == -1.0) {
                isDone = true;
                return 100000000.0;
            }
            return cost;
        };
        accumulate(type, costRow, false, done, spManager, local, true);
    }
}

void DTAHeapTypes::calculateTravelTime(
    const DTACentroid* centroid, bool* done, int row, DTASPManager* spManager)
{
    for (int type = 0; type < std::max<int>(globalNbTypes, 1); ++type) {
        auto local = [&](int i, signed char& c, bool& isDone) -> double {
            c = getItemHeapNextIndexTurning(centroid, spManager->getArc(i), type);
            if (c < 0) {
                isDone = true;
                return c == -1 ? spManager->getTravelTimeDestinationArc(i, type) : 0.0;
            }
            return spManager->getTravelTimeCnxa(i, c, type);
        };
        accumulate(type, row, true, done, spManager, local, false);
    }
}
