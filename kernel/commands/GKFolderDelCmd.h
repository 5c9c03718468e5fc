#pragma once
// Undoable deletion of a folder of the project tree; the folder gets its root back on undo.

#include "kernel/commands/GKObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKFolderDelCmd : public GKObjectDelCmd
{
public:
    GKFolderDelCmd();
    ~GKFolderDelCmd() override;

    /// Binds the folder and remembers its root; false for null or a non-folder.
    bool init(GKObject* object) override;
    using GKObjectDelCmd::init;
    void doit() override;
    void undoit() override;

    GKObject* getFolderRoot() const { return folderRoot; }

private:
    GKObject* folderRoot;
};
