#pragma once
// Deletion of a camera that never takes the model's last camera.

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKCameraDelCmd : public GKObjectDelCmd
{
public:
    GKCameraDelCmd();
    ~GKCameraDelCmd() override;

    /// Deletes only while the model holds at least two cameras.
    void doit() override;
    /// Undoes only a deletion that happened.
    void undoit() override;
    void setDone(bool value) override;

private:
    bool deleted = false;
};
