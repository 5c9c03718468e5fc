#pragma once
// Base of the project storers (file and SQL database): the model they work on and the set-up run after a
// restore.

#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>
#include <QMap>

class GKDataStream;
class GKModel;
class GKObject;

class VRXKERNEL_EXPORT GKModelStorerBase
{
    Q_DECLARE_TR_FUNCTIONS(GKModelStorerBase)
public:
    GKModelStorerBase();
    virtual ~GKModelStorerBase();

    GKModel* getModel() const { return model; }
    void setModel(GKModel* value) { model = value; }

protected:
    /// Lets every object finish itself (centroids first, external layers last), then deletes the objects
    /// that are not valid through one command that cannot be undone.
    void postRestoreData(GKDataStream& stream);

    // Folder id read for each object during a restore; the project file carries none.
    QMap<GKObject*, int> folderIds;
    // Not owned.
    GKModel* model;
};
