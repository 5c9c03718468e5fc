#include "kernel/demand/GKODRoute.h"

#include "kernel/commands/demand/GKODRouteDelCmd.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/demand/GKCentroidConfiguration.h"
#include "kernel/network/GKCentroid.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKSection.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"
#include "pathforest/NSPForest.h"
#include "pathforest/NSPTree.h"

VRX_DECLARE_TYPE(GKODRoute)

namespace {

bool feedsDestination(GKCentroid::GKCentroidTypes type)
{
    return type == GKCentroid::eFrom || type == GKCentroid::eFromTo;
}

bool leavesOrigin(GKCentroid::GKCentroidTypes type)
{
    return type == GKCentroid::eTo || type == GKCentroid::eFromTo;
}

// The centroid's role for the section, asked again of the section's end node when the section itself has
// no connection to it.
template <typename Accept>
bool reaches(const GKCentroid* centroid, const GKSection* section, const GKGeoObject* node, Accept accept)
{
    const GKCentroid::GKCentroidTypes type = centroid->objectConnectionType(section);
    if (type == GKCentroid::eNotConnected)
        return node && accept(centroid->objectConnectionType(node));
    return accept(type);
}

} // namespace

GKODRoute::GKODRoute()
    : configuration(nullptr)
    , origin(nullptr)
    , destination(nullptr)
{
}

GKODRoute::GKODRoute(const GKODRoute& other)
    : GKRoute(other)
    , configuration(other.configuration)
    , origin(other.origin)
    , destination(other.destination)
{
}

GKODRoute::GKODRoute(GKCentroid* originCentroid, GKSection* first, GKCentroid* destinationCentroid,
    const NSPForest& forest, const NSPTree& tree)
    : GKODRoute()
{
    configuration = originCentroid ? originCentroid->getCentroidConfiguration() : nullptr;
    origin = originCentroid;
    destination = destinationCentroid;
    if (first)
        follow(first, forest, tree, first->getModel());
}

GKODRoute::GKODRoute(GKModel* model, unsigned int originId, unsigned int firstSectionId,
    unsigned int destinationId, const NSPForest& forest, const NSPTree& tree)
    : GKODRoute()
{
    if (!model)
        return;
    const GKCatalog& catalog = model->getCatalog();
    auto* originCentroid = dynamic_cast<GKCentroid*>(catalog.find(originId));
    auto* first = dynamic_cast<GKSection*>(catalog.find(firstSectionId));
    auto* destinationCentroid = dynamic_cast<GKCentroid*>(catalog.find(destinationId));
    if (!originCentroid || !first || !destinationCentroid)
        return;
    configuration = originCentroid->getCentroidConfiguration();
    origin = originCentroid;
    destination = destinationCentroid;
    follow(first, forest, tree, model);
}

GKODRoute& GKODRoute::operator=(const GKODRoute& other)
{
    if (this != &other) {
        GKRoute::operator=(other);
        configuration = other.configuration;
        origin = other.origin;
        destination = other.destination;
    }
    return *this;
}

GKODRoute::~GKODRoute() = default;

void GKODRoute::follow(GKSection* first, const NSPForest& forest, const NSPTree& tree, GKModel* model)
{
    add(first);
    GKSection* current = first;
    // A tree with a cycle would never end the walk: no path is longer than the forest's sections.
    for (unsigned int steps = forest.getNbSections(); model && steps > 0; --steps) {
        const int position = forest.getSectionPosition(current->getId());
        if (position < 0)
            break;
        const int nextId = forest.getSectionIdFromId(current->getId(), tree.getNext(unsigned(position)));
        if (nextId < 0)
            break;
        auto* next = dynamic_cast<GKSection*>(model->getCatalog().find(unsigned(nextId)));
        if (!next)
            break;
        add(next);
        current = next;
    }
}

void GKODRoute::setCentroids(GKCentroid* originCentroid, GKCentroid* destinationCentroid)
{
    origin = originCentroid;
    destination = destinationCentroid;
}

bool GKODRoute::operator==(const GKRoute& other) const
{
    const auto* route = dynamic_cast<const GKODRoute*>(&other);
    return route && GKRoute::operator==(other) && origin == route->origin
        && destination == route->destination;
}

bool GKODRoute::isCorrect(int* objectId, int* kind, int*) const
{
    if (!GKRoute::isCorrect(objectId, nullptr, nullptr))
        return false;
    const QVector<GKSection*>& sections = getRoute();
    if (sections.isEmpty())
        return true;
    const auto fail = [&](const GKCentroid* centroid, int which) {
        if (objectId && kind) {
            *objectId = int(centroid->getId());
            *kind = which;
        }
        return false;
    };
    if (destination) {
        const GKSection* last = sections.last();
        if (!last || !reaches(destination, last, last->getDestination(), feedsDestination))
            return fail(destination, 1);
    }
    if (origin) {
        const GKSection* first = sections.first();
        if (!first || !reaches(origin, first, first->getOrigin(), leavesOrigin))
            return fail(origin, 0);
    }
    return true;
}

bool GKODRoute::autoFixCentroids(bool asDestination)
{
    const QVector<GKSection*>& sections = getRoute();
    if (sections.isEmpty() || !configuration)
        return false;
    const auto connected
        = configuration->getCentroidsConnectedTo(asDestination ? sections.last() : sections.first());
    for (GKCentroid* centroid : asDestination ? connected.second : connected.first) {
        if (!centroid)
            continue;
        if (asDestination)
            destination = centroid;
        else
            origin = centroid;
        return true;
    }
    return false;
}

GKObjectDelCmd* GKODRoute::getDelCmd()
{
    return GKObjectDelCmd::prepare(new GKODRouteDelCmd(), this);
}

void GKODRoute::store(GKDataStream& stream)
{
    GKRoute::store(stream);
    stream.storeReference(
        const_cast<GKCentroidConfiguration*>(configuration), GKDataStream::eReferencedObject);
    stream.storeReference(origin, GKDataStream::eReferencedObject);
    stream.storeReference(destination, GKDataStream::eReferencedObject);
}

void GKODRoute::restore(GKDataStream& stream)
{
    GKRoute::restore(stream);
    configuration = GKReadValidReference<GKCentroidConfiguration>(stream);
    if (!configuration && stream.getMode() == GKDataStream::eCopyPasteMode)
        configuration = dynamic_cast<GKCentroidConfiguration*>(stream.getPastePlace());
    origin = GKReadValidReference<GKCentroid>(stream);
    destination = GKReadValidReference<GKCentroid>(stream);
}

bool GKODRoute::checkForValidity(GKDataStream& stream)
{
    const bool valid = GKRoute::checkForValidity(stream);
    if (!valid)
        return valid;
    const auto invalid
        = [&](const GKObject* object) { return object && stream.isAnInvalidRestoredObject(object->getId()); };
    if (invalid(configuration))
        configuration = nullptr;
    if (invalid(origin))
        origin = nullptr;
    if (invalid(destination))
        destination = nullptr;
    // A route that lost its configuration is kept without end centroids.
    if (!configuration) {
        origin = nullptr;
        destination = nullptr;
    }
    return valid;
}

void GKODRoute::postRestore(GKDataStream& stream)
{
    GKRoute::postRestore(stream);
    if (!configuration)
        return;
    const GKFolder* routes = configuration->getRoutes();
    if (!routes || !routes->isInside(this))
        const_cast<GKCentroidConfiguration*>(configuration)->addRoute(this);
}

GKObject* GKODRouteFactory(GKModel*, GKType*)
{
    return new GKODRoute();
}
