#include "simlibs/dynassign/paths/DTAPath.h"

#include "simlibs/dynassign/centroids/DTACentroid.h"
#include "simlibs/dynassign/costs/DTATurningCost.h"
#include "simlibs/dynassign/manager/DTAManager.h"
#include "simlibs/dynassign/network/DTASection.h"
#include "simlibs/dynassign/network/DTATurning.h"
#include "simlibs/dynassign/shortestpath/DTASPManager.h"

#include <QDebug>

#include <algorithm>

namespace {

// Paths have no cycles; the bound keeps a corrupt one from walking forever.
const int maxSteps = 1000000;

} // namespace

DTASection* DTAGenericPath::getLastSectionInPath(int type, DTASection* section, int position)
{
    DTASection* next = getNextSectionPointer(type, section, position);
    DTASection* last = nullptr;
    for (int steps = 0; next && steps < maxSteps; ++steps) {
        last = next;
        next = getNextSectionPointer(type, next, position);
    }
    return last;
}

void DTAGenericPath::printPath(int type, DTASection* section, int position)
{
    for (int steps = 0; section && steps < maxSteps; ++steps) {
        qDebug("%u", section->getId());
        section = getNextSectionPointer(type, section, position++);
    }
}

bool DTAGenericPath::isEqualAs(DTAGenericPath* other, int type, DTASection* section, int position)
{
    DTASection* mine = section;
    DTASection* theirs = section;
    for (int steps = 0; steps < maxSteps; ++steps) {
        mine = getNextSectionPointer(type, mine, position);
        theirs = other->getNextSectionPointer(type, theirs, position);
        if (mine != theirs)
            return false;
        if (!mine)
            return true;
    }
    return false;
}

void DTAGenericPath::decNbVehicles()
{
    if (nbVehicles > 0)
        --nbVehicles;
}

void DTAGenericPath::decNbVehiclesWaiting()
{
    if (nbVehiclesWaiting > 0)
        --nbVehiclesWaiting;
}

bool DTAGenericPath::isSectionInPath(int type, DTASection* section, int position, unsigned int id)
{
    for (int steps = 0; section && steps < maxSteps; ++steps) {
        if (section->getId() == id)
            return true;
        section = getNextSectionPointer(type, section, position);
    }
    return false;
}

DTAPath::DTAPath(const QString& name, DTACentroid* destination, bool allowTravelTime, bool allowEstad)
    : name(name)
    , destination(destination)
    , allowTravelTime(allowTravelTime)
    , allowEstad(allowEstad)
{
}

DTAPath::DTAPath(const DTAPath& other) = default;

DTAPath::~DTAPath()
{
    // Copies share the table by reference; only the path that made it frees it.
    if (pathStats) {
        DTAManager* manager = DTAManager::getManagerWithoutCreate();
        clearStats(manager ? static_cast<int>(manager->getNetwork().getOriginCentroids().size()) : 0, 0);
    }
}

void DTAPath::setNewReference(bool value)
{
    if (value)
        ++newReferences;
}

bool DTAPath::couldBeRemove() const
{
    return newReferences == 0 && nbVehicles == 0 && nbVehiclesWaiting == 0 && !pathStats;
}

std::vector<DTASection*> DTAPath::sectionsFrom(int type, DTASection* section, int position)
{
    std::vector<DTASection*> result;
    for (int steps = 0; section && steps < maxSteps; ++steps) {
        result.push_back(section);
        section = getNextSectionPointer(type, section, position);
    }
    return result;
}

int DTAPath::getNbSectionsToReachDestination(int type, DTASection* section, int position)
{
    return static_cast<int>(sectionsFrom(type, section, position).size());
}

void DTAPath::getSectionspointersToReachDestination(
    int type, DTASection* section, int position, DTASection** out)
{
    for (DTASection* s : sectionsFrom(type, section, position))
        *out++ = s;
}

void DTAPath::initStats(unsigned int nbOrigins)
{
    if (!pathStats)
        pathStats = new StatsTable();
    pathStats->origins.assign(nbOrigins, nullptr);
}

void DTAPath::initOriginCentroidStats(DTACentroid* origin, unsigned int intervals, unsigned int slotCount)
{
    if (!pathStats)
        initStats(origin ? 0 : 1);
    const size_t index = origin ? static_cast<size_t>(std::max(origin->getInternIdOrigin(), 0)) : 0;
    if (index >= pathStats->origins.size())
        pathStats->origins.resize(index + 1, nullptr);
    const size_t entrances = origin ? origin->getNumEntranceSections() : 1;
    delete pathStats->origins[index];
    pathStats->origins[index] = new OriginStats(entrances,
        std::vector<std::vector<DTAPathStatsItem>>(intervals, std::vector<DTAPathStatsItem>(slotCount)));
}

bool DTAPath::hasOriginPathStats(unsigned int originIndex) const
{
    return pathStats && originIndex < pathStats->origins.size() && pathStats->origins[originIndex];
}

void DTAPath::clearStats(int, int)
{
    if (!pathStats)
        return;
    for (OriginStats* origin : pathStats->origins)
        delete origin;
    delete pathStats;
    pathStats = nullptr;
}

DTAPathStatsItem* DTAPath::getStatItem(
    unsigned int originIndex, unsigned int entrance, unsigned int interval, unsigned int slot)
{
    if (!hasOriginPathStats(originIndex))
        return nullptr;
    OriginStats& origin = *pathStats->origins[originIndex];
    if (entrance >= origin.size() || interval >= origin[entrance].size()
        || slot >= origin[entrance][interval].size())
        return nullptr;
    return &origin[entrance][interval][slot];
}

void DTAPath::recordExit(unsigned int originIndex, unsigned int entrance, int entryInterval, int exitInterval,
    int slot, double travelTime)
{
    const float t = static_cast<float>(travelTime);
    if (entryInterval >= 0) {
        if (DTAPathStatsItem* item = getStatItem(originIndex, entrance,
                static_cast<unsigned int>(entryInterval), static_cast<unsigned int>(slot))) {
            ++item->nbExitedByEntryInterval;
            item->sumTravelTimeByEntryInterval += t;
            item->sumSquaredTravelTimeByEntryInterval += t * t;
        }
    }
    if (exitInterval >= 0) {
        if (DTAPathStatsItem* item = getStatItem(originIndex, entrance,
                static_cast<unsigned int>(exitInterval), static_cast<unsigned int>(slot))) {
            ++item->nbExitedByExitInterval;
            item->sumTravelTimeByExitInterval += t;
            item->sumSquaredTravelTimeByExitInterval += t * t;
        }
    }
}

void DTAPath::recordEntrance(unsigned int originIndex, unsigned int entrance, int interval, int slot)
{
    if (interval < 0)
        return;
    if (DTAPathStatsItem* item = getStatItem(
            originIndex, entrance, static_cast<unsigned int>(interval), static_cast<unsigned int>(slot)))
        ++item->nbEntered;
}

double DTAPath::getExperimentedTravelTime(
    DTACentroid* origin, unsigned int entrance, unsigned int intervals, unsigned int slot)
{
    if (!allowEstad || !origin || origin->getInternIdOrigin() < 0
        || !hasOriginPathStats(static_cast<unsigned int>(origin->getInternIdOrigin())))
        return 0.0;
    double trips = 0.0;
    double time = 0.0;
    for (unsigned int i = 0; i < intervals; ++i) {
        if (DTAPathStatsItem* item
            = getStatItem(static_cast<unsigned int>(origin->getInternIdOrigin()), entrance, i, slot)) {
            trips += item->nbExitedByEntryInterval;
            time += item->sumTravelTimeByEntryInterval;
        }
    }
    return trips > 0 ? time / trips : time;
}

bool DTAPath::sharedSections(DTAPath* other, int type, DTASection* section, int position,
    DTASection* otherSection, int otherPosition, std::vector<std::pair<DTASection*, DTATurning*>>& shared,
    bool* sameEnd)
{
    shared.clear();
    *sameEnd = false;
    if (!checkVehicleFeasiblePath(type, section, position)
        || !other->checkVehicleFeasiblePath(type, otherSection, otherPosition))
        return false;
    const std::vector<DTASection*> a = sectionsFrom(type, section, position);
    const std::vector<DTASection*> b = other->sectionsFrom(type, otherSection, otherPosition);
    for (size_t i = 0; i < a.size(); ++i) {
        const auto found = std::find(b.begin(), b.end(), a[i]);
        if (found == b.end())
            continue;
        // The turning into a shared section is shared too when both come from the same section.
        const size_t j = static_cast<size_t>(found - b.begin());
        DTATurning* turning
            = i > 0 && j > 0 && a[i - 1] == b[j - 1] ? a[i - 1]->obtenirCnxaSegonsDest(a[i]) : nullptr;
        shared.emplace_back(a[i], turning);
    }
    *sameEnd = !a.empty() && !b.empty() && a.back() == b.back();
    return true;
}

double DTAPath::getRealDistanceOverlaped(
    DTAPath* other, int type, DTASection* section, int position, DTASection* otherSection, int otherPosition)
{
    std::vector<std::pair<DTASection*, DTATurning*>> shared;
    bool sameEnd = false;
    sharedSections(other, type, section, position, otherSection, otherPosition, shared, &sameEnd);
    double sum = 0.0;
    for (const auto& entry : shared)
        sum += entry.first->length3D() + (entry.second ? entry.second->length3D() : 0.0);
    return sum;
}

double DTAPath::getCostOverlaped(
    DTAPath* other, int type, DTASection* section, int position, DTASection* otherSection, int otherPosition)
{
    std::vector<std::pair<DTASection*, DTATurning*>> shared;
    bool sameEnd = false;
    if (!sharedSections(other, type, section, position, otherSection, otherPosition, shared, &sameEnd))
        return 0.0;
    double sum = 0.0;
    for (const auto& entry : shared) {
        if (entry.second && entry.second->getConsideredCost())
            sum += entry.second->getConsideredCost()->getCost(type);
    }
    if (sameEnd) {
        DTAManager* manager = DTAManager::getManagerWithoutCreate();
        if (manager && manager->getSPManager())
            sum += manager->getSPManager()->getCostDestinationArc(shared.back().first->getInternId(), type);
    }
    return sum;
}
