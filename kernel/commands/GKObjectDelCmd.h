#pragma once
// Undoable deletion of one object: out of the catalog and its folder, back again on undo.

#include "kernel/core/GKCommand.h"
#include "kernel/vrxkernel_export.h"

class GKFolder;
class GKObject;

class VRXKERNEL_EXPORT GKObjectDelCmd : public GKCommand
{
public:
    GKObjectDelCmd();
    /// Deletes the object while the deletion is done: the command owns it then.
    ~GKObjectDelCmd() override;

    void doit() override;
    void undoit() override;
    /// Binds the object to delete; false for null.
    virtual bool init(GKObject* object);
    using GKCommand::init;

    GKObject* getObject() const { return object; }
    /// The folder the object leaves and returns to on undo.
    void setFolder(GKFolder* value) { folder = value; }

private:
    GKObject* object;
    GKFolder* folder;
    bool inCatalog;
};
