// The values a user route-choice function reads of its alternatives: costs, times and lengths of
// each alternative's path from the section it is used from, what two alternatives share, and past
// costs along a path.
#include "simlibs/dynassign/centroids/DTACentroid.h"
#include "simlibs/dynassign/history/DTAHistoricalCostManager.h"
#include "simlibs/dynassign/manager/DTAManager.h"
#include "simlibs/dynassign/network/DTASection.h"
#include "simlibs/dynassign/paths/DTAPath.h"
#include "simlibs/dynassign/routechoice/DTARouteChoiceFunction.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <list>
#include <vector>

namespace {

const double largest = std::numeric_limits<double>::max();

/// Alternative i of the list with a path, null when the expression names one that is not there.
const DTAPossiblePath* alternativeAt(void* alternatives, int i)
{
    auto* list = static_cast<std::list<DTAPossiblePath>*>(alternatives);
    if (!list || i < 0 || static_cast<size_t>(i) >= list->size())
        return nullptr;
    const DTAPossiblePath* found = &*std::next(list->begin(), i);
    return found->path ? found : nullptr;
}

} // namespace

double DTAManager::getSPCurrentCost(void*, void* alternatives, void*, int i, int v)
{
    const DTAPossiblePath* a = alternativeAt(alternatives, i);
    return a ? a->path->getCostFromSection(v, a->section, 0, -1) : 0.0;
}

double DTAManager::getSPCurrentTravelTime(void*, void* alternatives, void*, int i, int v)
{
    const DTAPossiblePath* a = alternativeAt(alternatives, i);
    return a && a->path->getAllowTravelTime() ? a->path->getTravelTimeFromSection(v, a->section, 0, -1) : 0.0;
}

double DTAManager::getSPDistance(void*, void* alternatives, void*, int i, int v)
{
    const DTAPossiblePath* a = alternativeAt(alternatives, i);
    return a ? a->path->getRealDistanceFromSection(v, a->section, 0) : 0.0;
}

double DTAManager::getSPExperimentedTravelTime(void* origin, void* alternatives, void* section, int i, int v)
{
    DTAManager* manager = getManagerWithoutCreate();
    const DTAPossiblePath* a = alternativeAt(alternatives, i);
    auto* centroid = static_cast<DTACentroid*>(origin);
    if (!manager || !a || !centroid || !a->path->hasPathStats() || v < 0
        || static_cast<size_t>(v) >= manager->network.getVehicles().size())
        return 0.0;
    const int entrance = centroid->getEntranceConnector(static_cast<DTASection*>(section));
    if (entrance < 0)
        return 0.0;
    return a->path->getExperimentedTravelTime(
        centroid, static_cast<unsigned int>(entrance), manager->currentSliceRC, static_cast<unsigned int>(v));
}

double DTAManager::getSPCommonDist(void*, void* alternatives, void*, int i, int j, int v)
{
    const DTAPossiblePath* a = alternativeAt(alternatives, i);
    const DTAPossiblePath* b = alternativeAt(alternatives, j);
    return a && b ? a->path->getRealDistanceOverlaped(b->path, v, a->section, 0, b->section, 0) : 0.0;
}

double DTAManager::getSPCommonCost(void*, void* alternatives, void*, int i, int j, int v)
{
    const DTAPossiblePath* a = alternativeAt(alternatives, i);
    const DTAPossiblePath* b = alternativeAt(alternatives, j);
    return a && b ? a->path->getCostOverlaped(b->path, v, a->section, 0, b->section, 0) : 0.0;
}

double DTAManager::getSPHistoricalCost(void*, void* alternatives, void*, int i, int v, int offset)
{
    DTAManager* manager = getManagerWithoutCreate();
    if (!manager)
        return largest;
    if (manager->iterativeProcess) {
        manager->reportError(tr("SPPASTCOST function is not allowed using the DUE"));
        return largest;
    }
    const DTAPossiblePath* a = alternativeAt(alternatives, i);
    const DTAHistoricalCostManager* past = manager->historicalCostManager;
    if (!a || !past)
        return largest;
    DTAPath* path = a->path;
    if (!path->checkVehicleFeasiblePath(v, a->section, 0))
        return largest;
    std::vector<DTASection*> sections(
        static_cast<size_t>(std::max(path->getNbSectionsToReachDestination(v, a->section, 0), 0)));
    if (sections.empty())
        return largest;
    path->getSectionspointersToReachDestination(v, a->section, 0, sections.data());
    const int slice = static_cast<int>(manager->currentSliceRC);
    double sum = 0.0;
    for (size_t k = 0; k + 1 < sections.size(); ++k)
        sum += past->GetArcHistoricalCost(static_cast<int>(sections[k]->getId()),
            static_cast<int>(sections[k + 1]->getId()), slice, offset, v);
    // The exit section by the same interval as the arcs.
    sum += past->GetSectionHistoricalCostOfInterval(
        static_cast<int>(sections.back()->getId()), slice, offset, v);
    return sum > 0 ? sum : path->getCostFromSection(v, a->section, 0, -1);
}
