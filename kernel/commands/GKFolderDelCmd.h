#pragma once
// Undoable deletion of a folder of the project tree; a root folder gets its owner back on undo.

#include "kernel/commands/GKObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKFolderDelCmd : public GKObjectDelCmd
{
public:
    GKFolderDelCmd();
    ~GKFolderDelCmd() override;

    /// Binds the folder and remembers its root.
    bool init(GKObject* object) override;
    using GKObjectDelCmd::init;
    void doit() override;
    void undoit() override;

    GKObject* getFolderRoot() const { return folderRoot; }

private:
    GKObject* folderRoot;
};
