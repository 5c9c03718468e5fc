#include "simlibs/dynassign/demand/DTATrafficDemand.h"

#include "simlibs/dynassign/DTARandom.h"
#include "simlibs/dynassign/centroids/DTACentroid.h"
#include "simlibs/dynassign/manager/DTAManager.h"
#include "simlibs/dynassign/network/DTANetwork.h"

#include <algorithm>
#include <cmath>

double DTATrafficDemandItem::getTimeProportion(unsigned int start, unsigned int end) const
{
    const double overlap = std::min<double>(double(from) + duration, end) - std::max<double>(from, start);
    // An item of no duration covers no share of any window.
    if (overlap <= 0.0 || duration == 0)
        return 0.0;
    return overlap / duration;
}

DTATrafficDemand::~DTATrafficDemand()
{
    clear();
}

void DTATrafficDemand::setTimes(unsigned int initial, unsigned int warm)
{
    initialTime = initial;
    warmUp = warm;
}

void DTATrafficDemand::setMatrixDimensions(int origins, int destinations, int nbVehicleTypes)
{
    clear();
    nbOrigins = std::max(origins, 0);
    nbDestinations = std::max(destinations, 0);
    trips.assign(static_cast<size_t>(nbOrigins) * nbDestinations * std::max(nbVehicleTypes, 0), {});
    for (int v = 0; v < nbVehicleTypes; ++v)
        vehicleDemands.push_back(new std::vector<DTATrafficDemandItem*>());
}

const std::vector<float>* DTATrafficDemand::tripsOf(int o, int d, int v) const
{
    const int types = static_cast<int>(vehicleDemands.size());
    if (o < 0 || d < 0 || v < 0 || o >= nbOrigins || d >= nbDestinations || v >= types)
        return nullptr;
    const auto& values = trips[static_cast<size_t>((d + o * nbDestinations) * types + v)];
    return values.empty() ? nullptr : &values;
}

void DTATrafficDemand::addDemandItem(int v, DTATrafficDemandItem* item, DTANetwork* network)
{
    if (v < 0 || v >= static_cast<int>(vehicleDemands.size())) {
        delete item;
        return;
    }
    vehicleDemands[static_cast<size_t>(v)]->push_back(item);
    const size_t n = vehicleDemands[static_cast<size_t>(v)]->size();
    const int types = static_cast<int>(vehicleDemands.size());
    for (const auto& originEntry : network->getOriginCentroids()) {
        DTACentroid* origin = originEntry.second;
        const int o = origin->getInternIdOrigin();
        for (const auto& destinationEntry : network->getDestinationCentroids()) {
            DTACentroid* destination = destinationEntry.second;
            const int d = destination->getInternIdDestination();
            if (o < 0 || d < 0 || o >= nbOrigins || d >= nbDestinations)
                continue;
            auto& values = trips[static_cast<size_t>((d + o * nbDestinations) * types + v)];
            values.resize(n, 0.0f);
            const DTATrafficDemandItem::ODTrips* matrix = item->getODMatrix();
            values[n - 1] = matrix
                ? static_cast<float>(matrix->value(qMakePair(origin->getId(), destination->getId()), 0.0))
                : 0.0f;
        }
    }
}

void DTATrafficDemand::sortDemandItems()
{
    for (auto* items : vehicleDemands) {
        std::stable_sort(
            items->begin(), items->end(), [](const DTATrafficDemandItem* a, const DTATrafficDemandItem* b) {
                return a->getFrom() < b->getFrom();
            });
    }
}

void DTATrafficDemand::adjustTrips(int* seed)
{
    const int types = static_cast<int>(vehicleDemands.size());
    for (int v = 0; v < types; ++v) {
        for (int o = 0; o < nbOrigins; ++o) {
            for (int d = 0; d < nbDestinations; ++d) {
                auto& values = trips[static_cast<size_t>((d + o * nbDestinations) * types + v)];
                for (float& x : values) {
                    if (!(x > 0.0f))
                        continue;
                    const float fraction = x - std::floor(x);
                    if (fraction > 0.0f) {
                        const double u = randomUniform(seed);
                        x = fraction >= u ? std::floor(x) + 1.0f : std::floor(x);
                    }
                }
            }
        }
    }
}

double DTATrafficDemand::sumTrips(
    int v, int o, int d, double (*weight)(const DTATrafficDemandItem&, void*), void* data) const
{
    const std::vector<float>* values = tripsOf(o, d, v);
    if (!values)
        return 0.0;
    const auto& items = *vehicleDemands[static_cast<size_t>(v)];
    double sum = 0.0;
    for (size_t i = 0; i < values->size() && i < items.size(); ++i)
        sum += weight(*items[i], data) * (*values)[i] * items[i]->getFactor() * factor;
    return sum;
}

double DTATrafficDemand::sumTripsOfType(int type, const DTACentroid* origin, const DTACentroid* destination,
    double (*weight)(const DTATrafficDemandItem&, void*), void* data) const
{
    if (!origin || !destination)
        return 0.0;
    const int o = origin->getInternIdOrigin();
    const int d = destination->getInternIdDestination();
    if (o < 0 || d < 0)
        return 0.0;
    if (type > 0)
        return sumTrips(type - 1, o, d, weight, data);
    double sum = 0.0;
    for (int v = 0; v < static_cast<int>(vehicleDemands.size()); ++v)
        sum += sumTrips(v, o, d, weight, data);
    return sum;
}

double DTATrafficDemand::getAllTrips(
    int type, const DTACentroid* origin, const DTACentroid* destination) const
{
    return sumTripsOfType(
        type, origin, destination, [](const DTATrafficDemandItem&, void*) { return 1.0; }, nullptr);
}

double DTATrafficDemand::getTripsByRCSlice(
    unsigned int slice, int type, const DTACentroid* origin, const DTACentroid* destination) const
{
    DTAManager* manager = DTAManager::getManagerWithoutCreate();
    const unsigned int cycle = manager ? static_cast<unsigned int>(manager->getDescription().cycleTime) : 0;
    struct Window
    {
        unsigned int start, end, initial, warmUp;
        bool warmUpSlice;
    } window {};
    window.initial = initialTime;
    window.warmUp = warmUp;
    window.warmUpSlice = warmUp > 0 && slice == 0;
    if (warmUp == 0) {
        window.start = initialTime + slice * cycle;
        window.end = initialTime + (slice + 1) * cycle;
    } else {
        window.start = initialTime + (slice - 1) * cycle;
        window.end = initialTime + slice * cycle;
    }
    auto weight = [](const DTATrafficDemandItem& item, void* data) {
        const auto* w = static_cast<const Window*>(data);
        if (!w->warmUpSlice)
            return item.getTimeProportion(w->start, w->end);
        // The warm-up runs at the first interval's rate; later items add nothing to it.
        if (item.getFrom() != w->initial || item.getDuration() == 0)
            return 0.0;
        return double(w->warmUp) / item.getDuration();
    };
    return sumTripsOfType(type, origin, destination, weight, &window);
}

unsigned int DTATrafficDemand::getSlicePosition(int v, double time, bool stationary) const
{
    if (v < 0 || v >= static_cast<int>(vehicleDemands.size()))
        return 0;
    const double t = stationary ? time + initialTime - warmUp : initialTime;
    const auto& items = *vehicleDemands[static_cast<size_t>(v)];
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i]->getFrom() <= t && t < double(items[i]->getFrom()) + items[i]->getDuration())
            return static_cast<unsigned int>(i);
    }
    return 0;
}

double DTATrafficDemand::getTimeTrips(
    double time, bool stationary, int v, const DTACentroid* origin, const DTACentroid* destination) const
{
    return getSliceTrips(getSlicePosition(v, time, stationary), v, origin, destination);
}

double DTATrafficDemand::getSliceTrips(
    unsigned int position, int v, const DTACentroid* origin, const DTACentroid* destination) const
{
    if (!origin || !destination)
        return 0.0;
    const std::vector<float>* values
        = tripsOf(origin->getInternIdOrigin(), destination->getInternIdDestination(), v);
    if (!values || position >= values->size() || position >= vehicleDemands[static_cast<size_t>(v)]->size())
        return 0.0;
    return (*values)[position] * (*vehicleDemands[static_cast<size_t>(v)])[position]->getFactor() * factor;
}

double DTATrafficDemand::getSliceDuration(double time, bool stationary, int v) const
{
    if (v < 0 || v >= static_cast<int>(vehicleDemands.size())
        || vehicleDemands[static_cast<size_t>(v)]->empty())
        return 0.0;
    return (*vehicleDemands[static_cast<size_t>(v)])[getSlicePosition(v, time, stationary)]->getDuration();
}

unsigned int DTATrafficDemand::getDuration() const
{
    unsigned int end = initialTime;
    for (const auto* items : vehicleDemands) {
        for (const DTATrafficDemandItem* item : *items)
            end = std::max(end, item->getFrom() + item->getDuration());
    }
    return end - initialTime;
}

void DTATrafficDemand::clear()
{
    trips.clear();
    for (auto* items : vehicleDemands) {
        for (DTATrafficDemandItem* item : *items)
            delete item;
        delete items;
    }
    vehicleDemands.clear();
}
