// GKModel: standard folders of the project tree, and the rearrangement of older projects' folders.
#include "kernel/core/GKModel.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKPlugin.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/demand/GKCentroidConfiguration.h"
#include "kernel/demand/GKODMatrix.h"
#include "kernel/demand/GKODRoute.h"
#include "kernel/demand/GKTrafficDemand.h"
#include "kernel/demand/GKTrafficDemandItem.h"
#include "kernel/network/GKProblemNet.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKGenericExperiment.h"
#include "kernel/scenario/GKGenericScenario.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scene/GKViewMode.h"
#include "kernel/scene/GKViewModeStyle.h"

#include <QSet>

namespace {
// Objects of the type and of its sub-types, type by type, each in ascending id order.
QVector<GKObject*> objectsOfType(const GKModel& model, const QString& typeName)
{
    QVector<GKObject*> result;
    const GKType* type = model.getType(typeName);
    if (!type)
        return result;
    for (const GKCatalog::ObjectMap* objects : model.getCatalog().getUsedSubTypesFromType(type)) {
        for (GKObject* object : *objects)
            result.append(object);
    }
    return result;
}

bool isHiddenViewObject(GKObject* object)
{
    if (auto* style = dynamic_cast<GKViewModeStyle*>(object))
        return style->isHidden();
    if (auto* mode = dynamic_cast<GKViewMode*>(object))
        return mode->isHidden();
    return false;
}

// Places every object of the type into the folder, found or created below the model's root folder. With
// filed given, only the objects outside it (and not hidden) are placed, and join it.
void placeObjects(GKModel& model, const QString& typeName, const QString& folderName, bool recordContentType,
                  QSet<GKObject*>* filed = nullptr)
{
    GKFolder* root = model.getRootFolder();
    if (!root)
        return;
    GKSystem& system = GKSystem::getSystem();
    GKFolder* folder = nullptr;
    for (GKObject* object : objectsOfType(model, typeName)) {
        if (filed && (filed->contains(object) || isHiddenViewObject(object)))
            continue;
        if (!folder) {
            folder = system.createFolder(root, folderName, false, nullptr);
            if (!folder)
                return;
            if (recordContentType)
                system.addTypeContentToFolder(folderName, typeName);
        }
        if (!folder->isInside(object) && !isHiddenViewObject(object))
            folder->append(object);
        if (folder != root && root->isInside(object))
            root->remove(object);
        if (filed)
            filed->insert(object);
    }
}

typedef GKProblemNet* (*ProblemNetOf)(GKObject* object);

// What an object of class T names through the accessor; null for an object of another class.
template <typename T, typename R, R* (T::*accessor)() const> R* linked(GKObject* object)
{
    auto* typed = dynamic_cast<T*>(object);
    return typed ? (typed->*accessor)() : nullptr;
}

const ProblemNetOf scenarioProblemNet = linked<GKGenericScenario, GKProblemNet, &GKGenericScenario::getProblemNet>;
const ProblemNetOf centroidConfigurationProblemNet
    = linked<GKCentroidConfiguration, GKProblemNet, &GKCentroidConfiguration::getProblemNet>;
const ProblemNetOf trafficStateProblemNet
    = linked<GKTrafficDemandItem, GKProblemNet, &GKTrafficDemandItem::getProblemNet>;
const ProblemNetOf trafficDemandProblemNet = linked<GKTrafficDemand, GKProblemNet, &GKTrafficDemand::getProblemNet>;

// Objects of a sub-network go to its own folder, the others to the model's. With filed given, only the
// objects outside it move, and join it.
void relocateBySubNetwork(GKModel& model, const QString& typeName, const QString& modelFolderName,
                          const QString& subNetworkFolderName, ProblemNetOf problemNetOf,
                          QSet<GKObject*>* filed = nullptr)
{
    GKSystem& system = GKSystem::getSystem();
    GKFolder* modelFolder = nullptr;
    for (GKObject* object : objectsOfType(model, typeName)) {
        if (filed) {
            if (filed->contains(object))
                continue;
            filed->insert(object);
        }
        for (GKFolder* parent : object->getParentFolders())
            parent->remove(object);
        if (GKProblemNet* net = problemNetOf(object)) {
            GKFolder* netRoot = net->getCreateRootFolder();
            GKFolder* folder = netRoot ? system.createFolder(netRoot, subNetworkFolderName, false, nullptr) : nullptr;
            if (!folder)
                continue;
            system.addTypeContentToFolder(subNetworkFolderName, typeName);
            if (!folder->isInside(object))
                folder->append(object);
            continue;
        }
        if (!modelFolder) {
            GKFolder* root = model.getRootFolder();
            modelFolder = root ? system.createFolder(root, modelFolderName, false, nullptr) : nullptr;
            if (!modelFolder)
                continue;
            system.addTypeContentToFolder(modelFolderName, typeName);
        }
        if (!modelFolder->isInside(object))
            modelFolder->append(object);
    }
}

// The standard folders of the object types that need one after a read, in their placing order.
const char* const standardFolders[][2] = {
    {"GKFunctionCost", "GKModel::functions"},
    {"GKRoadType", "GKModel::roadTypes"},
    {"GKLaneType", "GKModel::laneTypes"},
    {"GKViewModeStyle", "GKModel::viewStyles"},
    {"GKViewMode", "GKModel::viewModes"},
    {"GKVehicle", "GKModel::vehicles"},
    {"GKVehicleClass", "GKModel::vehicles"},
    {"GKPublicLine", "GKModel::publicLines"},
    {"GKTrafficState", "GKModel::trafficStates"},
    {"GKControlPlan", "GKModel::controlPlans"},
    {"GKMasterControlPlan", "GKModel::masterControlPlans"},
    {"GKStatStream", "GKModel::statStreams"},
    {"GKProblemNet", "GKModel::top::subnetworks"},
    {"GKProblem", "GKModel::problems"},
    {"GKRealDataSet", "GKModel::realDataSets"},
    {"GKScript", "GKModel::top::scripts"},
    {"GKAuthority", "GKModel::authorities"},
    {"GKStrategy", "GKModel::strategies"},
    {"GKTrafficCondition", "GKModel::trafficConditions"},
    {"GKTrigger", "GKModel::triggers"},
};

// Kinds with a standard folder of their own that a read leaves to their commands.
const char* const moreStandardFolders[][2] = {
    {"GKPublicLinePlan", "GKModel::publicPlans"},
    {"GKDynamicTrafficSnapshot", "GKModel::trafficSnapshots"},
};

// Every object that a folder lists, the model's root folder aside: an object lying there belongs in a
// folder below it.
QSet<GKObject*> filedObjects(const GKModel& model)
{
    QSet<GKObject*> filed;
    const GKFolder* root = model.getRootFolder();
    for (GKObject* object : objectsOfType(model, QStringLiteral("GKFolder"))) {
        auto* folder = dynamic_cast<GKFolder*>(object);
        if (!folder || folder == root)
            continue;
        for (GKObject* content : folder->getContents())
            filed.insert(content);
    }
    return filed;
}

// The owner as a plain object, for the table below.
template <typename T, typename R, R* (T::*accessor)() const> GKObject* ownerVia(GKObject* object)
{
    return linked<T, R, accessor>(object);
}

GKObject* routeConfiguration(GKObject* object)
{
    auto* route = dynamic_cast<GKODRoute*>(object);
    const GKCentroidConfiguration* configuration = route ? route->getCentroidConfiguration() : nullptr;
    // The route only reads its configuration; the catalog hands out the object to file it in.
    return configuration && route->getModel() ? route->getModel()->getCatalog().find(configuration->getId())
                                              : nullptr;
}

// Objects that live in their owner's own folder tree: at its top, or in its folder of that name.
struct OwnedPlacement
{
    const char* typeName;
    GKObject* (*ownerOf)(GKObject* object);
    const char* folderName;
};

const OwnedPlacement ownedPlacements[] = {
    {"GKGenericExperiment", ownerVia<GKGenericExperiment, GKGenericScenario, &GKGenericExperiment::getScenario>, ""},
    {"GKReplication", ownerVia<GKReplication, GKExperiment, &GKReplication::getExperiment>, ""},
    {"GKODMatrix", ownerVia<GKODMatrix, GKCentroidConfiguration, &GKODMatrix::getCentroidConfiguration>,
     "GKCentroidConfiguration::matrices"},
    {"GKODRoute", routeConfiguration, "GKCentroidConfiguration::routes"},
};

void placeWithOwner(GKModel& model, GKObject* object, GKObject* owner, const QString& folderName)
{
    if (!owner || owner->getModel() != &model)
        return;
    GKFolder* folder = owner->getCreateRootFolder();
    if (folder && !folderName.isEmpty())
        folder = GKSystem::getSystem().createFolder(folder, folderName, false, nullptr);
    if (folder && !folder->isInside(object))
        folder->append(object);
}

// Takes the hidden view modes or styles out of their standard folder.
void removeHiddenViewObjects(GKModel& model, const QString& folderName)
{
    GKFolder* root = model.getRootFolder();
    if (!root)
        return;
    GKFolder* folder = root->findFolder(folderName);
    if (!folder)
        folder = GKSystem::getSystem().createFolder(root, folderName, false, nullptr);
    if (!folder)
        return;
    // A copy: removing while walking the folder's own list would skip the entry after each removal.
    const QList<GKObject*> contents = folder->getContents();
    for (GKObject* object : contents) {
        if (isHiddenViewObject(object))
            folder->remove(object);
    }
}
}

void GKModel::putObjectsInFolder(const QString& typeName, const QString& folderInternalName)
{
    placeObjects(*this, typeName, folderInternalName, true);
}

void GKModel::relocateObjectsInFolders(const QString& typeName, const QString& folderInternalName)
{
    placeObjects(*this, typeName, folderInternalName, false);
}

void GKModel::createFolderForAllObjectsThatNeedIt()
{
    for (const auto& placement : standardFolders)
        putObjectsInFolder(QLatin1String(placement[0]), QLatin1String(placement[1]));
}

void GKModel::placeObjectsOutsideFolders()
{
    QSet<GKObject*> filed = filedObjects(*this);
    // Those that may belong to a sub-network first: the standard folders below would take them all.
    relocateBySubNetwork(*this, QStringLiteral("GKScenario"), QStringLiteral("GKModel::top::scenarios"),
                         QStringLiteral("GKProblemNet::top::scenarios"), scenarioProblemNet, &filed);
    relocateBySubNetwork(*this, QStringLiteral("GKCentroidConfiguration"), QStringLiteral("GKModel::centroidsConf"),
                         QStringLiteral("GKProblemNet::centroidsConf"), centroidConfigurationProblemNet, &filed);
    relocateBySubNetwork(*this, QStringLiteral("GKTrafficState"), QStringLiteral("GKModel::trafficStates"),
                         QStringLiteral("GKProblemNet::trafficStates"), trafficStateProblemNet, &filed);
    relocateBySubNetwork(*this, QStringLiteral("GKTrafficDemand"), QStringLiteral("GKModel::trafficDemand"),
                         QStringLiteral("GKProblemNet::trafficDemand"), trafficDemandProblemNet, &filed);
    for (const auto& placement : standardFolders)
        placeObjects(*this, QLatin1String(placement[0]), QLatin1String(placement[1]), true, &filed);
    for (const auto& placement : moreStandardFolders)
        placeObjects(*this, QLatin1String(placement[0]), QLatin1String(placement[1]), true, &filed);
    for (const OwnedPlacement& placement : ownedPlacements) {
        for (GKObject* object : objectsOfType(*this, QLatin1String(placement.typeName))) {
            if (!filed.contains(object))
                placeWithOwner(*this, object, placement.ownerOf(object), QLatin1String(placement.folderName));
        }
    }
}

void GKModel::relocateScenariosInFoldersOrProblemNets(const QString& modelFolder, const QString& subNetworkFolder)
{
    relocateBySubNetwork(*this, QStringLiteral("GKScenario"), modelFolder, subNetworkFolder, scenarioProblemNet);
}

void GKModel::relocateCentroidConfsInFoldersOrProblemNets(const QString& modelFolder, const QString& subNetworkFolder)
{
    relocateBySubNetwork(*this, QStringLiteral("GKCentroidConfiguration"), modelFolder, subNetworkFolder,
                         centroidConfigurationProblemNet);
}

void GKModel::relocateTrafficStatesInFoldersOrProblemNets(const QString& modelFolder, const QString& subNetworkFolder)
{
    relocateBySubNetwork(*this, QStringLiteral("GKTrafficState"), modelFolder, subNetworkFolder,
                         trafficStateProblemNet);
}

void GKModel::relocateTrafficDemandsInFoldersOrProblemNets(const QString& modelFolder, const QString& subNetworkFolder)
{
    relocateBySubNetwork(*this, QStringLiteral("GKTrafficDemand"), modelFolder, subNetworkFolder,
                         trafficDemandProblemNet);
}

void GKModel::relocateObjectsInViewStylesFolder()
{
    removeHiddenViewObjects(*this, QStringLiteral("GKModel::viewStyles"));
}

void GKModel::relocateObjectsInViewModesFolder()
{
    removeHiddenViewObjects(*this, QStringLiteral("GKModel::viewModes"));
}

void GKModel::relocateFolders()
{
    const QVector<GKObject*> oldFolders = objectsOfType(*this, QStringLiteral("GKFolder"));

    relocateObjectsInFolders(QStringLiteral("GKProblemNet"), QStringLiteral("GKModel::top::subnetworks"));
    relocateScenariosInFoldersOrProblemNets(QStringLiteral("GKModel::top::scenarios"),
                                            QStringLiteral("GKProblemNet::top::scenarios"));
    relocateObjectsInFolders(QStringLiteral("GKVehicle"), QStringLiteral("GKModel::vehicles"));
    relocateObjectsInFolders(QStringLiteral("GKVehicleClass"), QStringLiteral("GKModel::vehicles"));
    relocateObjectsInFolders(QStringLiteral("GKFunctionCost"), QStringLiteral("GKModel::functions"));
    relocateCentroidConfsInFoldersOrProblemNets(QStringLiteral("GKModel::centroidsConf"),
                                                QStringLiteral("GKProblemNet::centroidsConf"));
    relocateTrafficStatesInFoldersOrProblemNets(QStringLiteral("GKModel::trafficStates"),
                                                QStringLiteral("GKProblemNet::trafficStates"));
    relocateTrafficDemandsInFoldersOrProblemNets(QStringLiteral("GKModel::trafficDemand"),
                                                 QStringLiteral("GKProblemNet::trafficDemand"));
    static const char* const placements[][2] = {
        {"GKControlPlan", "GKModel::controlPlans"},
        {"GKMasterControlPlan", "GKModel::masterControlPlans"},
        {"GKPublicLine", "GKModel::publicLines"},
        {"GKPublicLinePlan", "GKModel::publicPlans"},
        {"GKStrategy", "GKModel::strategies"},
        {"GKTrafficCondition", "GKModel::trafficConditions"},
        {"GKProblem", "GKModel::problems"},
        {"GKTrigger", "GKModel::triggers"},
        {"GKAuthority", "GKModel::authorities"},
        {"GKRoadType", "GKModel::roadTypes"},
        {"GKLaneType", "GKModel::laneTypes"},
        {"GKRealDataSet", "GKModel::realDataSets"},
        {"GKStatStream", "GKModel::statStreams"},
        {"GKViewModeStyle", "GKModel::viewStyles"},
        {"GKViewMode", "GKModel::viewModes"},
        {"GKScript", "GKModel::top::scripts"},
    };
    for (const auto& placement : placements)
        relocateObjectsInFolders(QLatin1String(placement[0]), QLatin1String(placement[1]));

    GKSystem& system = GKSystem::getSystem();
    for (const char* name : {"GKDetectionPatternPlugin", "TRANSYT7FPlugin", "TRANSYTPlugin"}) {
        if (GKPlugin* plugin = system.getPlugin(QLatin1String(name)))
            plugin->relocateObjectsInFolders(this);
    }

    // Chosen before any is taken out: a nested folder finds its absolute root through its parents.
    QVector<GKFolder*> dropped;
    for (GKObject* object : oldFolders) {
        auto* folder = dynamic_cast<GKFolder*>(object);
        if (folder && folder->getAbsoluteRoot() == this && folder->getRoot() != this)
            dropped.append(folder);
    }
    GKFolder* root = getRootFolder();
    for (GKFolder* folder : dropped) {
        catalog->remove(folder);
        if (root && root->isInside(folder))
            root->remove(folder);
    }
    // Nothing owns a folder out of the catalog: one that a damaged file also placed in a kept folder
    // leaves it first.
    for (GKFolder* folder : dropped) {
        for (GKFolder* parent : folder->getParentFolders())
            parent->remove(folder);
    }
    qDeleteAll(dropped);
    commander->addCommand(nullptr);
}
