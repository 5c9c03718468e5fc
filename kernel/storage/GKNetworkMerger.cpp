#include "kernel/storage/GKNetworkMerger.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSignalRouter.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKGeoObject.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/storage/GKNetworkMergerDialog.h"

#include <QDebug>
#include <QFile>
#include <QMessageBox>
#include <QVector>

namespace {
const QString rootFolderName = QStringLiteral("GKMODEL_ROOT_FOLDER");

// The main window's first base is its QWidget (as for every filter).
QWidget* asWidget(GGui* gui)
{
    return reinterpret_cast<QWidget*>(gui);
}

// Every object of the type and its sub types, in catalog order, copied so the catalog may change.
QVector<GKObject*> objectsOfType(GKModel* model, const QString& typeName)
{
    QVector<GKObject*> result;
    GKType* type = model ? model->getType(typeName) : nullptr;
    if (!type)
        return result;
    for (const GKCatalog::ObjectMap* map : model->getCatalog().getUsedSubTypesFromType(type)) {
        for (GKObject* object : *map)
            result.append(object);
    }
    return result;
}

// Replays the announcements held back while the file was read, whatever way the merge ends: the
// objects read stay in the model even after a failure.
class PendingSignals
{
public:
    explicit PendingSignals(GKModel* model)
        : model(model)
    {
    }
    ~PendingSignals() { flush(); }
    void flush()
    {
        if (!model)
            return;
        model->getSignalRouter().executePendingSignals(model);
        model->getSignalRouter().resetPendingSignals();
        model = nullptr;
    }

private:
    GKModel* model;
};

bool removeFromTree(GKFolder* folder, GKObject* object, QSet<GKFolder*>& visited)
{
    visited.insert(folder);
    if (folder->isInside(object)) {
        folder->remove(object);
        return true;
    }
    const QList<GKObject*> contents = folder->getContents();
    for (GKObject* content : contents) {
        auto* sub = dynamic_cast<GKFolder*>(content);
        if (sub && !visited.contains(sub) && removeFromTree(sub, object, visited))
            return true;
    }
    return false;
}

GKFolder* parentInTree(GKFolder* folder, GKFolder* sought, QSet<GKFolder*>& visited)
{
    visited.insert(folder);
    if (folder->isInside(sought))
        return folder;
    for (GKObject* content : folder->getContents()) {
        auto* sub = dynamic_cast<GKFolder*>(content);
        if (!sub || visited.contains(sub))
            continue;
        if (GKFolder* found = parentInTree(sub, sought, visited))
            return found;
    }
    return nullptr;
}

// Everything below the folder, each object once; the folder `skipped` is neither taken nor entered.
void collectTree(GKFolder* folder, GKFolder* skipped, QSet<GKObject*>& result)
{
    for (GKObject* content : folder->getContents()) {
        if (!content || content == skipped || result.contains(content))
            continue;
        result.insert(content);
        if (auto* sub = dynamic_cast<GKFolder*>(content))
            collectTree(sub, skipped, result);
    }
}
} // namespace

GKNetworkMerger::GKNetworkMerger(GGui* mainWindow, GKModel* target)
    : GKFilter(mainWindow, target)
    , mergedRootFolder(nullptr)
{
}

GKNetworkMerger::~GKNetworkMerger() = default;

bool GKNetworkMerger::importFromFile(const QString& fileName, GKLayer* layer, const GKPoint& position)
{
    if (!model || !QFile::exists(fileName))
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        QMessageBox::critical(
            gui, tr("Error Loading"), tr("Cannot open the file %1").arg(fileName), QMessageBox::Ok);
        return false;
    }
    GKDataStream::GKDataStreamMergeMode mergeMode = GKDataStream::eMergeAll;
    if (model->getGui()) {
        GKNetworkMergerDialog dialog(gui);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        mergeMode = dialog.getMergeMode();
    }
    try {
        return realImport(file, mergeMode, layer, position);
    } catch (...) {
        QMessageBox::critical(
            gui, tr("Error Importing"), tr("Cannot import the file %1").arg(fileName), QMessageBox::Ok);
    }
    return false;
}

bool GKNetworkMerger::realImport(
    QFile& file, GKDataStream::GKDataStreamMergeMode mergeMode, GKLayer*, const GKPoint&)
{
    if (!model)
        return false;
    model->getSignalRouter().resetPendingSignals();
    PendingSignals pending(model);

    // A model read from a file whose root folder reference was null has none: mend it as a read does,
    // before the merged folders (whose missing root means the model's) are read.
    GKFolder* modelRoot = model->getRootFolder() ? model->getRootFolder() : model->repairRootFolder();

    objectsBefore.clear();
    for (const GKCatalog::ObjectMap& map : model->getCatalog().getObjects()) {
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            objectsBefore.insert(it.key(), it.value());
    }
    mergedRootFolder = nullptr;

    try {
        GKDataStream stream(&file);
        stream.setMode(GKDataStream::eMergeMode);
        stream.setMergeMode(mergeMode);
        stream.setModel(model);
        stream.setTaskName(tr("Loading"));
        model->merge(stream);

        mergedRootFolder = findMergedRootFolder();
        if (mergedRootFolder && modelRoot && mergedRootFolder != modelRoot) {
            mergeFolders(modelRoot, mergedRootFolder);
            deleteMergedTree(modelRoot);
        }
        mergedRootFolder = nullptr;
    } catch (int code) {
        mergedRootFolder = nullptr;
        objectsBefore.clear();
        const QString fileName = file.fileName();
        QString text;
        if (code == GKModel::invalidVersionMerge)
            text = tr("File %1\nhas been saved with a version of Vemora that doesn't support merge.\n"
                      "Please save the network with Vemora 6.0.2 or a newer version and try to merge it "
                      "again.")
                       .arg(fileName);
        else if (code == GKModel::invalidVersion)
            text = tr("File %1\nhas been saved with a newer version of Vemora.\nPlease upgrade your software "
                      "to load it.")
                       .arg(fileName);
        else
            text = tr("File %1\ncannot be merged.").arg(fileName);
        QMessageBox::critical(asWidget(model->getGui()), tr("Error Merging"), text, QMessageBox::Ok);
        return false;
    }
    objectsBefore.clear();

    pending.flush();
    placeGeoObjectsInLayers();
    return true;
}

bool GKNetworkMerger::isPreexisting(GKObject* object) const
{
    return object && objectsBefore.value(object->getId()) == object;
}

GKFolder* GKNetworkMerger::findMergedRootFolder() const
{
    GKFolder* found = nullptr;
    for (GKObject* object : objectsOfType(model, QStringLiteral("GKFolder"))) {
        auto* folder = dynamic_cast<GKFolder*>(object);
        // A folder the model had before is never the one the file brought.
        if (folder && folder->getInternalName() == rootFolderName && !isPreexisting(folder))
            found = folder;
    }
    return found;
}

GKFolder* GKNetworkMerger::findFolder(GKFolder* target, GKFolder* source, GKObject*)
{
    if (!target || !source)
        return nullptr;
    // The merged root is folded into the target itself; GKFolder::findFolder never answers the folder
    // it searches, so without this the merged root would be moved, and then deleted, with its objects.
    if (source == mergedRootFolder)
        return target;
    if (source->getInternalName().isEmpty())
        return nullptr;
    return target->findFolder(source->getInternalName());
}

bool GKNetworkMerger::removeFromFolder(GKFolder* folder, GKObject* object)
{
    if (!folder || !object)
        return false;
    QSet<GKFolder*> visited;
    return removeFromTree(folder, object, visited);
}

GKFolder* GKNetworkMerger::findRootFolder(GKFolder* folder, GKFolder* sought)
{
    if (!folder || !sought)
        return nullptr;
    QSet<GKFolder*> visited;
    return parentInTree(folder, sought, visited);
}

void GKNetworkMerger::moveFolder(GKFolder* target, GKFolder* folder)
{
    if (!target || !folder || !mergedRootFolder || folder == mergedRootFolder)
        return;
    GKFolder* parent = findRootFolder(mergedRootFolder, folder);
    // Already out of the merged tree: an earlier object of this folder moved it.
    if (!parent)
        return;
    GKFolder* reached = folder;
    GKFolder* chosen = target;
    QSet<GKFolder*> walked { folder };
    while (parent && parent != mergedRootFolder && !walked.contains(parent)) {
        walked.insert(parent);
        GKFolder* namesake
            = parent->getInternalName().isEmpty() ? nullptr : model->findFolder(parent->getInternalName());
        if (namesake) {
            chosen = namesake;
            break;
        }
        reached = parent;
        parent = findRootFolder(mergedRootFolder, parent);
    }
    if (chosen->isInside(reached))
        return;
    removeFromFolder(mergedRootFolder, reached);
    chosen->append(reached);
}

void GKNetworkMerger::mergeFolders(GKFolder* target, GKFolder* source)
{
    if (!target || !source)
        return;
    foldedFolders.clear();
    foldedFolders.insert(source);
    const QList<GKObject*> contents = source->getContents();
    for (GKObject* object : contents)
        mergeFolders(target, source, object);
    foldedFolders.clear();
}

void GKNetworkMerger::mergeFolders(GKFolder* target, GKFolder* sourceParent, GKObject* object)
{
    if (!target || !sourceParent || !object || object == sourceParent)
        return;
    // With "Merge New" the file's tree may name objects the model already had: they stay where they are.
    if (isPreexisting(object))
        return;
    if (auto* folder = dynamic_cast<GKFolder*>(object)) {
        if (foldedFolders.contains(folder))
            return;
        foldedFolders.insert(folder);
        const QList<GKObject*> contents = folder->getContents();
        for (GKObject* item : contents)
            mergeFolders(target, folder, item);
        return;
    }
    if (GKFolder* namesake = findFolder(target, sourceParent, object)) {
        if (!namesake->isInside(object)) {
            removeFromFolder(sourceParent, object);
            namesake->append(object);
        }
        return;
    }
    moveFolder(target, sourceParent);
}

void GKNetworkMerger::deleteMergedTree(GKFolder* modelRoot)
{
    QSet<GKObject*> modelTree;
    modelTree.insert(modelRoot);
    collectTree(modelRoot, mergedRootFolder, modelTree);

    // The merged tree's folders, without entering those that belong to the model.
    QVector<GKFolder*> folders { mergedRootFolder };
    QSet<GKFolder*> seen { mergedRootFolder };
    for (int i = 0; i < folders.size(); ++i) {
        for (GKObject* content : folders.at(i)->getContents()) {
            auto* sub = dynamic_cast<GKFolder*>(content);
            if (sub && !seen.contains(sub) && !modelTree.contains(sub) && !isPreexisting(sub)) {
                seen.insert(sub);
                folders.append(sub);
            }
        }
    }
    // Deleting the tree must not delete what the model holds elsewhere.
    for (GKFolder* folder : folders) {
        const QList<GKObject*> contents = folder->getContents();
        for (GKObject* content : contents) {
            if (!modelTree.contains(content) && !isPreexisting(content))
                continue;
            folder->remove(content);
            auto* kept = dynamic_cast<GKFolder*>(content);
            if (!kept || kept->getRoot() != folder)
                continue;
            // Its parent pointer named the merged folder: point it back at the model.
            GKObject* owner = nullptr;
            if (kept == model->getRootFolder()) {
                owner = model;
            } else {
                for (GKFolder* holder : kept->getParentFolders()) {
                    if (modelTree.contains(holder)) {
                        owner = holder;
                        break;
                    }
                }
            }
            kept->setRoot(owner);
        }
    }
    for (GKFolder* holder : mergedRootFolder->getParentFolders())
        holder->remove(mergedRootFolder);
    mergedRootFolder->deepClear();
    delete mergedRootFolder;
}

void GKNetworkMerger::placeGeoObjectsInLayers()
{
    if (!model)
        return;
    GKGeoModel& geoModel = model->getGeoModel();
    const QVector<GKObject*> objects = objectsOfType(model, QStringLiteral("GKGeoObject"));
    // Objects on no other object first: adding one adds what is stacked on it too.
    for (int pass = 0; pass < 2; ++pass) {
        for (GKObject* object : objects) {
            auto* geo = dynamic_cast<GKGeoObject*>(object);
            if (!geo || geo->isA(QStringLiteral("GKTurning")) || (pass == 0) != !geo->getBottomObject())
                continue;
            GKLayer* layer = geo->getLayer();
            if (layer && !layer->contains(geo))
                geoModel.add(layer, geo);
        }
    }
}

GKFilter* GKNetworkMergerFactory(GGui* gui, GKModel* model)
{
    return new GKNetworkMerger(gui, model);
}
