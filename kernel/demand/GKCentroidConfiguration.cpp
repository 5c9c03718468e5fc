#include "kernel/demand/GKCentroidConfiguration.h"

#include "kernel/commands/demand/GKCentroidConfigurationDelCmd.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/demand/GKODMatrix.h"
#include "kernel/demand/GKODRoute.h"
#include "kernel/demand/GKSubNetworkColumn.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/network/GKCentroid.h"
#include "kernel/network/GKProblemNet.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"
#include "kernel/storage/GKTextStream.h"

#include <QCoreApplication>
#include <QDomNode>
#include <QMimeData>

#include <algorithm>

VRX_DECLARE_TYPE(GKCentroidConfiguration)

GKColumn* GKCentroidConfiguration::subnetworkAtt = nullptr;

namespace {

const QString matricesFolder = QStringLiteral("GKCentroidConfiguration::matrices");
const QString routesFolder = QStringLiteral("GKCentroidConfiguration::routes");

bool isOriginType(int type)
{
    return type == GKCentroid::eTo || type == GKCentroid::eFromTo;
}

bool isDestinationType(int type)
{
    return type == GKCentroid::eFrom || type == GKCentroid::eFromTo;
}

} // namespace

GKCentroidConfiguration::GKCentroidConfiguration()
    : active(false)
    , problemNet(nullptr)
{
}

GKCentroidConfiguration::GKCentroidConfiguration(const GKCentroidConfiguration& other)
    : GKObject(other)
    , active(other.active)
    , problemNet(other.problemNet)
    , centroids(other.centroids)
{
}

GKCentroidConfiguration& GKCentroidConfiguration::operator=(const GKCentroidConfiguration& other)
{
    GKObject::operator=(other);
    active = other.active;
    problemNet = other.problemNet;
    centroids = other.centroids;
    return *this;
}

GKCentroidConfiguration::~GKCentroidConfiguration() = default;

GKFolder* GKCentroidConfiguration::createFolder(const QString& name)
{
    GKFolder* root = getCreateRootFolder();
    GKFolder* folder = root ? root->findFolder(name) : nullptr;
    if (root && !folder)
        folder = GKSystem::getSystem().createFolder(root, name, false, nullptr);
    return folder;
}

void GKCentroidConfiguration::addCentroid(GKCentroid* centroid, int position)
{
    if (!centroid || centroids.contains(centroid))
        return;
    if (position >= 0 && position < centroids.size())
        centroids.insert(position, centroid);
    else
        centroids.append(centroid);
    centroid->setCentroidConfiguration(this);
    if (const GKFolder* matrices = getODMatrices()) {
        for (GKObject* object : matrices->getContents()) {
            if (auto* matrix = dynamic_cast<GKODMatrix*>(object))
                matrix->centroidAdded(centroid);
        }
    }
}

void GKCentroidConfiguration::removeCentroid(GKCentroid* centroid)
{
    centroids.removeAll(centroid);
    if (const GKFolder* matrices = getODMatrices()) {
        for (GKObject* object : matrices->getContents()) {
            if (auto* matrix = dynamic_cast<GKODMatrix*>(object))
                matrix->centroidRemoved(centroid);
        }
    }
}

bool GKCentroidConfiguration::contains(const GKCentroid* centroid) const
{
    return centroid && centroid->getCentroidConfiguration() == this;
}

QVector<GKCentroid*>& GKCentroidConfiguration::getCentroidsInOrder()
{
    orderCentroids();
    return centroids;
}

void GKCentroidConfiguration::orderCentroids()
{
    std::sort(centroids.begin(), centroids.end(),
        [](const GKCentroid* a, const GKCentroid* b) { return a->isLessThan(b); });
}

QVector<GKCentroid*> GKCentroidConfiguration::getOriginCentroids() const
{
    QVector<GKCentroid*> found;
    for (GKCentroid* centroid : centroids) {
        if (isOriginType(centroid->getCentroidType()))
            found.append(centroid);
    }
    return found;
}

QVector<GKCentroid*> GKCentroidConfiguration::getDestinationCentroids() const
{
    QVector<GKCentroid*> found;
    for (GKCentroid* centroid : centroids) {
        if (isDestinationType(centroid->getCentroidType()))
            found.append(centroid);
    }
    return found;
}

QPair<QVector<GKCentroid*>, QVector<GKCentroid*>> GKCentroidConfiguration::getCentroidsConnectedTo(
    const GKGeoObject* object) const
{
    QPair<QVector<GKCentroid*>, QVector<GKCentroid*>> found;
    for (GKCentroid* centroid : centroids) {
        const int type = centroid->objectConnectionType(object);
        if (isOriginType(type))
            found.first.append(centroid);
        if (isDestinationType(type))
            found.second.append(centroid);
    }
    return found;
}

GKCentroid* GKCentroidConfiguration::getCentroidByName(const QString& name, bool asOrigin) const
{
    for (GKCentroid* centroid : centroids) {
        if (centroid->getName() == name && (asOrigin ? centroid->isOrigin() : centroid->isDestination()))
            return centroid;
    }
    return nullptr;
}

GKCentroid* GKCentroidConfiguration::getCentroidByExternalId(const QString& externalId, bool asOrigin) const
{
    for (GKCentroid* centroid : centroids) {
        if (centroid->getExternalId() == externalId
            && (asOrigin ? centroid->isOrigin() : centroid->isDestination()))
            return centroid;
    }
    return nullptr;
}

void GKCentroidConfiguration::addODMatrix(GKODMatrix* matrix)
{
    if (!matrix)
        return;
    if (GKFolder* folder = createFolder(matricesFolder))
        folder->append(matrix);
    matrix->setCentroidConfiguration(this);
}

void GKCentroidConfiguration::removeODMatrix(GKODMatrix* matrix)
{
    GKFolder* root = getRootFolder();
    if (GKFolder* folder = root ? root->findFolder(matricesFolder) : nullptr)
        folder->remove(matrix);
}

const GKFolder* GKCentroidConfiguration::getODMatrices() const
{
    GKFolder* root = getRootFolder();
    return root ? root->findFolder(matricesFolder) : nullptr;
}

const GKFolder* GKCentroidConfiguration::getRoutes() const
{
    GKFolder* root = getRootFolder();
    return root ? root->findFolder(routesFolder) : nullptr;
}

void GKCentroidConfiguration::addRoute(GKODRoute* route)
{
    if (!route)
        return;
    if (GKFolder* folder = createFolder(routesFolder))
        folder->append(route);
    route->setCentroidConfiguration(this);
}

void GKCentroidConfiguration::removeRoute(GKODRoute* route)
{
    GKFolder* root = getRootFolder();
    if (GKFolder* folder = root ? root->findFolder(routesFolder) : nullptr)
        folder->remove(route);
}

GKODRoute* GKCentroidConfiguration::findRoute(
    const GKCentroid* origin, const GKCentroid* destination, const QVector<GKSection*>& sections) const
{
    const GKFolder* routes = getRoutes();
    if (!routes)
        return nullptr;
    for (GKObject* object : routes->getContents()) {
        auto* route = dynamic_cast<GKODRoute*>(object);
        if (!route)
            continue;
        const bool endMatches
            = route->getOriginCentroid() == origin || route->getDestinationCentroid() == destination;
        if (endMatches && route->getRoute() == sections)
            return route;
    }
    return nullptr;
}

void GKCentroidConfiguration::activate()
{
    GKModel* owner = getModel();
    if (owner) {
        if (GKCentroidConfiguration* current = owner->getActiveCentroidConfiguration(false))
            current->desactivate();
        for (GKCentroid* centroid : centroids)
            owner->getGeoModel().add(centroid->getLayer(), centroid);
    }
    active = true;
    if (owner)
        owner->setActiveCentroidConfiguration(this);
    setStatus(eModified);
}

void GKCentroidConfiguration::desactivate()
{
    active = false;
    if (GKModel* owner = getModel()) {
        if (GKType* centroidType = owner->getType(QStringLiteral("GKCentroid")))
            owner->getGeoModel().removeAllObjects(centroidType, false);
        owner->setActiveCentroidConfiguration(nullptr);
    }
    setStatus(eModified);
}

GKCentroidConfiguration* GKCentroidConfiguration::getActualCentroidConfiguration(GKModel* model, bool create)
{
    if (!model)
        return nullptr;
    if (GKType* type = model->getType(QStringLiteral("GKCentroidConfiguration"))) {
        for (const GKCatalog::ObjectMap* objects : model->getCatalog().getUsedSubTypesFromType(type)) {
            for (GKObject* object : *objects) {
                auto* configuration = dynamic_cast<GKCentroidConfiguration*>(object);
                if (configuration && configuration->isActive())
                    return configuration;
            }
        }
    }
    if (!create)
        return nullptr;
    auto* configuration = dynamic_cast<GKCentroidConfiguration*>(
        GKSystem::getSystem().newObject(QStringLiteral("GKCentroidConfiguration"), model, -1, true));
    if (!configuration)
        return nullptr;
    configuration->activate();
    GKFolder* root = model->getCreateRootFolder();
    GKFolder* folder = root ? root->findFolder(QStringLiteral("GKModel::centroidsConf")) : nullptr;
    if (root && !folder)
        folder = GKSystem::getSystem().createFolder(
            root, QStringLiteral("GKModel::centroidsConf"), false, nullptr);
    if (folder)
        folder->append(configuration);
    return configuration;
}

bool GKCentroidConfiguration::canDecode(const QMimeData* data) const
{
    if (!data)
        return false;
    const QStringList formats = data->formats();
    return formats.contains(QStringLiteral("application/vemora-rx model GKODMatrix"))
        || formats.contains(QStringLiteral("application/vemora-rx model GKODRoute"));
}

int GKCentroidConfiguration::getDataValueInt(const GKColumn* column, const GKContext& context) const
{
    if (column && column->getStoreType() == GKColumn::eInternal
        && (column == subnetworkAtt
            || column->getName() == QLatin1String("GKCentroidConfiguration::subnetworkAtt")))
        return problemNet ? int(problemNet->getId()) : 0;
    return GKObject::getDataValueInt(column, context);
}

GKObjectDelCmd* GKCentroidConfiguration::getDelCmd()
{
    auto* command = new GKCentroidConfigurationDelCmd();
    if (!command->init(this)) {
        delete command;
        return nullptr;
    }
    return command;
}

void GKCentroidConfiguration::store(GKDataStream& stream)
{
    GKObject::store(stream);
    const bool clipboard = stream.getMode() == GKDataStream::eCopyPasteMode;
    for (GKCentroid* centroid : centroids) {
        if (clipboard)
            stream.addRestrainStoreObject(centroid);
        stream.storeReference(centroid, GKDataStream::eOwnedObject);
    }
    stream.storeReference(GKDataStream::lastItemMark, GKDataStream::eOwnedObject);
    stream.storeReference(problemNet, GKDataStream::eReferencedObject);
    GKFolder* root = getRootFolder();
    if (clipboard && root) {
        stream.addRestrainStoreObject(root);
        root->setDeepCopyOnStoreCopyRecursively(true);
    }
    stream.storeReference(root, GKDataStream::eOwnedObject);
    stream << qint8(active ? 1 : 0);
}

void GKCentroidConfiguration::restore(GKDataStream& stream)
{
    GKObject::restore(stream);
    centroids.clear();
    // Only centroids, each once.
    GKReadValidReferenceList<GKCentroid>(stream, [this](GKCentroid* centroid) {
        if (!centroids.contains(centroid))
            centroids.append(centroid);
    });
    problemNet = GKReadValidReference<GKProblemNet>(stream);
    if (auto* folder = GKReadValidReference<GKFolder>(stream))
        setRootFolder(folder);
    qint8 flag = 0;
    stream >> flag;
    active = stream.getMode() == GKDataStream::eProjectMode && flag > 0;
}

bool GKCentroidConfiguration::checkForValidity(GKDataStream& stream)
{
    if (!GKObject::checkForValidity(stream))
        return false;
    return !(problemNet && stream.isAnInvalidRestoredObject(problemNet->getId()));
}

void GKCentroidConfiguration::postRestore(GKDataStream& stream)
{
    GKObject::postRestore(stream);
    GKModel* owner = getModel();
    if (!owner)
        return;
    GKCentroidConfiguration* current = owner->getActiveCentroidConfiguration(false);
    if (!current && active) {
        owner->setActiveCentroidConfiguration(this);
        activate();
    } else if (current && current != this) {
        active = false;
    }
}

void GKCentroidConfiguration::storeXML(GKTextStream& stream)
{
    GKObject::storeXML(stream);
    stream.storeXML(QStringLiteral("<centroids>"));
    for (GKCentroid* centroid : centroids)
        stream.storeXMLReference(QStringLiteral("centroid"), centroid);
    stream.storeXML(QStringLiteral("</centroids>"));
    stream.storeXMLReference(QStringLiteral("problemNet"), problemNet);
    if (active)
        stream.storeXML(QStringLiteral("<active/>"));
}

void GKCentroidConfiguration::restoreXML(GKTextStream& stream, QDomNode& node)
{
    GKObject::restoreXML(stream, node);
    active = false;
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QString name = child.nodeName();
        if (name == QLatin1String("centroids")) {
            for (QDomNode entry = child.firstChild(); !entry.isNull(); entry = entry.nextSibling()) {
                // Only centroids, each once.
                auto* centroid = dynamic_cast<GKCentroid*>(stream.restoreXMLReference(entry));
                if (centroid && !centroids.contains(centroid))
                    centroids.append(centroid);
            }
        } else if (name == QLatin1String("problemNet")) {
            problemNet = dynamic_cast<GKProblemNet*>(stream.restoreXMLReference(child));
        } else if (name == QLatin1String("active")) {
            active = true;
        }
    }
}

void GKCentroidConfigurationInitType(GKModel* model, GKType* type)
{
    if (!type)
        return;
    GKCentroidConfiguration::subnetworkAtt
        = addSubNetworkColumn(model, type, QStringLiteral("GKCentroidConfiguration::subnetworkAtt"),
            QCoreApplication::translate("GKCentroidConfiguration", "Sub-Network"),
            "GKCentroidConfigurationInitType");
}

GKObject* GKCentroidConfigurationFactory(GKModel*, GKType*)
{
    return new GKCentroidConfiguration();
}
