#pragma once
// Undoable creation of one object that lives in a standard folder of the project tree; redo puts
// the very same object (and a folder the first run made) back.

#include "kernel/core/GKCommand.h"
#include "kernel/vrxkernel_export.h"

#include <QString>
#include <QVector>

class GKFolder;
class GKObject;

class VRXKERNEL_EXPORT GKFolderPlacedNewCmd : public GKCommand
{
public:
    /// typeName: the internal name of the type to create; folderName: the internal name of its folder.
    GKFolderPlacedNewCmd(const QString& typeName, const QString& folderName, const QString& commandName);
    /// Deletes the object (and a folder it made) while the creation is not done.
    ~GKFolderPlacedNewCmd() override;

    void doit() override;
    void undoit() override;

    GKObject* getCreatedObject() const { return object; }

protected:
    /// The object whose root folder holds the folder; the model when null. Set before the first run.
    void setFolderOwner(GKObject* owner) { folderOwner = owner; }
    void setFolderName(const QString& value) { folderName = value; }
    const QString& getFolderName() const { return folderName; }
    /// What the type adds to a new object (such as an automatic name); nothing by default.
    virtual void applyAdditions(GKObject* created);

private:
    QString typeName;
    QString folderName;
    GKFolder* folder;
    GKFolder* parentFolder;
    GKObject* object;
    bool folderCreated;
    GKObject* folderOwner = nullptr;
    // Every folder the first run made, the outermost first: the system also makes missing parents of the
    // type's folder, and undo takes them all out again.
    QVector<GKFolder*> madeFolders;
};

/// The standard folder of that internal name under root, made with any missing parent folders when absent;
/// made receives the folders made, the outermost first.
VRXKERNEL_EXPORT GKFolder* GKFindOrMakeFolder(GKFolder* root, const QString& name, QVector<GKFolder*>& made);
