#pragma once
// Undoable creation of a lane type in the model's "Lane Types" folder.

#include "kernel/commands/objects/GKFolderPlacedNewCmd.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>

class GKLaneType;

class VRXKERNEL_EXPORT GKLaneTypeNewCmd : public GKFolderPlacedNewCmd
{
    Q_DECLARE_TR_FUNCTIONS(GKLaneTypeNewCmd)
public:
    GKLaneTypeNewCmd();
    ~GKLaneTypeNewCmd() override;

    GKLaneType* createdObject() const;
};
