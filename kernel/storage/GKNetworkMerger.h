#pragma once
// Import filter that merges a second project file into the open model and folds its folders into the
// model's folders by internal name.

#include "kernel/core/GKFilter.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/vrxkernel_export.h"

#include <QHash>
#include <QSet>

class GKFolder;
class GKObject;
class QFile;

class VRXKERNEL_EXPORT GKNetworkMerger : public GKFilter
{
    Q_OBJECT
public:
    GKNetworkMerger(GGui* gui, GKModel* model);
    ~GKNetworkMerger() override;

    /// Asks for the merge mode when the model has a GUI and merges the file; the layer and position
    /// are not used. False, with a message box, on any failure; false and silent for a missing file.
    bool importFromFile(const QString& fileName, GKLayer* layer, const GKPoint& position) override;

protected:
    /// Reads the open file into the model in merge mode; failures thrown as int are answered here with
    /// a message box and false, anything else goes on to the caller.
    bool realImport(
        QFile& file, GKDataStream::GKDataStreamMergeMode mergeMode, GKLayer* layer, const GKPoint& position);

    /// The folder of the target tree that stands for the source folder: the target itself for the
    /// merged root, else the target's sub-folder of the source's internal name; null for an empty name.
    GKFolder* findFolder(GKFolder* target, GKFolder* source, GKObject* object);
    /// Removes the object from the folder or from the first of its sub-folders that holds it.
    bool removeFromFolder(GKFolder* folder, GKObject* object);
    /// The folder below `folder` (or `folder` itself) that directly contains `sought`; null when none.
    GKFolder* findRootFolder(GKFolder* folder, GKFolder* sought);
    /// Moves the folder, or its highest ancestor without a namesake in the model, under the target.
    void moveFolder(GKFolder* target, GKFolder* folder);
    void mergeFolders(GKFolder* target, GKFolder* source);
    void mergeFolders(GKFolder* target, GKFolder* sourceParent, GKObject* object);
    /// Adds every geo object but turnings to its layer's drawing when it is not there yet.
    void placeGeoObjectsInLayers();

    /// The root folder that the merged file brought in; not owned.
    GKFolder* mergedRootFolder;

private:
    /// True for an object the model held before this merge (Merge New reuses them).
    bool isPreexisting(GKObject* object) const;
    /// The last folder the merge created with the root folder's internal name, or null.
    GKFolder* findMergedRootFolder() const;
    /// Unlinks from the merged tree what belongs to the model, then deletes what is left of that tree.
    void deleteMergedTree(GKFolder* modelRoot);

    // The model's objects by id when the merge started.
    QHash<unsigned int, GKObject*> objectsBefore;
    // Folders entered by the current fold; a damaged tree may hold a folder twice or in a ring.
    QSet<GKFolder*> foldedFolders;
};

extern "C" VRXKERNEL_EXPORT GKFilter* GKNetworkMergerFactory(GGui* gui, GKModel* model);
