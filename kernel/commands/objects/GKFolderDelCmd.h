#pragma once
// Undoable deletion of a folder of the project tree; a root folder gets its owner back on undo.

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

class VRXKERNEL_EXPORT GKFolderDelCmd : public GKObjectDelCmd
{
public:
    GKFolderDelCmd();
    ~GKFolderDelCmd() override;

    /// Binds the folder and remembers its root. A folder of the model's own tree takes its contents along;
    /// one inside an object's tree leaves them to that object's deletion.
    bool init(GKObject* object) override;
    using GKObjectDelCmd::init;
    void doit() override;
    void undoit() override;
    /// The deletions of the contents own what they took while the folder deletion is done.
    void setDone(bool value) override;

    GKObject* getFolderRoot() const { return folderRoot; }

private:
    GKObject* folderRoot;
    QVector<GKObjectDelCmd*> contentDeletions;
};
